// The family parts of the card views: beside a common view they draw what one card family adds (a weapon's picture
// with its colours, rarity frame, class and special skill; a spell with its slot shape; an arrow with its slot's
// token colour; a booster's picture; a hero figure with its weapon), plus the hero handle of weapon views and the
// weapon's colour markers and colour classes. Components on the details view and slot cell templates; each lives
// with its view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TokenColor.h"
#include "engine/goals_ui/ItemsController.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskWeaponJson.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
class TextLabel;
}  // namespace Platform
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnightColorHandler;
namespace Weapon {
class VeskWeapon;
}
}  // namespace Mirelock::Battlefield::Board::Knight
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
class CommonUIDetailsView;
}  // namespace Mirelock::UI::CardUI
namespace Mirelock::UI::Inventory {
class InventoryItem;
}

namespace Mirelock::UI::CardUI {

using Quorvane::Match3::TokenColor;
using Weapon = Battlefield::Board::Knight::Weapon::VeskWeapon;
using ColorHandler = Battlefield::Board::Knight::VeskKnightColorHandler;

// The hero a weapon view stands for: the hero's template object and its save record.
class VeskKnightUITemplateHolder : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightUITemplateHolder, Platform::SceneComponent, "Mirelock.UI.CardUI.VeskKnightUITemplateHolder")

public:
    Platform::Ref<Platform::SceneObject> knightTemplate;
    std::shared_ptr<App::Json::VeskKnightJson> weaponJson;

    /// Copies the other handle's hero and record; none clears both.
    void Load(const VeskKnightUITemplateHolder* other);
    /// The hero template's object name, empty without one.
    std::string KnightName() const;
};

// The two colour markers of a weapon: the main colour, and the second one when the weapon has two.
class WeaponUIColorsHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(WeaponUIColorsHandler, Platform::SceneComponent, "Mirelock.UI.WeaponUI.WeaponUIColorsHandler")

public:
    Platform::Ref<ColorHandler> primaryColorHandler, secondaryColorHandler;

    /// A weapon has at least one colour; the second marker shows exactly when it has two or more.
    void UpdateColors(const std::vector<TokenColor>& weaponColors);
    void SetVisible(bool isVisible);

    // Template fields: "primaryColorHandler", "secondaryColorHandler" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[2];
};

// One colour class of a weapon: its marker and the class text.
class ColorClassItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(ColorClassItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.UI.WeaponUI.ColorClassItem")

public:
    Platform::Ref<ColorHandler> colorHandler;
    Platform::Ref<Platform::TextLabel> colorClassTextMesh;

    // Template fields: "colorHandler", "colorClassTextMesh" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[2];
};

class ColorClassItems : public Quorvane::Match3::Items::Common::ItemsController<ColorClassItem> {
    PLATFORM_TYPE(ColorClassItems, Platform::SceneComponent, "Mirelock.UI.WeaponUI.ColorClassItems")

public:
    /// One item per weapon colour in order, and one more of colour All for a neutral weapon; each reads "NotUsed".
    void Init(const Weapon& weapon);
    /// One item, a preview for the designer.
    void AddOneInEditor() { AddOne(); }
    /// Clears the list and destroys every child at once.
    void ClearPreviewItems();
    /// The colours listed, in order.
    std::vector<TokenColor> Colors() const;
};

// A weapon's picture in a details view: a live copy of the weapon (its damage area shown), the colour background
// and banner, the rarity frame, the class, the special skill and the colour classes.
class WeaponUIDetailsView : public Platform::SceneComponent {
    PLATFORM_TYPE(WeaponUIDetailsView, Platform::SceneComponent, "Mirelock.UI.WeaponUI.WeaponUIDetailsView")

public:
    float portraitScale = 1.7f;
    bool showDamageArea = true;
    Platform::Ref<CommonUIDetailsView> commonView;
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<VeskKnightUITemplateHolder> knightHolder;
    Platform::Ref<WeaponUIColorsHandler> colorsHandler;
    Platform::Ref<Platform::TextLabel> classLabel;
    Platform::Ref<Platform::SceneObject> skillBlock;
    Platform::Ref<Platform::TextLabel> skillTitle, skillDesc, skillCooldown;
    Platform::Ref<Platform::SceneObject> skillIcon;  // its parent is the icon place
    Platform::Ref<ColorClassItems> colorClassItems;
    Platform::Ref<Platform::SpriteDrawer> colorPortrait, outline, colorBanner;
    Platform::Ref<Platform::SceneObject> weaponClone;  // the copy shown now

