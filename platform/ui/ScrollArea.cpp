/*
 * Turns wheel steps, drags and length changes into one fraction, _percent, and derives the
 * container's local offset from it as (content - visible) * fraction. Wheel and length changes go
 * through SetValue, which ends a drag when the fraction changes; a running drag writes the
 * fraction itself so that it can go on. Awake resolves the configured paths, and layout changes
 * are followed only while the component is enabled.
 */
#include "platform/ui/ScrollArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/JsonFields.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"

namespace Platform {

ScrollArea::ScrollArea() = default;
ScrollArea::~ScrollArea() {
    Unsubscribe();
}

void ScrollArea::ChangeLengths(float content, float visible) {
    const float oldRange = _content - _visible;
    const float newRange = content - visible;
    // Keeps the offset, not the fraction: with content 1000, visible 400 and fraction 0.5 the
    // offset is 300; growing the content to 1600 gives 300 / 1200 = 0.25. Equal lengths would
    // divide by zero, so they give 0.
    const float percent = newRange == 0 ? 0.0f : oldRange * std::clamp(_percent, 0.0f, 1.0f) / newRange;
    _content = content;
    _visible = visible;
    SetValue(percent);
}

void ScrollArea::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value != _percent) {
        _percent = value;
        OnScroll.Raise(this);
        // Without this a running drag would go on from the start offset it recorded before the
        // change.
        EndPress();
    }
    // Needed even when the fraction is unchanged, since the lengths may have changed.
    Place();
}

void ScrollArea::SetScrollPercentWithoutEvent(float percent) {
    _percent = std::clamp(percent, 0.0f, 1.0f);
    Place();
}

void ScrollArea::Place() {
    SceneObject* c = _container.Get();
    if (!c) return;
    // Content shorter than the visible area gives a negative range, so the offset is held at 0.
    const float offset = std::max(0.0f, (_content - _visible) * _percent);
    if (_axis == ScrollAxes::YAxis)
        c->Node().SetLocalY(offset);
    else
        c->Node().SetLocalX(-offset);
}

void ScrollArea::EndPress() {
    _pressed = false;
    _swiping = false;
}

float ScrollArea::MeasureContentLength() const {
    SceneObject* c = _container.Get();
    bool any = false;
    float lo = 0, hi = 0;  // the origin always counts
    if (c) {
        for (auto* d : c->GetComponentsInChildren<DrawComponent>()) {
            const Rect r = d->LocalRect();
            if (r.width == 0 && r.height == 0) continue;
            const Affine2 p = Affine2::Of(d->Node());
            for (const Vec2 corner : {r.Min(), r.Max(), Vec2(r.xMin(), r.yMax()), Vec2(r.xMax(), r.yMin())}) {
                // Measured in the container's own space, so the current scroll position does not
                // affect the length. All four corners are tested because in a rotated drawing any
                // of them can be the outermost.
                const Vec3 local = c->Node().InverseTransformPoint(p(corner));
                const float v = _axis == ScrollAxes::YAxis ? local.y : local.x;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                any = true;
            }
        }
    }
    if (!any) {
        Log::Warning("Unable to measure content length");
        return _visible * 0.9f;
    }
    return hi - lo;
}

void ScrollArea::SetContentContainer(SceneObject* container) {
    _container = container;
    Place();
}

void ScrollArea::Unsubscribe() {
    if (auto* l = _bgLayout.Get()) l->OnReshape.Unsubscribe(_reshapeToken);
    if (auto* l = _contentLayout.Get()) l->OnContentChange.Unsubscribe(_contentToken);
    _reshapeToken = _contentToken = 0;
}

void ScrollArea::SetBackgroundItem(TouchItem* item) {
    // A press is measured through the old item's camera, so it cannot continue with the new one.
    EndPress();
    _background = item;
}

void ScrollArea::SetBackgroundLayoutItem(LayoutBox* layout) {
    const bool live = IsActiveAndEnabled();
    // Unsubscribe must run while _bgLayout still refers to the old box, since it removes the
    // handler through it. It drops both subscriptions, and OnEnable makes both again. On an
    // inactive component only the reference changes.
    if (live) Unsubscribe();
    _bgLayout = layout;
    if (live) OnEnable();
}

void ScrollArea::SetContentLayoutContainer(LayoutBox* layout) {
    const bool live = IsActiveAndEnabled();
    if (live) Unsubscribe();
    _contentLayout = layout;
    if (live) OnEnable();
}

void ScrollArea::OnEnable() {
    // A reshape reports a change, not a size, so it is added: on the y axis a visible length of
    // 800 becomes 900 when the box grows 100 taller, and any margin between the two stays.
    if (auto* l = _bgLayout.Get())
        _reshapeToken = l->OnReshape.Subscribe(
            [this](float dw, float dh) { SetVisibleAreaLength(_visible + (_axis == ScrollAxes::XAxis ? dw : dh)); });
    if (auto* l = _contentLayout.Get())
        _contentToken = l->OnContentChange.Subscribe(
            [this](float w, float h) { SetContentLength(_axis == ScrollAxes::XAxis ? w : h); });
}

