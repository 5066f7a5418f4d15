// The component types of the menu's story scenarios (weapon level-up, the four assignments and the chest part)
// that the scenario object templates name. Registered with the other story types before the menu loads.
#pragma once

namespace Mirelock::VeskStory {

/// Registers them, with the meta game's below; idempotent.
void RegisterMenuScenarioTypes();

}  // namespace Mirelock::VeskStory
