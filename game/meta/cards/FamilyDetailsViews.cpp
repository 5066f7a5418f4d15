/*
 * Draws the card details of weapons, spells, arrows, boosters and heroes, with a component for
 * each that reads its card from a CardUITemplateHolder. Configure stores child paths, Awake turns
 * them into references, and Start runs Init or Refresh, which may run again because they remove
 * the old picture first. The weapon, spell, arrow and booster parts draw into the common view's
 * trinketPortrait, while the hero view puts its figure under its own object. The arrow part also
 * uses a weapon part on the same object for background and outline.
 */
#include "game/meta/cards/FamilyDetailsViews.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/CardHandles.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI::CardUI {

using App::Json::Persistence;
using Mirelock::Json::VeskSaveJson;

namespace {

// For plain objects rather than components. A reference that is already set wins over the path.
template <class T>
void ResolveObject(Platform::Ref<T>& ref, const Platform::SceneObject& root, const std::string& path) {
    if (!ref) ref = Platform::Ref<T>(ObjectAtPath(root, path));
}

void SetText(const Platform::Ref<Platform::TextLabel>& label, const std::string& text) {
    if (Platform::TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

// The copy is switched on whatever the state of its source, and the source's own position,
// rotation and scale are replaced, so a template's placement elsewhere does not shift the
// portrait.
Platform::SceneObject* ClonePortrait(const Platform::SceneObject& source, Platform::SceneObject& parent, float scale) {
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(source, &parent);
    copy->SetActive(true);
    copy->Node().SetLocalPosition({0, 0, -0.01f});
    copy->Node().SetLocalRotationZ(0);
    copy->Node().SetLocalScale({scale, scale, 1});
    return copy;
}

// ---------------------------------------------------------------- hero handle

void VeskKnightUITemplateHolder::Load(const VeskKnightUITemplateHolder* other) {
    knightTemplate = other ? other->knightTemplate : Platform::Ref<Platform::SceneObject>();
    weaponJson = other ? other->weaponJson : nullptr;
}

// Gives the name of the template object, or an empty string without a hero. OnWeaponEquipped
// compares it with the hero name in the event.
std::string VeskKnightUITemplateHolder::KnightName() const {
    const Platform::SceneObject* hero = knightTemplate.Get();
    return hero ? hero->Name() : std::string();
}

// ---------------------------------------------------------------- weapon colours

void WeaponUIColorsHandler::UpdateColors(const std::vector<TokenColor>& weaponColors) {
    // The first colour goes to the primary handler, the second to the secondary one, and further
    // colours are not shown. With a single colour the secondary object is hidden, and a later
    // weapon with two brings it back. An empty list throws before anything changes.
    if (weaponColors.empty()) throw std::invalid_argument("a weapon has at least one colour");
    if (ColorHandler* primary = primaryColorHandler.Get()) primary->SetKnightColor(weaponColors[0]);
    if (ColorHandler* secondary = secondaryColorHandler.Get()) {
        secondary->Object().SetActive(weaponColors.size() >= 2);
        if (weaponColors.size() >= 2) secondary->SetKnightColor(weaponColors[1]);
    }
}

// Switches both handlers alike, whatever the number of colours; the next UpdateColors decides
// again about the secondary one.
void WeaponUIColorsHandler::SetVisible(bool isVisible) {
    if (ColorHandler* primary = primaryColorHandler.Get()) primary->Object().SetActive(isVisible);
    if (ColorHandler* secondary = secondaryColorHandler.Get()) secondary->Object().SetActive(isVisible);
}

void WeaponUIColorsHandler::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    _paths[0] = ReadText(d, "primaryColorHandler", _paths[0]);
    _paths[1] = ReadText(d, "secondaryColorHandler", _paths[1]);
}

void WeaponUIColorsHandler::Awake() {
    ResolveRef(primaryColorHandler, Object(), _paths[0]);
    ResolveRef(secondaryColorHandler, Object(), _paths[1]);
}

void ColorClassItem::Configure(const Platform::Json& d) {
    ItemController::Configure(d);
    _paths[0] = ReadText(d, "colorHandler", _paths[0]);
    _paths[1] = ReadText(d, "colorClassTextMesh", _paths[1]);
}

void ColorClassItem::Awake() {
    ResolveRef(colorHandler, Object(), _paths[0]);
    ResolveRef(colorClassTextMesh, Object(), _paths[1]);
}

// Adds to the items already there, so ClearPreviewItems has to come first when a view is
// refreshed. A weapon with two colours and neutralColor set gives three items, the last one marked
// TokenColor::All.
void ColorClassItems::Init(const Weapon& weapon) {
    auto add = [this](TokenColor color) {
        ColorClassItem* item = AddOne();
        if (!item) return;
        if (ColorHandler* marker = item->colorHandler.Get()) marker->SetKnightColor(color);
        SetText(item->colorClassTextMesh, "NotUsed");
    };
    for (TokenColor color : weapon.weaponColors) add(color);
    if (weapon.neutralColor) add(TokenColor::All);
}

// Clear handles the items on the list; DestroyChildren then removes what else is left under this
// object, which the list does not know of.
void ColorClassItems::ClearPreviewItems() {
    Clear([](ColorClassItem* item) { Platform::Engine::Instance().DestroyNow(&item->Object()); });
    Platform::Engine::Instance().DestroyChildren(&Object(), true);
}

// Reads the colours back from the markers. An item without a marker is skipped, so the result can
// be shorter than Items().
std::vector<TokenColor> ColorClassItems::Colors() const {
    std::vector<TokenColor> out;
    for (ColorClassItem* item : Items())
        if (ColorHandler* marker = item->colorHandler.Get()) out.push_back(marker->KnightColor());
    return out;
}

// ---------------------------------------------------------------- weapon view

void WeaponUIDetailsView::Clear() {
    if (Platform::SceneObject* clone = weaponClone.Get()) Platform::Engine::Instance().DestroyNow(clone);
    weaponClone.Reset();
}

// Can be called again for a new card, since the previous clone is destroyed first. Most of the
// work reads the template; the clone is just for the picture.
void WeaponUIDetailsView::Init() {
    Clear();
    CardUITemplateHolder* holder = templateHolder.Get();
    Platform::SceneObject* templ = holder ? holder->template_.Get() : nullptr;
    auto* weapon = templ ? templ->GetComponent<Weapon>() : nullptr;
    // The card may be of another kind, as when an arrow view shares the object; labels and colours
    // then stay as they are.
    if (!weapon) return;
    CommonUIDetailsView* common = commonView.Get();
    if (Platform::SceneObject* portrait = common ? common->trinketPortrait.Get() : nullptr) {
        Platform::Engine::Instance().DestroyChildren(portrait, true);
        // A live weapon from its template (a copy of the template object would keep only its pictures), so it
        // shows its damage area when it starts.
        CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
        // The template is looked up by the name of the card's object. When none is found, a plain
        // copy of that object stands in, so the portrait is still filled.
        Platform::ObjectTemplate source =
            cards ? cards->GetWeaponTemplateByName(templ->Name()) : Platform::ObjectTemplate();
        Platform::SceneObject* clone =
            source ? Platform::Engine::Instance().Instantiate(source, portrait) : ClonePortrait(*templ, *portrait, 1);
        clone->SetActive(true);
        clone->Node().SetLocalPosition({0, 0, -0.01f});
        clone->Node().SetLocalRotationZ(0);
        clone->Node().SetLocalScale({1, 1, 1});
        if (auto* live = clone->GetComponent<Weapon>()) live->showDamageArea = showDamageArea;
        Window::LevelUp::LevelUpAnimView::AdjustWeaponSprite(*clone);
        // Scales the node of the first draw component and comes after AdjustWeaponSprite, so that
        // portraitScale is the last word on its size.
        if (auto* sprite = clone->GetComponentInChildren<Platform::DrawComponent>(true))
            sprite->Node().SetLocalScale({portraitScale, portraitScale, 1});
        weaponClone = Platform::Ref<Platform::SceneObject>(clone);
    }
    // The list needs at least one colour here too: at(0) throws on an empty one, before
    // UpdateColors is reached.
    UpdateColorBg(weapon->weaponColors.at(0));
    if (Stats* stats = weapon->GetStats()) UpdateOutline(stats->rarity);
    SetText(classLabel, "Class:\n" + std::string(Platform::EnumName(weapon->weaponClass)));
    if (WeaponUIColorsHandler* colors = colorsHandler.Get()) colors->UpdateColors(weapon->weaponColors);
    if (ColorClassItems* classes = colorClassItems.Get()) {
        classes->ClearPreviewItems();
        classes->Init(*weapon);
    }
    SetSkill(*weapon);
    if (common) common->cardType = Window::LevelUp::Filter::Weapons;
}

// The first pair with this colour decides. An empty sprite or banner name leaves that picture
// unchanged, and so does a colour with no pair. The arrow view calls this as well, with a colour
// worked out from its slot.
void WeaponUIDetailsView::UpdateColorBg(TokenColor primaryColor) {
    Platform::SpriteDrawer* portrait = colorPortrait.Get();
    auto* node = App::Node::Nodes::GetWeaponUINode();
    if (!portrait || !node) return;
    for (const auto& pair : node->colorPortraitPairs) {
        if (pair.color != primaryColor) continue;
        if (!pair.sprite.empty()) portrait->SetSprite(pair.sprite);
        if (Platform::SpriteDrawer* banner = colorBanner.Get(); banner && !pair.banner.empty())
            banner->SetSprite(pair.banner);
        return;
    }
}

// The rarity's numeric value is the index, so the outlines have to stand in the order of the enum;
// at() throws if the list is too short.
void WeaponUIDetailsView::UpdateOutline(Rarity rarity) {
    Platform::SpriteDrawer* frame = outline.Get();
    auto* node = App::Node::Nodes::GetWeaponUINode();
    if (!frame || !node) return;
    frame->SetSprite(node->outlines.at(static_cast<std::size_t>(rarity)));
}

// Shows the weapon's own skill if it has one, else instantiates its skill template, which serves
// both as the source of the texts and as the icon. With an own skill no icon is made and the icon
// place stays empty. Without a skill the block is hidden and its texts are not touched.
void WeaponUIDetailsView::SetSkill(const Weapon& weaponTemplate) {
    using Battlefield::Board::Knight::SpecialSkill::AbstractSpecialSkill;
    Platform::SceneObject* block = skillBlock.Get();
    Platform::SceneObject* iconPlace = skillIcon ? skillIcon->Parent() : nullptr;
    if (iconPlace) Platform::Engine::Instance().DestroyChildren(iconPlace, true);
    // The skill of the weapon, else the weapon's skill template copied into the icon place, where it shows as the
    // icon once its game parts are stripped.
    const AbstractSpecialSkill* skill = weaponTemplate.SpecialSkill();
    Platform::SceneObject* icon = nullptr;
    if (!skill && weaponTemplate.specialSkill && iconPlace) {
        icon = Platform::Engine::Instance().Instantiate(weaponTemplate.specialSkill, iconPlace);
        skill = icon->GetComponent<AbstractSpecialSkill>();
    }
    if (block) block->SetActive(skill != nullptr);
    if (!skill) {
        // The template gave an object without a skill component, so nothing would explain the
        // icon.
        if (icon) Platform::Engine::Instance().DestroyNow(icon);
        return;
    }
    SetText(skillTitle, skill->Object().Name());
    // The cast drops a fraction, so a percent of 12.5 would print as 12.
    SetText(skillDesc, Platform::FormatArgs(skill->description, static_cast<int>(skill->percent)));
    SetText(skillCooldown, "Время восстановления: " + std::to_string(skill->cooldown));
    if (icon) {
        icon->Node().SetLocalPosition({0, 0, 0.1f});
        // Stripping has to wait until the texts are set: skill points to a component of this same
        // icon, and would no longer be valid afterwards.
        SceneObjectUtils::StripAllGameScripts(*icon);
    }
}

// Adds the weapon to the save, then opens a copy of the whole details view beside this one to show
// it. The record is added even when there is no common view to copy.
void WeaponUIDetailsView::ProcessWeapon(const Weapon& weapon) {
    auto record = Persistence::Save()->AddWeapon(weapon.Object().Name());
    CommonUIDetailsView* common = commonView.Get();
    if (!common) return;
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(common->Object(), Object().Parent());
    // Off while the handle is filled, because the copy still carries the card of the view it came
    // from; it is switched on once template and record belong to the new weapon.
    copy->SetActive(false);
    copy->Node().SetLocalPosition({0, 0, -30});
    if (auto* handle = copy->GetComponent<CardUITemplateHolder>()) {
        // The handle refers to the weapon's object itself, not to a copy. The const_cast is there
        // because the reference type takes a non-const object.
        handle->template_ = Platform::Ref<Platform::SceneObject>(const_cast<Platform::SceneObject*>(&weapon.Object()));
        handle->weaponJson = record;
    }
    copy->SetActive(true);
    if (auto* view = copy->GetComponent<CommonUIDetailsView>()) view->Init();
    if (auto* window = copy->GetComponent<MessageWindow>()) window->Open("");
}

// The event reaches the views of other heroes too, so the name is checked first. The equip window
// sends the enum name of the hero, which therefore has to equal the name of the hero's template
// object.
void WeaponUIDetailsView::OnWeaponEquipped(const std::string& heroName) {
    VeskKnightUITemplateHolder* hero = knightHolder.Get();
    if (!hero || hero->KnightName() != heroName) return;
    if (CommonUIDetailsView* common = commonView.Get()) common->Init();
}

void WeaponUIDetailsView::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    // Awake reads _paths by number in this same order, so a new key has to be added in both places
    // and counted in the loop.
    const char* keys[] = {"colorsHandler", "classLabel",    "skillBlock", "skillTitle",
                          "skillDesc",     "skillCooldown", "skillIcon",  "colorClassItems",
                          "colorPortrait", "outline",       "colorBanner"};
    for (int i = 0; i < 11; ++i) _paths[i] = ReadText(d, keys[i], _paths[i]);
    portraitScale = ReadNumber(d, "portraitScale", portraitScale);
    showDamageArea = ReadFlag(d, "showDamageArea", showDamageArea);
}

void WeaponUIDetailsView::Awake() {
    const Platform::SceneObject& root = Object();
    // The partner components are looked up on the same object, unless a reference was set
    // beforehand.
    if (!commonView) commonView = Platform::Ref<CommonUIDetailsView>(root.GetComponent<CommonUIDetailsView>());
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(root.GetComponent<CardUITemplateHolder>());
    if (!knightHolder)
        knightHolder = Platform::Ref<VeskKnightUITemplateHolder>(root.GetComponent<VeskKnightUITemplateHolder>());
    ResolveRef(colorsHandler, root, _paths[0]);
    ResolveRef(classLabel, root, _paths[1]);
    ResolveObject(skillBlock, root, _paths[2]);
    ResolveRef(skillTitle, root, _paths[3]);
    ResolveRef(skillDesc, root, _paths[4]);
    ResolveRef(skillCooldown, root, _paths[5]);
    ResolveObject(skillIcon, root, _paths[6]);
    ResolveRef(colorClassItems, root, _paths[7]);
    ResolveRef(colorPortrait, root, _paths[8]);
    ResolveRef(outline, root, _paths[9]);
    ResolveRef(colorBanner, root, _paths[10]);
}

void WeaponUIDetailsView::Start() {
    Init();
}

void WeaponUIDetailsView::OnEnable() {
    // Only the hero's name is used; the new card itself is not read from the event.
    _equipToken = VeskSaveJson::WeaponEquippedEvent.Subscribe(
        [this](const std::string& hero, const CardUITemplateHolder&) { OnWeaponEquipped(hero); });
}

void WeaponUIDetailsView::OnDisable() {
    VeskSaveJson::WeaponEquippedEvent.Unsubscribe(_equipToken);
}

// ---------------------------------------------------------------- portraits of spells, arrows and boosters

Platform::SceneObject* PortraitDetailsPart::UpdatePortrait() {
    // The old picture goes even when there is no card to replace it, so a cleared handle does not
    // leave the last card on show. Null means no portrait place or no card, and callers test it
    // before working on the copy.
    CommonUIDetailsView* common = commonView.Get();
    Platform::SceneObject* portrait = common ? common->trinketPortrait.Get() : nullptr;
    if (!portrait) return nullptr;
    Platform::Engine::Instance().DestroyChildren(portrait, true);
    CardUITemplateHolder* holder = templateHolder.Get();
    Platform::SceneObject* templ = holder ? holder->template_.Get() : nullptr;
    return templ ? ClonePortrait(*templ, *portrait, portraitScale) : nullptr;
}

void PortraitDetailsPart::Clear() {
    CommonUIDetailsView* common = commonView.Get();
    if (Platform::SceneObject* portrait = common ? common->trinketPortrait.Get() : nullptr)
        Platform::Engine::Instance().DestroyChildren(portrait, true);
}

void PortraitDetailsPart::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    portraitScale = ReadNumber(d, "portraitScale", portraitScale);
}