    /// Draws the handle's weapon; nothing more without a weapon template.
    void Init();
    /// Destroys the copy shown before.
    void Clear();
    /// The colour background and banner of the first colour pair of that colour; nothing without a colour portrait.
    void UpdateColorBg(TokenColor primaryColor);
    /// The rarity frame; std::out_of_range when the node has no frame for the rarity.
    void UpdateOutline(Rarity rarity);
    /// The weapon's special skill: the block shown only when it has one.
    void SetSkill(const Weapon& weaponTemplate);
    /// A new level-1 record of the weapon in the save, and a details view of it opened over this one.
    void ProcessWeapon(const Weapon& weapon);

    // Template fields: child paths "colorsHandler", "classLabel", "skillBlock", "skillTitle", "skillDesc",
    // "skillCooldown", "skillIcon", "colorClassItems", "colorPortrait", "outline", "colorBanner";
    // "portraitScale", "showDamageArea".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWeaponEquipped(const std::string& heroName);
    std::string _paths[11];
    Platform::EventToken _equipToken = 0;
};

// The portrait of a spell, an arrow or a booster: a copy of the card's template in the common view's portrait node.
class PortraitDetailsPart : public Platform::SceneComponent {
public:
    float portraitScale = 2;
    Platform::Ref<CommonUIDetailsView> commonView;
    Platform::Ref<CardUITemplateHolder> templateHolder;

    /// Empties the portrait node and puts a copy of the template there, placed and scaled; the copy, or none.
    Platform::SceneObject* UpdatePortrait();
    /// Empties the portrait node.
    void Clear();

    // Template fields: "portraitScale".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

// A spell's view: its picture and the shape of the slot it goes into.
class TrinketUIDetailsView : public PortraitDetailsPart {
    PLATFORM_TYPE(TrinketUIDetailsView, Platform::SceneComponent, "Mirelock.UI.TrinketsUI.TrinketUIDetailsView")

public:
    Platform::Ref<Platform::SceneObject> square, match4, match5;

    /// The portrait in drawing group 1; then the shape objects.
    void Refresh();
    /// The shown slot: the handle's slot key, else the spell's own shape; each shape object shows when it matches.
    void UpdateShapes();
    void HideShapeBlock();
    /// The shape shown, empty when none.
    std::string ShownShape() const;

    // Template fields: "square", "match4", "match5" (child paths), "portraitScale".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _paths[3];
};

// An arrow's view: its picture and, for a slot, the token colour of that slot.
class ArrowUIDetailsView : public PortraitDetailsPart {
    PLATFORM_TYPE(ArrowUIDetailsView, Platform::SceneComponent, "Mirelock.UI.ArrowsUI.ArrowUIDetailsView")

public:
    /// The token pictures of slots 0..5.
    static inline const std::vector<std::string> kTokenSprites{"NewTokenRed",    "NewTokenGreen",  "NewTokenBlue",
                                                               "NewTokenPurple", "NewTokenYellow", "NewTokenOrange"};

    Platform::Ref<Platform::SceneObject> factionBlock;

    /// The faction block shows for a slot; its first sprite takes the slot's token picture.
    void UpdateFactionView();
    void Refresh();
    /// The first sprite under the component shows the token picture of the index; std::out_of_range outside 0..5.
    static void AssignTokenSpriteByIndex(Platform::SceneObject& object, int index);
    /// The slot key as a colour index; std::invalid_argument when it is not a number 0..5.
    static int SlotIndex(const std::string& slotKey);

    // Template fields: "factionBlock" (child path), "portraitScale".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _factionPath;
};

// A booster's or a food's view: a picture only, stripped of its game parts.
class BoosterUIDetailsView : public PortraitDetailsPart {
    PLATFORM_TYPE(BoosterUIDetailsView, Platform::SceneComponent, "Mirelock.UI.TrinketsUI.BoosterUIDetailsView")

public:
    Platform::Ref<Inventory::InventoryItem> inventoryItem;

    /// No template: the portrait emptied and the amount hidden; else a stripped copy at scale 1.
    void Init();

protected:
    void Awake() override;
    void Start() override;
};

// A hero's view: the hero figure holding its weapon, and the hero's name.
class VeskKnightUIDetailsView : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightUIDetailsView, Platform::SceneComponent, "Mirelock.UI.CardUI.VeskKnightUIDetailsView")

public:
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<Platform::TextLabel> titleLabel;
    Platform::Ref<Platform::SceneObject> figure;

    /// The figure at local y 120 with the record's weapon; the title the player's name for the hero, else its title.
    void Init();

    // Template fields: "title" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _titlePath;
};

/// Places a copy of the source under the parent as a portrait: local position and rotation reset, scaled in x and y.
Platform::SceneObject* ClonePortrait(const Platform::SceneObject& source, Platform::SceneObject& parent, float scale);

}  // namespace Mirelock::UI::CardUI
