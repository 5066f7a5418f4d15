// The component types of the meta game (map, cards, chests) that JSON templates and scenes name.
#pragma once

namespace Mirelock::UI {

/// Registers them, with the battle's below; idempotent.
void RegisterMetaComponentTypes();

}  // namespace Mirelock::UI
