// The heroes' node (the three hero templates and what every battle unit shows: its bar blocks, its touch item and the
// heroes' death sound) and the weapon UI node (card pictures by colour and rarity, and the starting kit of a new game:
// default arrow, spells, weapons and hero names). Game nodes of the scene, reached through Nodes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/TokenColor.h"
#include "game/shell/GameNode.h"
#include "platform/audio/SoundClip.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::Battlefield {

class VeskKnightNode : public App::Node::GMNode<VeskKnightNode> {
    PLATFORM_TYPE(VeskKnightNode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.Battlefield.VeskKnightNode")

public:
    Platform::ObjectTemplate progressBar;           // bar block with a mana bar
    Platform::ObjectTemplate progressBarHpOnly;     // bar block without one
    Platform::ObjectTemplate veskKnightUIItem;      // the touch item over a unit
    Platform::ObjectTemplate rouge, mage, warrior;  // the heroes "Rogue", "Mage" and "Warrior"
    Platform::SoundClip playerDeathSound;

    /// The bar block of a unit: with a mana bar when it has a special skill.
    const Platform::ObjectTemplate& GetProgressBarTemplate(bool hasSpecialSkill) const {
        return hasSpecialSkill ? progressBar : progressBarHpOnly;
    }

    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield

namespace Mirelock::UI::WeaponUI {

// Not a GMNode: it registers no recycle bins.
class WeaponUINode : public App::Node::MY_CUSTOM_AbstractMechanicNode<WeaponUINode> {
    PLATFORM_TYPE(WeaponUINode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.UI.WeaponUI.WeaponUINode")

public:
    // The portrait background and banner of a card of each token colour.
    struct ColorPortraitPair {
        Quorvane::Match3::TokenColor color = Quorvane::Match3::TokenColor::All;
        std::string sprite;
        std::string banner;
        static void Fields(Platform::FieldTable<ColorPortraitPair>& t) {
            t.Field("color", &ColorPortraitPair::color);
            t.Field("sprite", &ColorPortraitPair::sprite);
            t.Field("banner", &ColorPortraitPair::banner);
        }
    };

    std::vector<ColorPortraitPair> colorPortraitPairs;
    std::vector<std::string> outlines;  // card frame sprite by Rarity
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
