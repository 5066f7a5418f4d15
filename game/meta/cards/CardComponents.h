// The component types of the card screens (card views, inventory grids, level-up and tempering) that the JSON
// templates name. Registered once by the meta game's registration.
#pragma once

namespace Mirelock::UI::CardUI {

void RegisterCardComponentTypes();

}  // namespace Mirelock::UI::CardUI
