// The bottom menu of the main menu: one button per page of the page row; a tap jumps to that page, and the button
// of the page on screen carries the one selection mark (swipes move it too). Components of the menu's bottom bar
// and of its button template; the mark and the divider bookkeeping are static, as they outlive a menu scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class SpriteDrawer;
}  // namespace Platform

namespace Mirelock::UI {

class BottomMenuButtonHandler;
class VeskUIPageHelper;
class VeskUIPageScrollableArea;

class BottomMenuButtonItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(BottomMenuButtonItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.UI.BottomMenuButtonItem")

public:
    /// The item that started last; only the last button keeps its right divider.
    static inline Platform::Ref<BottomMenuButtonItem> prevButtonItem;

    Platform::Ref<Platform::SceneObject> selection;
    Platform::Ref<Platform::SceneObject> rightDivider;
    Platform::Ref<Platform::SpriteDrawer> iconSprite;
    Platform::Ref<BottomMenuButtonHandler> bottomMenuButtonHandler;

    /// Shows or hides this button's mark.
    void Select(bool on);

    // Template fields: "selection", "rightDivider", "iconSprite", "bottomMenuButtonHandler" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _paths[4];
};

class BottomMenuButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(BottomMenuButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.BottomMenuButtonHandler")

public:
    std::function<void()> onClickAction;
    void HandleClick() override;
};

class BottomMenuButtonItems : public Quorvane::Match3::Items::Common::ItemsController<BottomMenuButtonItem> {
    PLATFORM_TYPE(BottomMenuButtonItems, Platform::SceneComponent, "Mirelock.UI.BottomMenuButtonItems")
};

class BottomMenuButtonsHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(BottomMenuButtonsHandler, Platform::SceneComponent, "Mirelock.UI.BottomMenuButtonsHandler")

public:
    /// The button that carries the selection mark.
    static inline Platform::Ref<BottomMenuButtonItem> prevSelected;

    Platform::Ref<BottomMenuButtonItems> items;
    Platform::Ref<VeskUIPageScrollableArea> pageScrollableArea;
    Platform::Ref<VeskUIPageHelper> pageHelper;
    std::vector<std::string> buttonIcons;  // sprite names, one per page in page order

    /// One button per page of the helper: its icon, a tap that jumps to the page and selects it, its mark hidden.
    void InitBottomMenu();
    /// Moves the selection mark to the item.
    static void Select(BottomMenuButtonItem* item);
    /// Marks the button of that page; a number at or beyond the button count selects nothing.
    void Select(int page);

    // Template fields: "items", "pageScrollableArea", "pageHelper" (paths from the scene root), "buttonIcons".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void OnButtonClicked(int page, Platform::Ref<BottomMenuButtonItem> item);

    std::string _paths[3];
};

}  // namespace Mirelock::UI
