// The main menu's direction lock and page layout: once a drag has gone 30.5 units it is a page drag (mostly
// sideways) or a list drag (mostly up or down) until the finger lifts; the pages' inner lists scroll only while
// their page is on screen and no page drag runs; every scroll of the page row selects that page's bottom button.
// A scene component on the page row, beside its VeskUIPageScrollableArea.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class ScrollArea;
class SceneObject;
class TouchItem;
}  // namespace Platform

namespace Mirelock::UI {

class BottomMenuButtonsHandler;
class VeskUIPageScrollableArea;

class VeskUIPageHelper : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskUIPageHelper, Platform::SceneComponent, "Mirelock.UI.VeskUIPageHelper")

public:
    enum class Direction : int { None = 0, Horizontal = 1, Vertical = 2 };

    /// The drag distance (world units) that decides the direction.
    static constexpr float kLockDistance = 30.5f;
    /// Page i sits at local x = PageWidth x i + 490 in the row's content.
    static constexpr float kPageOffset = 490.0f;
    /// An inner list scrolls only while its world x lies strictly inside this window (its page on screen).
    static constexpr float kInnerAreaMinX = -750.0f;
    static constexpr float kInnerAreaMaxX = -550.0f;

    Platform::Ref<Platform::ScrollArea> packScrollableArea;
    Platform::Ref<Platform::ScrollArea> shopScrollableArea;
    Platform::Ref<VeskUIPageScrollableArea> pageScrollableArea;
    std::vector<Platform::Ref<Platform::SceneObject>> pages;
    int pageNumber = -1;
    Platform::Vec3 initPos;
    bool isLMBDown = false;

    Direction MovementDirection() const { return _direction; }
    /// Also sets the row's isHorizontalAllowed (true exactly for Horizontal).
    void SetMovementDirection(Direction direction);
    /// Turns paging on or off: this helper, the page row and the collection's list (the stories freeze paging).
    void Enable(bool on);
    /// Lays the pages out for the current page width; the row's lengths and page count follow.
    void LayOutPages();

    // Template fields: "pageScrollableArea", "packScrollableArea", "shopScrollableArea" (paths from this object,
    // "." for it), "pages" (paths of the pages, in page order).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBackgroundPress();
    void OnBackgroundRelease();
    void OnPageScroll(VeskUIPageScrollableArea* area);
    void EnableInnerArea(Platform::ScrollArea* area) const;
    BottomMenuButtonsHandler* BottomMenu();

    Direction _direction = Direction::None;
    std::string _areaPaths[3];
    std::vector<std::string> _pagePaths;
    int _laidOutWidth = 0;
    Platform::Ref<Platform::TouchItem> _background;
    Platform::EventToken _pressToken = 0, _releaseToken = 0, _scrollToken = 0;
    Platform::Ref<BottomMenuButtonsHandler> _bottomMenu;
};

}  // namespace Mirelock::UI
