// The line mode's unit lists in the engine's UI kit: the hero row with each hero's bonus progress and bonus piece,
// and the editor's list of the queue's enemies with their health. Owned by the goals and board UI subsystem; the
// line control drives them through its display hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/control/line/LineViews.h"
#include "engine/goals_ui/MySimpleWrappedItems.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3::Control {
class EnemyController;
class HeroController;
}  // namespace Quorvane::Match3::Control

namespace Quorvane::Match3::UI {

// One icon per hero: "progress/16" and the hero's bonus piece in its colour and level; nothing for the empty hero.
class HeroSimpleWrappedItems : public MySimpleWrappedItems<Control::HeroController>, public Control::ILineHeroList {
public:
    std::string GetTextByTarget(Control::HeroController* hero) override;
    const Platform::ObjectTemplate* GetGOByTarget(Control::HeroController* hero) override;
    void SetPicture(Icon* icon, const Platform::ObjectTemplate* picture) override;
    void UpdateItem(Control::HeroController* hero) override;

    void UpdateHeroes(const std::vector<Control::HeroController*>& heroes) override { UpdateItems(heroes); }
    void Clear() override { MySimpleWrappedItems<Control::HeroController>::Clear(); }

private:
    Control::HeroController* _placing = nullptr;
};

// One icon per enemy: its maximum health and a copy of its "Sprite1"; a click gives a colour-weak enemy a new
// colour.
class EnemySimpleWrappedItems : public MySimpleWrappedItems<Control::EnemyController> {
public:
    std::string GetTextByTarget(Control::EnemyController* enemy) override;
    /// Enemies are live objects: the picture is copied from the enemy itself in SetPicture.
    const Platform::ObjectTemplate* GetGOByTarget(Control::EnemyController*) override { return nullptr; }
    void OnClick(Icon* icon, const Platform::ObjectTemplate* picture, Control::EnemyController* enemy) override;
    void SetPicture(Icon* icon, const Platform::ObjectTemplate* picture) override;
    void UpdateItem(Control::EnemyController* enemy) override;

private:
    Control::EnemyController* _placing = nullptr;
};

// The editor's panel listing the enemy queue with each enemy's health.
class LineControlMockUI : public Platform::SceneComponent, public Control::ILineEnemyDetails {
    PLATFORM_TYPE(LineControlMockUI, Platform::SceneComponent, "Quorvane.Match3.Control.LineControlMockUI")

public:
    Platform::Ref<UI2018::LibWrapped::ValueItemIconsController> enemyItems;
    EnemySimpleWrappedItems _enemyWrappedItems;

    void UpdateEnemiesDetailsView(const std::vector<Control::EnemyController*>& enemies) override;
    void Clear() override;

protected:
    void Awake() override;
};

// The line scene's hero row: binds the heroes of the running line control to its icon list while enabled.
class LineHeroRow : public Platform::SceneComponent {
    PLATFORM_TYPE(LineHeroRow, Platform::SceneComponent, "Quorvane.Match3.Control.LineHeroRow")

public:
    Platform::Ref<UI2018::LibWrapped::ValueItemIconsController> heroItems;  // "HeroItems" when unset
    HeroSimpleWrappedItems _heroWrappedItems;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quorvane::Match3::UI
