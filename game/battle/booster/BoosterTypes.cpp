/*
 * Registers the booster actions, the card, the bar with its slots and two UI components with the
 * component registry in a single call.
 */
#include "game/battle/booster/BoosterTypes.h"

#include "game/battle/booster/BoosterActions.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/battle/booster/BoosterDragHandler.h"
#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/booster/PrayerAction.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::Battlefield::Board::Booster {

void RegisterBoosterComponentTypes() {
    using Platform::ComponentRegistry;
    // AbstractBoosterAction is not listed, since its pure virtual Execute means it cannot be
    // instantiated. A new concrete action needs its own line here for this call to register it.
    ComponentRegistry::Register<BoosterAction::DamageAction>();
    ComponentRegistry::Register<BoosterAction::DamageAllAction>();
    ComponentRegistry::Register<BoosterAction::HealAction>();
    ComponentRegistry::Register<BoosterAction::FillMPAction>();
    ComponentRegistry::Register<BoosterAction::HalfAllEnemiesHPAction>();
    ComponentRegistry::Register<BoosterAction::PrayerAction>();
    ComponentRegistry::Register<BoosterDragHandler>();
    ComponentRegistry::Register<BoosterSlotItem>();
    ComponentRegistry::Register<BoosterSlotItems>();
    ComponentRegistry::Register<BoosterWizard>();
    ComponentRegistry::Register<UI::BoosterWindow>();
    ComponentRegistry::Register<UI::DynamicButtonHandler>();
}

}  // namespace Mirelock::Battlefield::Board::Booster
