// The feature node with the icon of each supply kind, for prices, counters and inventory cells. Loaded from the
// app's resources ("Mechanics/InventoryNode") on first use and reached through Nodes::Inventory. The inventory
// grid itself comes with the card screens; the shell needs only the icons.
#pragma once

#include <string>
#include <vector>

#include "game/shell/AssetsCollections.h"
#include "game/shell/GameNode.h"

namespace Mirelock::App::Node {

class InventoryNode : public GMNode<InventoryNode> {
    PLATFORM_TYPE(InventoryNode, MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.App.Node.InventoryNode")

public:
    std::vector<AssetsCollections::SupplySprite> supplySprites;

    /// The sprite name of the kind's first row; empty when the table has none.
    std::string GetSpriteBySupplyType(Mirelock::Json::Supplies supply) const;

    // "supplySprites": [{"supplyType": "Souls", "texture2D": "SoulsIcon"}, ...].
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::App::Node