void ScrollArea::OnDisable() {
    Unsubscribe();
    EndPress();
}

float ScrollArea::PointerAlongAxis() const {
    const ViewCamera* camera = _background ? &_background->Camera() : nullptr;
    const Vec3 world = TouchSystem::PointerWorldPosition(camera, Node().Position().z);
    // Uses this node's space, not the container's, which moves during the drag and would shift the
    // reading.
    const Vec3 local = Node().InverseTransformPoint(world);
    return _axis == ScrollAxes::YAxis ? local.y : local.x;
}

void ScrollArea::ScrollWheel(float notches) {
    if (notches == 0) return;
    const float step = _hasBar ? kScrollBarWheelStep : kWheelStepWithoutBar;
    // Wheel up (away from the user) goes toward the start.
    SetValue(_percent - step * notches);
}

bool ScrollArea::BackgroundHeld() const {
    TouchItem* bg = _background.Get();
    if (!bg) return false;
    // A press on the background or on any item inside it (list buttons) can become a drag.
    for (TouchItem* item : TouchSystem::PressedItems())
        if (item == bg || item->Object().IsChildOf(bg->Object())) return true;
    return false;
}

void ScrollArea::Update() {
    if (allowScrollWheel && _background && _background->IsHovered()) ScrollWheel(Input::Current().MouseScrollDelta().y);
    if (!_pressed) {
        // These conditions are checked only to start a press. The first frame just records the
        // pointer and the offset; movement counts from the next one.
        if (!allowSwipeScrolling || _content <= _visible || !BackgroundHeld()) return;
        _pressed = true;
        _swiping = false;
        _pressPoint = PointerAlongAxis();
        _startOffset = (_content - _visible) * _percent;
        return;
    }
    // The drag lasts while the finger (or left button) stays down, even after the items under it let go.
    if (Input::Current().TouchCount() == 0) {
        EndPress();
        return;
    }
    const float range = _content - _visible;
    const float moved = PointerAlongAxis() - _pressPoint;
    // Dragging up reveals what lies below (YAxis); dragging left reveals what lies to the right (XAxis).
    const float d = _axis == ScrollAxes::YAxis ? moved : -moved;
    if (!_swiping) {
        // The threshold delays scrolling but is not subtracted: with 20, a travel of 25 moves the
        // content by the full 25.
        if (std::fabs(d) <= swipeThreshold) return;
        _swiping = true;
        if (_background) TouchSystem::ReleaseAllUnder(_background->Object());
    }
    // The lengths can change during a press, so the range may have dropped to zero or below.
    if (range <= std::numeric_limits<float>::epsilon()) return;
    const float offset = std::clamp(_startOffset + d, 0.0f, range);
    // A range of 600, a start offset of 300 and a drag of 60 give 360 / 600 = 0.6. SetValue is not
    // used, since it would end the drag.
    const float percent = offset / range;
    if (percent != _percent) {
        _percent = percent;
        Place();
        OnScroll.Raise(this);
    }
}

void ScrollArea::Configure(const Json& d) {
    _content = ReadField<float>(d, "contentLength", _content);
    _visible = ReadField<float>(d, "visibleAreaLength", _visible);
    const std::string axis = ReadField<std::string>(d, "axis", "");
    if (axis == "x") _axis = ScrollAxes::XAxis;
    if (axis == "y") _axis = ScrollAxes::YAxis;
    _hasBar = ReadField<bool>(d, "hasScrollBar", _hasBar);
    allowSwipeScrolling = ReadField<bool>(d, "allowSwipeScrolling", allowSwipeScrolling);
    allowScrollWheel = ReadField<bool>(d, "allowScrollWheel", allowScrollWheel);
    swipeThreshold = ReadField<float>(d, "swipeThreshold", swipeThreshold);
    // Clamped here because this bypasses SetValue; nothing moves until Place runs, such as when
    // Awake sets the container.
    _percent = std::clamp(ReadField<float>(d, "value", _percent), 0.0f, 1.0f);
    _containerPath = ReadField<std::string>(d, "contentContainer", _containerPath);
    _backgroundPath = ReadField<std::string>(d, "backgroundItem", _backgroundPath);
}

void ScrollArea::Awake() {
    auto at = [this](const std::string& path) -> SceneObject* {
        if (path.empty()) return nullptr;
        return path == "." ? &Object() : Object().FindChild(path);
    };
    if (!_container)
        if (SceneObject* container = at(_containerPath)) SetContentContainer(container);
    if (!_background)
        if (SceneObject* bg = at(_backgroundPath)) SetBackgroundItem(bg->GetComponent<TouchItem>());
}

}  // namespace Platform
