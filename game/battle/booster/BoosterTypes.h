// The component types of the battle's booster bar, booster cards, booster actions and target picker that templates
// may name. Called by the battle's type registration.
#pragma once

namespace Mirelock::Battlefield::Board::Booster {

void RegisterBoosterComponentTypes();

}  // namespace Mirelock::Battlefield::Board::Booster
