// Static accessors of the game's feature nodes. Each returns the node of the loaded scenes, made from resources on
// first use; none when it cannot be made. The nodes of the battle and the meta game that the shell does not know
// yet get their accessors with them.
#pragma once

namespace Mirelock::App::Node {
class VeskMechanicNode;
class WindowsNode;
class InventoryNode;
}  // namespace Mirelock::App::Node
namespace Mirelock::UI::CardUI {
class VeskCardNode;
}
namespace Mirelock::VeskStory {
class VeskStoryNode;
}
namespace Mirelock::UI::WeaponUI {
class WeaponUINode;
}
namespace Mirelock::Battlefield {
class VeskKnightNode;
}

namespace Mirelock::App::Node {

class Nodes {
public:
    /// Looked up once and kept in a static here until that node is destroyed.
    static VeskMechanicNode* GetVesk();
    static UI::CardUI::VeskCardNode* Cards();
    static VeskStory::VeskStoryNode* Story();
    static UI::WeaponUI::WeaponUINode* GetWeaponUINode();
    static Battlefield::VeskKnightNode* Knight();
    static WindowsNode* Windows();
    static InventoryNode* Inventory();
};

}  // namespace Mirelock::App::Node
