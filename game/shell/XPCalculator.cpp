/*
 * Turns the experience offered to one card into levels gained, a remainder, and the bar's fill and
 * text. UpdateProgressBar subtracts one level cap after another; the caps come from the card's
 * stats, which are asked with a private clone. The level is set on that clone, not on the owned
 * record, so trying out amounts does not level the card itself.
 */
#include "game/shell/XPCalculator.h"

#include "game/shell/CardHandles.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Stats.h"

namespace Mirelock::UI::Window::LevelUp::XP {

namespace {

// A run of levels beyond any card's cap: the experience offered cannot be that large, only a broken value can.
constexpr int kLevelBound = 100000;

}  // namespace

XPCalculator::XPCalculator(CardUI::CardUITemplateHolder& holder) : templateHolder(&holder) {
    if (CardUI::Stats* stats = Stats(); stats && holder.weaponJson) maxLevel = stats->GetMaxLevel(*holder.weaponJson);
}

CardUI::Stats* XPCalculator::Stats() {
    // A failed lookup is not remembered, so the next call tries again.
    if (!_stats && templateHolder)
        if (CardUI::IVeskCard* card = templateHolder->Card()) _stats = card->GetStats();
    return _stats;
}

App::Json::VeskWeaponJson& XPCalculator::JsonClone() {
    if (!_clone) {
        _clone = std::make_unique<App::Json::VeskWeaponJson>();
        if (templateHolder && templateHolder->weaponJson)
            *_clone = App::Utils::FileUtils::Deserialize<App::Json::VeskWeaponJson>(
                App::Utils::FileUtils::Serialize(*templateHolder->weaponJson));
    }
    return *_clone;
}

int XPCalculator::RecordLevel() const {
    return templateHolder && templateHolder->weaponJson ? templateHolder->weaponJson->level : 1;
}

bool XPCalculator::IsMaxLevel() const {
    return RecordLevel() + newLevels >= maxLevel;
}

int XPCalculator::GetMax(int plusLevel) {
    return GetMaxAtLevel(RecordLevel() + plusLevel);
}

int XPCalculator::GetMaxAtLevel(int level) {
    App::Json::VeskWeaponJson& clone = JsonClone();
    clone.level = level;
    CardUI::Stats* stats = Stats();
    return stats ? stats->GetExpCapAtLevel(clone) : 0;
}

// With caps of 100, 150 and 200 and 270 offered below the maximum level, the loop leaves 170, then
// 20: two levels gained, text "20/200", bar 0.1.
void XPCalculator::UpdateProgressBar(float current) {
    int plus = 0;
    if (current >= static_cast<float>(GetMax(0))) {
        // The first cap is subtracted unchecked; after that a cap of 0 ends the loop, as it would
        // sell levels for nothing.
        do {
            current -= static_cast<float>(GetMax(plus));
            ++plus;
        } while (current >= static_cast<float>(GetMax(plus)) && plus < kLevelBound && GetMax(plus) > 0);
    }
    // Once the maximum is reached a larger count is refused, but a smaller one is taken, so
    // withdrawing experience lowers newLevels again.
    if (!(plus > newLevels && IsMaxLevel())) newLevels = plus;
    if (IsMaxLevel()) {
        const int cap = GetMaxAtLevel(maxLevel - 1);
        current = static_cast<float>(cap);
        progressBarValue = 1.0f;
        progressText = std::to_string(cap) + "/" + std::to_string(cap);
    } else {
        const int cap = GetMax(plus);
        progressText = std::to_string(static_cast<int>(current)) + "/" + std::to_string(cap);
        progressBarValue = cap > 0 ? current / static_cast<float>(cap) : 0.0f;
    }
    xp = static_cast<int>(current);
}

}  // namespace Mirelock::UI::Window::LevelUp::XP