void PortraitDetailsPart::Awake() {
    if (!commonView) commonView = Platform::Ref<CommonUIDetailsView>(Object().GetComponent<CommonUIDetailsView>());
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
}

// ---------------------------------------------------------------- spell view

void TrinketUIDetailsView::Refresh() {
    // The copy is just a picture, so its game scripts are removed. Its draw components, nested
    // ones included, then all get the sorting order 1.
    if (Platform::SceneObject* copy = UpdatePortrait()) {
        SceneObjectUtils::StripAllGameScripts(*copy);
        for (auto* drawer : copy->GetComponentsInChildren<Platform::DrawComponent>(true)) drawer->SetSortingOrder(1);
    }
    UpdateShapes();
}

// The slot key comes before the spell's own shape, so an empty place can still show which shape
// belongs there. Without either, the result matches none of the shape objects.
std::string TrinketUIDetailsView::ShownShape() const {
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder) return {};
    if (holder->SlotKey()) return *holder->SlotKey();
    if (ITrinketCard* spell = holder->trinketTemplate()) return std::string(Platform::EnumName(spell->TrinketShape()));
    return {};
}

void TrinketUIDetailsView::UpdateShapes() {
    // At most one shape name can match, so the others are hidden in the same pass: match4 shows
    // that object and hides square and match5. The comparison is by exact text.
    const std::string shown = ShownShape();
    const std::pair<Platform::SceneObject*, const char*> shapes[] = {
        {square.Get(), "square"}, {match4.Get(), "match4"}, {match5.Get(), "match5"}};
    for (const auto& [object, name] : shapes)
        if (object) object->SetActive(shown == name);
}

