// A scrolling list area: content and visible lengths along one axis, a position Value 0..1 that moves a
// content node, swipe scrolling on a background touch item and mouse-wheel steps while hovered. A scene
// component; the card and shop lists scroll with it.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class SceneObject;
class TouchItem;
class LayoutBox;

enum class ScrollAxes { XAxis = 0, YAxis = 1 };

class ScrollArea : public SceneComponent {
    PLATFORM_TYPE(ScrollArea, SceneComponent, "Platform.ScrollArea")

public:
    // Wheel step with no scroll bar, and the scroll bar's own fixed step.
    static constexpr float kWheelStepWithoutBar = 0.1f;
    static constexpr float kScrollBarWheelStep = 0.05f;

    ScrollArea();
    ~ScrollArea() override;

    ScrollAxes Axis() const { return _axis; }
    void SetAxis(ScrollAxes axis) {
        _axis = axis;
        Place();
    }

    float ContentLength() const { return _content; }
    float VisibleAreaLength() const { return _visible; }
    // Keep the shown part in place: the position is rescaled to the new lengths, then applied as Value.
    void SetContentLength(float length) { ChangeLengths(length, _visible); }
    void SetVisibleAreaLength(float length) { ChangeLengths(_content, length); }
    // The content's extent along the axis from the drawings under the content node (origin included);
    // 90 % of the visible length, logged, when nothing is drawn there.
    float MeasureContentLength() const;

    // 0 shows the start, 1 the end. Setting raises OnScroll when it changes and ends any swipe.
    float Value() const { return _percent; }
    void SetValue(float value);
    // Moves without raising OnScroll.
    void SetScrollPercentWithoutEvent(float percent);

    // The node that moves: its local y is the offset (YAxis), its local x minus the offset (XAxis).
    SceneObject* ContentContainer() const { return _container.Get(); }
    void SetContentContainer(SceneObject* container);
    // The item that takes drags and decides when the wheel applies (hovered).
    TouchItem* BackgroundItem() const { return _background.Get(); }
    void SetBackgroundItem(TouchItem* item);
    // Optional layouts: a reshape adds its change of width or height to the visible length, a content change
    // sets the content length.
    void SetBackgroundLayoutItem(LayoutBox* layout);
    void SetContentLayoutContainer(LayoutBox* layout);

    bool HasScrollBar() const { return _hasBar; }
    void SetHasScrollBar(bool hasBar) { _hasBar = hasBar; }
    // Shown exactly when the content is longer than the visible area.
    bool ScrollBarVisible() const { return _content > _visible; }

    bool allowSwipeScrolling = true;
    bool allowScrollWheel = true;
    float swipeThreshold = 20.0f;  // units of finger travel before a drag scrolls

    bool IsSwipeScrollingInProgress() const { return _swiping; }
    // Applies one wheel notch as the hover rule does (positive: up, toward the start).
    void ScrollWheel(float notches);

    Event<ScrollArea*> OnScroll;

    // Reads "contentLength", "visibleAreaLength", "axis" ("x"/"y"), "hasScrollBar", "allowSwipeScrolling",
    // "allowScrollWheel", "swipeThreshold", "value", and the child paths "contentContainer" and "backgroundItem"
    // ("." for this object), which are looked up when the object wakes unless code set them first.
    void Configure(const Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ChangeLengths(float content, float visible);
    void Place();
    void EndPress();
    float PointerAlongAxis() const;
    void Unsubscribe();
    bool BackgroundHeld() const;

    ScrollAxes _axis = ScrollAxes::YAxis;
    float _content = 1;
    float _visible = 1;
    float _percent = 0;
    bool _hasBar = false;
    Ref<SceneObject> _container;
    Ref<TouchItem> _background;
    Ref<LayoutBox> _bgLayout;
    Ref<LayoutBox> _contentLayout;
    EventToken _reshapeToken = 0, _contentToken = 0;
    bool _pressed = false;
    bool _swiping = false;
    float _pressPoint = 0;
    float _startOffset = 0;
    std::string _containerPath;
    std::string _backgroundPath;
};

}  // namespace Platform
