// The main menu's row of full-screen pages: it moves with the finger once a horizontal drag passes 122 units,
// decides on release which page to rest on (at most one page away, a flick counting fifteen times its last
// movement), and eases there with a critically damped smoothing; beyond either end it follows the finger at a
// quarter of its speed and springs back. A scene component on the page row; the direction lock of
// VeskUIPageHelper decides when a drag is a page drag.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/ui/ScrollArea.h"

namespace Platform {
class LayoutBox;
class SceneObject;
class TouchItem;
}  // namespace Platform

namespace Mirelock::UI {

class VeskUIPageHelper;

class VeskUIPageScrollableArea : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskUIPageScrollableArea, Platform::SceneComponent, "Mirelock.UI.VeskUIPageScrollableArea")

public:
    static constexpr float SWIPE_SCROLLING_FIRST_SCROLL_THRESHOLD = 122.0f;
    static constexpr float WITHOUT_SCROLLBAR_FIXED_SCROLL_WHEEL_PERCENT = 0.1f;
    /// A release turns a page when the drag plus fifteen times its last movement passes this.
    static constexpr float kPageTurnDistance = 150.0f;
    static constexpr float kFlickFactor = 15.0f;
    /// Smoothing times of the spring back beyond an end and of the glide to a page.
    static constexpr float kOutOfRangeSmoothTime = 0.05f;
    static constexpr float kPageSmoothTime = 0.12f;
    /// Below this fraction of the visible length per second the glide snaps to its end.
    static constexpr float kVelocityFloor = 0.001f;
    /// Pages are this wide on screens up to 1080 pixels wide or up to 1080 units at the 1920 reference height.
    static constexpr int kNarrowPageWidth = 1404;

    // Designer fields.
    float contentLength = 1;
    float visibleAreaLength = 1;
    Platform::Ref<Platform::SceneObject> contentContainer;  // moves; along x its local x is minus the offset
    Platform::Ref<Platform::TouchItem> backgroundUIItem;    // takes the drag
    Platform::ScrollAxes scrollAxes = Platform::ScrollAxes::YAxis;
    bool allowSwipeScrolling = true;
    bool allowScrollWheel = true;
    bool hasScrollBar = false;  // the toolkit's bar; none in the menu
    float lowScrollWhenOutOfScreeModifier = 4;
    std::string SendMessageOnScrollMethodName;
    Platform::Ref<VeskUIPageHelper> helper;

    // Run-time state.
    int totalPages = 0;
    float percent = 0;
    float targetDestValue = 0;  // the offset to rest on: a page number times PageWidth
    bool isBackgroundButtonDown = false;
    bool isBackgroundButtonOver = false;
    bool isSwipeScrollingInProgress = false;
    bool isHorizontalAllowed = true;
    Platform::Vec3 swipeScrollingPressDownStartLocalPos;
    Platform::Vec3 swipePrevScrollingContentPressLocalPos;
    float swipeScrollingContentStartOffset = 0;
    float swipeScrollingContentDestOffset = 0;
    float swipeCurrVelocity = 0;  // the last per-update finger movement along the axis
    float snapBackVelocity = 0;   // the smoothing's own velocity

    /// Raised with this area when the scroll position changes. Handlers may set pages and release buttons.
    Platform::Event<VeskUIPageScrollableArea*> OnScroll;

    /// 1404 on screens up to 1080 pixels wide; else the screen's width at a 1920 height, when above 1080.
    static int PageWidth();
    /// The page nearest to the offset (truncated).
    int CurrentPage() const;
    /// Glides to page n (0.12 s smoothing); the current page only logs "the same page!".
    void SetPage(int n);
    /// Jumps to page n; the current page logs "the same page!". OnScroll is raised either way.
    void SetPageWithoutScroll(int n);

    /// The scroll position 0..1. Setting it clamps, and when it changes raises OnScroll, ends any press and
    /// swipe and sends the scroll message; the content is placed in any case.
    float Value() const { return percent; }
    void SetValue(float value);
    void SetScrollPercentWithoutEvent(float value);
    float ContentLength() const { return contentLength; }
    float VisibleAreaLength() const { return visibleAreaLength; }
    /// Keeps the shown part: the position is rescaled to the new lengths, then applied as Value.
    void SetContentLength(float length);
    void SetVisibleAreaLength(float length);
    void SetBackgroundLayoutItem(Platform::LayoutBox* layout);
    void SetContentLayoutContainer(Platform::LayoutBox* layout);
    /// The background item's send-message target.
    Platform::SceneObject* SendMessageTarget() const;

    bool IsSwipeScrollingInProgress() const { return isSwipeScrollingInProgress; }
    bool IsConfirmedScrollDirection() const;
    /// The offset of the content along the axis now.
    float Offset() const;
    /// One wheel notch as the hover rule applies it (positive: toward the start).
    void ScrollWheel(float notches);
    /// The extent of the drawings under the content (origin included); 90 % of the visible length, logged
    /// "Unable to measure content length", when nothing is drawn there.
    float MeasureContentLength() const;
    void UnpressAllUIItemChildren() {}

    // Template fields: "contentLength", "visibleAreaLength", "contentContainer", "backgroundUIItem" (child paths,
    // "." for this object), "scrollAxes" ("XAxis"/"YAxis"), "allowSwipeScrolling", "allowScrollWheel",
    // "lowScrollWhenOutOfScreeModifier", "SendMessageOnScrollMethodName".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBackgroundPress();
    void OnBackgroundRelease();
    void OnInputUpdate();
    void ChangeLengths(float content, float visible);
    void PlaceContent(float offset);
    void RaiseScroll();
    void EndPressAndSwipe();
    bool HorizontalLocked() const;
    float AlongAxis(const Platform::Vec3& v) const;
    Platform::Vec3 PointerLocal() const;

    std::string _paths[2];
    Platform::Ref<Platform::TouchItem> _subscribed;
    Platform::EventToken _pressToken = 0, _releaseToken = 0, _inputToken = 0, _hoverToken = 0;
    Platform::Ref<Platform::LayoutBox> _bgLayout, _contentLayout;
    Platform::EventToken _reshapeToken = 0, _contentChangeToken = 0;
};

}  // namespace Mirelock::UI