void TrinketUIDetailsView::HideShapeBlock() {
    for (Platform::SceneObject* object : {square.Get(), match4.Get(), match5.Get()})
        if (object) object->SetActive(false);
}

void TrinketUIDetailsView::Configure(const Platform::Json& d) {
    // The base part reads portraitScale, so leaving this call out would lose a scale given in the
    // template.
    PortraitDetailsPart::Configure(d);
    const char* keys[] = {"square", "match4", "match5"};
    for (int i = 0; i < 3; ++i) _paths[i] = ReadText(d, keys[i], _paths[i]);
}

void TrinketUIDetailsView::Awake() {
    PortraitDetailsPart::Awake();
    ResolveObject(square, Object(), _paths[0]);
    ResolveObject(match4, Object(), _paths[1]);
    ResolveObject(match5, Object(), _paths[2]);
}

void TrinketUIDetailsView::Start() {
    Refresh();
}

// ---------------------------------------------------------------- arrow view

int ArrowUIDetailsView::SlotIndex(const std::string& slotKey) {
    // The key has to be one digit: 3 gives 3, while 6, 10 and an empty key throw. Callers can then
    // use the result as an index without another test.
    if (slotKey.size() != 1 || slotKey[0] < '0' || slotKey[0] > '5')
        throw std::invalid_argument("an arrow slot key is a number 0..5: \"" + slotKey + "\"");
    return slotKey[0] - '0';
}

