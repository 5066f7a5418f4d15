/*
 * Makes the menu's story scenario components known to the component registry, once per process.
 */
#include "game/story/MenuScenarioTypes.h"

#include "game/meta/MetaComponents.h"
#include "game/story/ItemAssignScenarios.h"
#include "game/story/OpenChestScenario.h"
#include "game/story/WeaponLevelUpScenario.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::VeskStory {

void RegisterMenuScenarioTypes() {
    static bool registered = false;
    if (registered) return;
    // Set ahead of the work, so a call that came back here from the registrations below would
    // return at once.
    registered = true;
    UI::RegisterMetaComponentTypes();
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<WeaponLevelUpScenario>();
    ComponentRegistry::Register<ArrowAssignScenario>();
    ComponentRegistry::Register<BoosterAssignScenario>();
    ComponentRegistry::Register<SpellAssignScenario>();
    ComponentRegistry::Register<WeaponAssignScenario>();
    ComponentRegistry::Register<OpenChestScenario>();
}

}  // namespace Mirelock::VeskStory
