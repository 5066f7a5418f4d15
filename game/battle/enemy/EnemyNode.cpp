/*
 * Looks up a unit template by name: the dungeon collection is searched in its own order, then the
 * heroes are asked. The collection is filled from the node's description in Configure, so that has
 * to run before a lookup can find the dungeon's enemies.
 */
#include "game/battle/enemy/EnemyNode.h"

#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

Platform::ObjectTemplate EnemyNode::GetEnemyByName(std::string_view name) const {
    for (const std::string& resource : dungeonEnemiesCollection.enemies) {
        if (resource.empty()) continue;
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(resource);
        // The template's own name is compared, not the resource string, so entries before the
        // match get loaded too; one that fails to load is passed over.
        if (templ && templ.Name() == name) return templ;
    }
    auto* vesk = App::Node::Nodes::GetVesk();
    return vesk ? vesk->GetKnightByName(std::string(name)) : Platform::ObjectTemplate();
}

void EnemyNode::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadAsset(d, "dungeonEnemiesCollection", dungeonEnemiesCollection);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
