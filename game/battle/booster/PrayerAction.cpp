/*
 * Finds out whether a hero of the save is missing from the field, and leaves the raising itself to
 * the wave handler's Revive.
 */
#include "game/battle/booster/PrayerAction.h"

#include <algorithm>

#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"

namespace Mirelock::Battlefield::Board::Booster::BoosterAction {

void PrayerAction::Configure(const Platform::Json& d) {
    AbstractBoosterAction::Configure(d);
    App::Node::NodeFields::ReadValue(d, "percent", percent);
}

bool PrayerAction::HasTargets() const {
    const VeskKnightsWaveHandler* waves = BattleWaves();
    auto save = App::Json::Persistence::Save();
    if (!waves || !save) return false;
    // One absent hero is enough: with A and B in the save and only A on the field, B gives true.
    // An empty save map gives false, and null units in the handler's list are passed over.
    for (const auto& entry : save->knightsMap) {
        const auto& name = entry.first;
        const bool onField = std::any_of(waves->knights.begin(), waves->knights.end(),
                                         [&name](const auto& unit) { return unit && unit->knightName == name; });
        if (!onField) return true;
    }
    return false;
}

// Contains no wait, so text and revival happen in the same step. The literal "blessing" stands in
// when the text table has no entry.
Platform::FrameRoutine PrayerAction::Execute(VeskKnight* /*unit*/) {
    App::Utils::TextUtils::ShowFloatingText(
        App::Utils::VeskText::Get(App::Utils::VeskText::Windows, "blessing").value_or("blessing"));
    if (VeskKnightsWaveHandler* waves = BattleWaves()) waves->Revive(percent);
    co_return;
}

}  // namespace Mirelock::Battlefield::Board::Booster::BoosterAction
