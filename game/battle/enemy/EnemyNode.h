// The enemy catalogue: the enemy templates of the dungeon by name, with the heroes as a fallback (a versus wave names
// them). A game node of the scene, made from resources on first use.
#pragma once

#include <string_view>

#include "game/shell/AssetsCollections.h"
#include "game/shell/GameNode.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

class EnemyNode : public App::Node::GMNode<EnemyNode> {
    PLATFORM_TYPE(EnemyNode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour,
                  "Mirelock.Battlefield.Board.Knight.Enemy.EnemyNode")

public:
    App::AssetsCollections::EnemiesCollection dungeonEnemiesCollection;

    /// The unit template of the enemy of that name (the first in the collection); else the hero template of that
    /// name; none when neither exists.
    Platform::ObjectTemplate GetEnemyByName(std::string_view name) const;

    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
