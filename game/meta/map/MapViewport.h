// The window of the map page onto the scrolling map: the map's drag, bounds and glide act only while the page rests
// on screen, the menu's page swipe holds still while the map is dragged, and the map is brought to the player's
// current level when the page starts and whenever the current map changes. A scene component of the map page's
// window object, above the dragged map.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {
class VeskUIPageScrollableArea;
}

namespace Mirelock::UI::Map {

class DragScroll;
class SmoothBounds;
class SmoothScroll;

class MapViewport : public Platform::SceneComponent {
    PLATFORM_TYPE(MapViewport, Platform::SceneComponent, "Mirelock.UI.Map.MapViewport")

public:
    /// The page counts as resting on screen while its world x is this close to the middle.
    static constexpr float kRestTolerance = 1.0f;

    Platform::Ref<DragScroll> dragScroll;

    /// Some map of the scene is being dragged (the menu's pages then stay where they are).
    static bool IsAnyMapDragging();
    /// Whether the map may move now: the page rests on screen and no page swipe runs.
    bool IsPageResting() const;
    /// Moves the map so the current level's mark is in the middle, then back inside its bounds.
    void CentreOnCurrentLevel();

    // Template field: "dragScroll" (a path from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetMapActive(bool on);
    std::string _dragPath;
    Platform::Ref<VeskUIPageScrollableArea> _pages;
    int _centredMap = -100;
};

}  // namespace Mirelock::UI::Map
