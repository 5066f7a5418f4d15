/*
 * Forwards each accessor to the Instance of its node class, which finds or creates the node. The
 * node headers are included here so that the accessor header can do with forward declarations.
 */
#include "game/shell/Nodes.h"

#include "game/shell/InventoryNode.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/windows/WindowsNode.h"

namespace Mirelock::App::Node {

VeskMechanicNode* Nodes::GetVesk() {
    static Platform::Ref<VeskMechanicNode> cached;
    // An empty reference means the node was not yet found, could not be made or has been
    // destroyed; in each case the lookup runs again on the next call.
    if (!cached) cached = Platform::Ref<VeskMechanicNode>(VeskMechanicNode::Instance());
    return cached.Get();
}

UI::CardUI::VeskCardNode* Nodes::Cards() {
    return UI::CardUI::VeskCardNode::Instance();
}

VeskStory::VeskStoryNode* Nodes::Story() {
    return VeskStory::VeskStoryNode::Instance();
}

UI::WeaponUI::WeaponUINode* Nodes::GetWeaponUINode() {
    return UI::WeaponUI::WeaponUINode::Instance();
}

Battlefield::VeskKnightNode* Nodes::Knight() {
    return Battlefield::VeskKnightNode::Instance();
}

WindowsNode* Nodes::Windows() {
    return WindowsNode::Instance();
}

InventoryNode* Nodes::Inventory() {
    return InventoryNode::Instance();
}

}  // namespace Mirelock::App::Node
