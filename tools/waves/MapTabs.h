// The wave editor's map tabs: maps -1, 0 and 1, the tab of the edited map marked; a tap opens the browser on its map.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"

namespace Platform {
class TextLabel;
class SceneObject;
}  // namespace Platform

namespace Mirelock::UI::Map::EnemyPreview::MapTabs {

class MapTabButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(MapTabButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.MapTabs.MapTabButtonHandler")

public:
    Platform::Ref<Platform::SceneObject> selection;
    Platform::Ref<Platform::TextLabel> buttonText;
    int tabIndex = 0;

    void SetTabIndex(int index);
    void HandleClick() override;

    // Template fields: "selection", "buttonText" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _paths[2];
};

class MapTabItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(MapTabItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.UI.Map.EnemyPreview.MapTabs.MapTabItem")

public:
    Platform::Ref<MapTabButtonHandler> buttonHandler;

protected:
    void Awake() override;
};

class MapTabItems : public Quorvane::Match3::Items::Common::ItemsController<MapTabItem> {
    PLATFORM_TYPE(MapTabItems, Platform::SceneComponent, "Mirelock.UI.Map.EnemyPreview.MapTabs.MapTabItems")

public:
    static constexpr int kMaps[] = {-1, 0, 1};

protected:
    void Start() override;
};

}  // namespace Mirelock::UI::Map::EnemyPreview::MapTabs