void ArrowUIDetailsView::AssignTokenSpriteByIndex(Platform::SceneObject& object, int index) {
    const std::string& name = kTokenSprites.at(static_cast<std::size_t>(index));
    if (auto* sprite = object.GetComponentInChildren<Platform::SpriteDrawer>(true)) sprite->SetSprite(name);
}

// Without a slot key the block is hidden and SlotIndex is not called, so a missing key does not
// throw; a malformed one does.
void ArrowUIDetailsView::UpdateFactionView() {
    CardUITemplateHolder* holder = templateHolder.Get();
    const bool hasSlot = holder && holder->SlotKey();
    if (Platform::SceneObject* block = factionBlock.Get()) {
        block->SetActive(hasSlot);
        if (hasSlot) AssignTokenSpriteByIndex(*block, SlotIndex(*holder->SlotKey()));
    }
}

void ArrowUIDetailsView::Refresh() {
    // Comes before the card test, because an empty slot still shows its token.
    UpdateFactionView();
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || !holder->template_) {
        Clear();
        return;
    }
    if (Platform::SceneObject* copy = UpdatePortrait()) SceneObjectUtils::StripAllGameScripts(*copy);
    // The weapon part on the same object supplies the background and outline. Both are set only
    // when a slot is known; the outline also needs Stats on the card's template.
    if (auto* weaponPart = Object().GetComponent<WeaponUIDetailsView>(); weaponPart && holder->SlotKey()) {
        // Slots count from 0 and the colours used here from 1, so key 0 gives the colour with
        // value 1 and key 5 the one with value 6.
        weaponPart->UpdateColorBg(static_cast<TokenColor>(SlotIndex(*holder->SlotKey()) + 1));
        if (Stats* stats = holder->template_->GetComponent<Stats>()) weaponPart->UpdateOutline(stats->rarity);
    }
    if (CommonUIDetailsView* common = commonView.Get()) common->cardType = Window::LevelUp::Filter::Arrows;
}

