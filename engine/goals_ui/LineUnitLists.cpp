/*
 * Shows line-mode heroes and enemies as rows of icons and connects those rows to the line control.
 * An update passes each unit to the base list, while _placing remembers that unit so that
 * SetPicture can draw from the unit itself and not only from a template. The hero row lends its
 * list to the running line control while enabled. The enemy panel receives its enemies by direct
 * calls.
 */
#include "engine/goals_ui/LineUnitLists.h"

#include "engine/control/line/EnemyController.h"
#include "engine/control/line/LineEnemyTypes.h"
#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/TemplatePictures.h"
#include "engine/pieces/AbstractLineBonus.h"
#include "platform/draw/SpriteView.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI {

using Control::EnemyController;
using Control::HeroController;

namespace {
constexpr float kHeroPictureScale = 1.0f;
constexpr const char* kEnemyPicture = "Sprite1";
// The copy of the enemy's picture in its icon, and the colour mark inside it.
constexpr const char* kEnemyPictureCopy = "Sprite1(Clone)";
constexpr const char* kColourMarkPath = "Sprite/Sprite1(Clone)/ColorSprite";
}  // namespace

// ---- heroes ----------------------------------------------------------------------------------------------------

std::string HeroSimpleWrappedItems::GetTextByTarget(HeroController* hero) {
    if (!hero || !hero->Bonus) return {};
    return hero->GetBonusProgressText();
}

const Platform::ObjectTemplate* HeroSimpleWrappedItems::GetGOByTarget(HeroController* hero) {
    // The pointer leads into the hero itself, so it is good only while the hero lives. Null for a
    // hero without a bonus makes SetPicture leave the icon alone.
    return hero && hero->Bonus ? &hero->Bonus : nullptr;
}

void HeroSimpleWrappedItems::UpdateItem(HeroController* hero) {
    // SetPicture has no parameter for the hero, so the hero is parked here for the length of the
    // base call. Clearing it afterwards makes a SetPicture outside an update do nothing.
    _placing = hero;
    MySimpleWrappedItems<HeroController>::UpdateItem(hero);
    _placing = nullptr;
}

void HeroSimpleWrappedItems::SetPicture(Icon* icon, const Platform::ObjectTemplate* picture) {
    if (!icon || !picture || !*picture || !_placing) return;
    // The bonus piece is made, given the hero's colour and level without further effects, and copied as a still.
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* piece = engine.Instantiate(*picture);
    if (!piece) return;
    if (auto* bonus = piece->GetComponent<AbstractLineBonus>()) {
        bonus->SimplySetColor(_placing->Color);
        bonus->SetIntValue(_placing->BonusLevel());
    }
    SetPrettyPicture(icon->Object(), *piece, kHeroPictureScale);
    // The piece served only as a model for the copy, so it is removed at once and does not stay in
    // the scene as a real bonus.
    engine.DestroyNow(piece);
}

// ---- enemies ---------------------------------------------------------------------------------------------------

std::string EnemySimpleWrappedItems::GetTextByTarget(EnemyController* enemy) {
    return enemy ? std::to_string(enemy->MaxHealth) : std::string();
}

void EnemySimpleWrappedItems::UpdateItem(EnemyController* enemy) {
    _placing = enemy;
    MySimpleWrappedItems<EnemyController>::UpdateItem(enemy);
    _placing = nullptr;
}

void EnemySimpleWrappedItems::SetPicture(Icon* icon, const Platform::ObjectTemplate*) {
    if (!icon || !_placing) return;
    // The copy gets a fixed name because OnClick later finds the colour mark through a path that
    // contains it.
    if (Platform::SceneObject* picture = _placing->Object().FindChild(kEnemyPicture))
        if (Platform::SceneObject* copy = SetPrettyPicture(icon->Object(), *picture, kPictureScale))
            copy->SetName(kEnemyPictureCopy);
}

void EnemySimpleWrappedItems::OnClick(Icon* icon, const Platform::ObjectTemplate*, EnemyController* enemy) {
    // A null enemy or one of another kind gives null here, so the click changes nothing and does
    // not mark the editor dirty.
    auto* weak = dynamic_cast<Control::ColorWeakEnemy*>(enemy);
    if (!weak) return;
    weak->OnClickInUI();
    // Colour() is read after OnClickInUI, so the mark in the icon shows the enemy's colour as the
    // click left it.
    if (icon)
        if (Platform::SceneObject* mark = icon->Object().FindChild(kColourMarkPath))
            if (auto* sprite = mark->GetComponent<Platform::SpriteView>())
                sprite->SetSprite(Control::LineControl::GetSpriteNameByColor(weak->Color()));
    M3Core::MarkEditorDirty();
}

// ---- the editor's enemy list -----------------------------------------------------------------------------------

void LineControlMockUI::Awake() {
    _enemyWrappedItems.itemsController = enemyItems;
}

void LineControlMockUI::UpdateEnemiesDetailsView(const std::vector<EnemyController*>& enemies) {
    // The list view is taken again on each update, so one assigned after Awake is used too.
    _enemyWrappedItems.itemsController = enemyItems;
    _enemyWrappedItems.UpdateItems(enemies);
}

void LineControlMockUI::Clear() {
    _enemyWrappedItems.Clear();
}

// ---- the hero row ----------------------------------------------------------------------------------------------

void LineHeroRow::Awake() {
    if (!heroItems)
        if (Platform::SceneObject* list = Object().FindChild("HeroItems"))
            heroItems = Platform::Ref<UI2018::LibWrapped::ValueItemIconsController>(
                list->GetComponent<UI2018::LibWrapped::ValueItemIconsController>());
    _heroWrappedItems.itemsController = heroItems;
}

void LineHeroRow::OnEnable() {
    // A list that is already attached keeps its place. Otherwise the heroes are pushed at once, so
    // the row does not wait for the next change to fill.
    if (Control::LineControl* line = Control::LineControl::Instance(); line && !line->heroItems) {
        line->heroItems = &_heroWrappedItems;
        line->UpdateHeroes();
    }
}

void LineHeroRow::OnDisable() {
    // The list lives inside this component, so the line control must not keep its address. The
    // comparison leaves another row's list attached.
    if (Control::LineControl* line = Control::LineControl::Instance(); line && line->heroItems == &_heroWrappedItems)
        line->heroItems = nullptr;
}

}  // namespace Quorvane::Match3::UI
