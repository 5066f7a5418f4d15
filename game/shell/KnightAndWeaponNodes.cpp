/*
 * Reads the designer fields of the hero node and the weapon UI node from their templates, and
 * gives checked access to the default weapon and hero names. A key missing from the template
 * leaves its field as it was.
 */
#include "game/shell/KnightAndWeaponNodes.h"

#include <stdexcept>

#include "game/shell/GameNodeFields.h"

namespace Mirelock::Battlefield {

void VeskKnightNode::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadTemplate(d, "progressBar", progressBar);
    ReadTemplate(d, "progressBarHpOnly", progressBarHpOnly);
    ReadTemplate(d, "veskKnightUIItem", veskKnightUIItem);
    ReadSound(d, "playerDeathSound", playerDeathSound);
    ReadTemplate(d, "rouge", rouge);
    ReadTemplate(d, "mage", mage);
    ReadTemplate(d, "warrior", warrior);
}

}  // namespace Mirelock::Battlefield

namespace Mirelock::UI::WeaponUI {

namespace {

const std::string& Entry(const std::vector<std::string>& list, int index, const char* what) {
    // The sign is tested before the cast below, since -1 as an unsigned size would become a huge
    // index. With three names, indices 0 to 2 pass and 3 throws "defaultWeaponNames: no entry 3".
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range(std::string(what) + ": no entry " + std::to_string(index));
    // Returned by reference into the node's list, so it is valid only until the list is changed,
    // for example by another Configure.
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

const std::string& WeaponUINode::DefaultWeaponName(int index) const {
    return Entry(defaultWeaponNames, index, "defaultWeaponNames");
}

const std::string& WeaponUINode::DefaultHeroName(int index) const {
    return Entry(defaultHeroNames, index, "defaultHeroNames");
}

void WeaponUINode::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "colorPortraitPairs", colorPortraitPairs);
    ReadValue(d, "outlines", outlines);
    ReadTemplate(d, "defaultArrow", defaultArrow);
    ReadTemplate(d, "defaultSquareTrinket", defaultSquareTrinket);
    ReadTemplate(d, "defaultLineTrinket", defaultLineTrinket);
    ReadTemplate(d, "defaultTShapeTrinket", defaultTShapeTrinket);
    ReadValue(d, "defaultWeaponNames", defaultWeaponNames);
    ReadValue(d, "defaultHeroNames", defaultHeroNames);
}

}  // namespace Mirelock::UI::WeaponUI