void ArrowUIDetailsView::Configure(const Platform::Json& d) {
    PortraitDetailsPart::Configure(d);
    _factionPath = ReadText(d, "factionBlock", _factionPath);
}

void ArrowUIDetailsView::Awake() {
    PortraitDetailsPart::Awake();
    ResolveObject(factionBlock, Object(), _factionPath);
}

void ArrowUIDetailsView::Start() {
    Refresh();
}

// ---------------------------------------------------------------- booster view

void BoosterUIDetailsView::Init() {
    // Without a card the portrait is emptied and the amount label hidden, so no count stands
    // beside an empty place.
    CardUITemplateHolder* holder = templateHolder.Get();
    if (!holder || !holder->template_) {
        Clear();
        if (Inventory::InventoryItem* item = inventoryItem.Get())
            if (auto* amount = item->amountLabel.Get()) amount->Object().SetActive(false);
        return;
    }
    if (Platform::SceneObject* copy = UpdatePortrait()) SceneObjectUtils::StripAllGameScripts(*copy);
}

void BoosterUIDetailsView::Awake() {
    // Replaces a portraitScale that Configure has read from the template, so boosters are drawn at
    // scale 1.
    portraitScale = 1;
    PortraitDetailsPart::Awake();
    if (!inventoryItem)
        inventoryItem = Platform::Ref<Inventory::InventoryItem>(Object().GetComponent<Inventory::InventoryItem>());
}

