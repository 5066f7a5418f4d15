// The component types of the units' views and of the battle's visual effects, for the JSON templates. Called by
// the battle's type registration.
#pragma once

namespace Mirelock::Battlefield {

/// Registers the bar blocks, the touch item, the pooled effects, the swooshes, glows, flashes and the arcane attack.
void RegisterUnitViewTypes();

}  // namespace Mirelock::Battlefield
