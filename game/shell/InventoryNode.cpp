/*
 * Loads the supply icon table from the node's template and searches it row by row, so with
 * duplicate kinds the earlier row wins.
 */
#include "game/shell/InventoryNode.h"

#include "game/shell/GameNodeFields.h"

namespace Mirelock::App::Node {

std::string InventoryNode::GetSpriteBySupplyType(Mirelock::Json::Supplies supply) const {
    for (const auto& row : supplySprites)
        if (row.supplyType == supply) return row.texture2D;
    return {};
}

void InventoryNode::Configure(const Platform::Json& d) {
    NodeFields::ReadValue(d, "supplySprites", supplySprites);
}

}  // namespace Mirelock::App::Node
