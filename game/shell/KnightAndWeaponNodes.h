// The least of the heroes' node and the weapon UI node that the shell needs: the three hero templates, and the
// starting kit of a new game (default arrow, spells, weapons and hero names). The battle and the meta game add
// the rest of these nodes' designer data. Game nodes of the scene, reached through Nodes.
#pragma once

#include <string>
#include <vector>

#include "game/shell/GameNode.h"

namespace Mirelock::Battlefield {

class VeskKnightNode : public App::Node::GMNode<VeskKnightNode> {
    PLATFORM_TYPE(VeskKnightNode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.Battlefield.VeskKnightNode")

public:
    Platform::ObjectTemplate rouge, mage, warrior;  // the heroes "Rogue", "Mage" and "Warrior"

    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield

namespace Mirelock::UI::WeaponUI {

// Not a GMNode: it registers no recycle bins.
class WeaponUINode : public App::Node::MY_CUSTOM_AbstractMechanicNode<WeaponUINode> {
    PLATFORM_TYPE(WeaponUINode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.UI.WeaponUI.WeaponUINode")

public:
    Platform::ObjectTemplate defaultArrow;
    Platform::ObjectTemplate defaultSquareTrinket, defaultLineTrinket, defaultTShapeTrinket;
    std::vector<std::string> defaultWeaponNames;  // the rogue's, the mage's and the warrior's default weapons
    std::vector<std::string> defaultHeroNames;    // hero 1, 2, 3: "Rogue", "Mage", "Warrior"

    /// Entry `index`, or throws std::out_of_range naming the list.
    const std::string& DefaultWeaponName(int index) const;
    const std::string& DefaultHeroName(int index) const;

    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::UI::WeaponUI
