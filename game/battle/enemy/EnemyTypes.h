// The component types of the enemy kinds and enemy skills that enemy templates may name. Called by the battle's
// type registration.
#pragma once

namespace Mirelock::Battlefield::Board::Knight::Enemy {

void RegisterEnemyComponentTypes();

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
