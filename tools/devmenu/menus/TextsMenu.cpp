/*
 * Fills a developer menu with buttons that fire combat texts on a live unit. The three word tests
 * go through OnFirstUnit, which looks up the unit and the texts node at each press, so neither is
 * kept between presses. The toggle flips a static flag in TextsNode and rebuilds its own title
 * from it. The damage entry calls the unit directly.
 */
#include "tools/devmenu/menus/TextsMenu.h"

#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "tools/devmenu/DevButtonItem.h"

namespace Mirelock::UI::DevUI::DevMenu {

using Battlefield::Board::Knight::VeskKnight;
using Battlefield::Board::Knight::Texts::TextsNode;

namespace {

// Runs the test on the first unit of the scene; logged when the battle has none (or no texts node).
void OnFirstUnit(const char* entry, void (*test)(TextsNode&, VeskKnight&)) {
    auto* unit = Platform::Engine::Instance().FindObjectOfType<VeskKnight>();
    TextsNode* texts = TextsNode::Instance();
    if (!unit || !texts) {
        Platform::Log::Error(std::string(entry) + ": no unit or no texts node in the scene");
        return;
    }
    test(*texts, *unit);
}

}  // namespace

std::string TextsMenu::NumbersTitle() {
    return std::string("Numbers:") + (TextsNode::useNewDamageNumbers ? "new" : "old");
}

void TextsMenu::Init() {
    Add(
        "Weak Test", [] { OnFirstUnit("Weak Test", [](TextsNode& t, VeskKnight& u) { t.ShowWeak(u); }); }, true);
    Add(
        "Strong Test", [] { OnFirstUnit("Strong Test", [](TextsNode& t, VeskKnight& u) { t.ShowStrong(u); }); }, true);
    Add(
        "New Strong", [] { OnFirstUnit("New Strong", [](TextsNode& t, VeskKnight& u) { t.ShowNewStrong(u); }); }, true);
    if (DevButtonItem* toggle = AddOne()) {
        Platform::Ref<DevButtonItem> self(toggle);
        toggle->Init(NumbersTitle(), [self] {
            // The flag flips before the title is read, so a button showing "Numbers:old" turns to
            // "Numbers:new". The flip holds even when the button is gone.
            TextsNode::useNewDamageNumbers = !TextsNode::useNewDamageNumbers;
            if (DevButtonItem* item = self.Get()) item->SetTitle(NumbersTitle());
        });
    }
    Add(
        "Show Dmg.Number",
        [] {
            // OnFirstUnit would also demand a texts node; this lookup needs just the unit.
            auto* unit = Platform::Engine::Instance().FindObjectOfType<VeskKnight>();
            if (!unit) {
                Platform::Log::Error("Show Dmg.Number: no unit in the scene");
                return;
            }
            unit->ShowTakeDamageAnimations(33, nullptr, nullptr);
        },
        true);
}

}  // namespace Mirelock::UI::DevUI::DevMenu
