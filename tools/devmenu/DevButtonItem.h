// One text button of the developer menu's list, and the list that lays them out. Components of the button
// template and of the window's list object; the view fills the list.
#pragma once

#include <functional>
#include <string>

#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"

namespace Platform {
class TextLabel;
class TouchItem;
}  // namespace Platform

namespace Mirelock::UI::DevUI {

class DevButtonItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(DevButtonItem, Quorvane::Match3::Items::Common::ItemController, "Mirelock.UI.DevUI.DevButtonItem")

public:
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<Platform::TextLabel> buttonTextMesh;

    /// Writes the title and adds the action to the touch item's clicks (a second Init adds a second action).
    void Init(const std::string& title, std::function<void()> action);
    /// Only the label: for entries that show their state on the button.
    void SetTitle(const std::string& title);
    std::string Title() const;

    // Template fields: "uiItem", "buttonTextMesh" (child paths; "." is the button itself).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void Resolve();
    std::string _paths[2];
};

class DevButtonItems : public Quorvane::Match3::Items::Common::ItemsController<DevButtonItem> {
    PLATFORM_TYPE(DevButtonItems, Platform::SceneComponent, "Mirelock.UI.DevUI.DevButtonItems")
};

}  // namespace Mirelock::UI::DevUI