void BoosterUIDetailsView::Start() {
    Init();
}

// ---------------------------------------------------------------- hero view

void VeskKnightUIDetailsView::Init() {
    // The old figure is removed before the card is looked at, so a view whose card was taken away
    // ends up without a figure. The title label keeps its text in that case.
    if (Platform::SceneObject* old = figure.Get()) Platform::Engine::Instance().DestroyNow(old);
    figure.Reset();
    CardUITemplateHolder* holder = templateHolder.Get();
    Platform::SceneObject* templ = holder ? holder->template_.Get() : nullptr;
    if (!templ) return;
    auto* vesk = App::Node::Nodes::GetVesk();
    // A figure made from the hero's template is preferred; when the name is unknown, the card's
    // own object is copied instead.
    Platform::ObjectTemplate figureTemplate = vesk ? vesk->GetKnightByName(templ->Name()) : Platform::ObjectTemplate();
    Platform::SceneObject* copy = figureTemplate ? Platform::Engine::Instance().Instantiate(figureTemplate, &Object())
                                                 : Platform::Engine::Instance().InstantiateCopy(*templ, &Object());
    copy->Node().SetLocalPosition({0, 120, -1});
    // Null when the record is not a hero's. The figure is still shown then, without a weapon from
    // the save and without a user-given name.
    auto hero = std::dynamic_pointer_cast<App::Json::VeskKnightJson>(holder->weaponJson);
    auto save = Persistence::Save();
    // The weapon is assigned only if the save holds a record for weaponId, and before the figure
    // is switched on.
    if (auto* knight = copy->GetComponent<Battlefield::Board::Knight::VeskKnight>();
        knight && hero && save->GetVeskJson(hero->weaponId))
        knight->AssignWeaponFromSave(*hero, *save);
    copy->SetActive(true);
    figure = Platform::Ref<Platform::SceneObject>(copy);
    // The title is the first of these that is not empty: the name given by the user, the card's
    // title, the name of the template object.
    std::string title = hero && hero->userName && !hero->userName->empty() ? *hero->userName : std::string();
    if (title.empty())
        if (IVeskCard* card = holder->Card()) title = card->Title();
    SetText(titleLabel, title.empty() ? templ->Name() : title);
}

void VeskKnightUIDetailsView::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    _titlePath = ReadText(d, "title", _titlePath);
}

void VeskKnightUIDetailsView::Awake() {
    // A handle set beforehand is kept; otherwise the one on the same object is used.
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUITemplateHolder>(Object().GetComponent<CardUITemplateHolder>());
    ResolveRef(titleLabel, Object(), _titlePath);
}

void VeskKnightUIDetailsView::Start() {
    Init();
}

}  // namespace Mirelock::UI::CardUI
