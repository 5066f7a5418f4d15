/*
 * Moves a row of pages by finger, wheel or call, keeping an offset along the chosen axis and its
 * share of the scrollable range in percent. A press records the starting point, input updates
 * either follow the finger or ease toward targetDestValue, and a release only picks that target.
 * SetPage joins the same path by setting a target and the in-progress flag, while SetValue and the
 * length setters place the content at once. Subscriptions last from OnEnable to OnDisable, which
 * also drops a running drag or glide.
 */
#include "game/shell/menu/VeskUIPageScrollableArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"

namespace Mirelock::UI {

using Platform::Vec3;

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
}  // namespace

void VeskUIPageScrollableArea::Configure(const Platform::Json& d) {
    contentLength = ReadNumber(d, "contentLength", contentLength);
    visibleAreaLength = ReadNumber(d, "visibleAreaLength", visibleAreaLength);
    _paths[0] = ReadText(d, "contentContainer");
    _paths[1] = ReadText(d, "backgroundUIItem", ".");
    const std::string axis = ReadText(d, "scrollAxes");
    if (!axis.empty())
        scrollAxes = axis == "XAxis" || axis == "x" ? Platform::ScrollAxes::XAxis : Platform::ScrollAxes::YAxis;
    allowSwipeScrolling = ReadFlag(d, "allowSwipeScrolling", allowSwipeScrolling);
    allowScrollWheel = ReadFlag(d, "allowScrollWheel", allowScrollWheel);
    lowScrollWhenOutOfScreeModifier = ReadNumber(d, "lowScrollWhenOutOfScreeModifier", lowScrollWhenOutOfScreeModifier);
    SendMessageOnScrollMethodName = ReadText(d, "SendMessageOnScrollMethodName", SendMessageOnScrollMethodName);
}

void VeskUIPageScrollableArea::Awake() {
    if (!contentContainer) contentContainer = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    ResolveRef(backgroundUIItem, Object(), _paths[1]);
}

void VeskUIPageScrollableArea::OnEnable() {
    Platform::Ref<VeskUIPageScrollableArea> self(this);
    if (Platform::TouchItem* bg = backgroundUIItem.Get()) {
        _pressToken = bg->OnPress.Subscribe([self] {
            if (auto* me = self.Get()) me->OnBackgroundPress();
        });
        _releaseToken = bg->OnRelease.Subscribe([self] {
            if (auto* me = self.Get()) me->OnBackgroundRelease();
        });
        _hoverToken = bg->OnHover.Subscribe([self](bool over) {
            if (auto* me = self.Get()) me->isBackgroundButtonOver = over;
        });
        // Remembers the item actually subscribed to, so OnDisable takes the handlers off that one
        // even if backgroundUIItem has been reassigned.
        _subscribed = backgroundUIItem;
    }
    _inputToken = Platform::TouchSystem::InputUpdateEvent.Subscribe([self] {
        if (auto* me = self.Get()) me->OnInputUpdate();
    });
    // The layout setters subscribe only while the component is enabled, so layouts stored earlier
    // or dropped by OnDisable are hooked up here.
    SetBackgroundLayoutItem(_bgLayout.Get());
    SetContentLayoutContainer(_contentLayout.Get());
}

void VeskUIPageScrollableArea::OnDisable() {
    if (Platform::TouchItem* bg = _subscribed.Get()) {
        bg->OnPress.Unsubscribe(_pressToken);
        bg->OnRelease.Unsubscribe(_releaseToken);
        bg->OnHover.Unsubscribe(_hoverToken);
    }
    _subscribed.Reset();
    Platform::TouchSystem::InputUpdateEvent.Unsubscribe(_inputToken);
    _pressToken = _releaseToken = _hoverToken = _inputToken = 0;
    if (auto* layout = _bgLayout.Get()) layout->OnReshape.Unsubscribe(_reshapeToken);
    if (auto* layout = _contentLayout.Get()) layout->OnContentChange.Unsubscribe(_contentChangeToken);
    _reshapeToken = _contentChangeToken = 0;
    // A glide cut off here leaves the content where it stood, and nothing moves it on until the
    // in-progress flag is set again.
    EndPressAndSwipe();
    // No hover-out can arrive after the unsubscribe, and a stale flag would let the wheel scroll
    // after the next enable.
    isBackgroundButtonOver = false;
    swipeCurrVelocity = 0;
}

// ---------------------------------------------------------------- geometry

int VeskUIPageScrollableArea::PageWidth() {
    const Platform::Input& in = Platform::Input::Current();
    const int width = in.ScreenWidth();
    if (width <= 1080) return kNarrowPageWidth;
    // Integer division drops the fraction. A 1536 x 2048 screen gives 1536 x 1920 / 2048 = 1440,
    // used as it is; 1440 x 2560 gives 1080, which is not above 1080, so the narrow width applies.
    const int w = width * 1920 / in.ScreenHeight();
    return w > 1080 ? w : kNarrowPageWidth;
}

float VeskUIPageScrollableArea::AlongAxis(const Vec3& v) const {
    return scrollAxes == Platform::ScrollAxes::XAxis ? v.x : v.y;
}

// A growing offset lowers the container's local x but raises its local y, hence the two signs,
// which PlaceContent mirrors. Without a container the offset reads 0.
float VeskUIPageScrollableArea::Offset() const {
    const Platform::SceneObject* content = contentContainer.Get();
    if (!content) return 0.0f;
    const Vec3& p = content->Node().LocalPosition();
    return scrollAxes == Platform::ScrollAxes::XAxis ? -p.x : p.y;
}

void VeskUIPageScrollableArea::PlaceContent(float offset) {
    Platform::SceneObject* content = contentContainer.Get();
    if (!content) return;
    if (scrollAxes == Platform::ScrollAxes::XAxis)
        content->Node().SetLocalX(-offset);
    else
        content->Node().SetLocalY(offset);
}

// Adding half a width before truncating rounds to the nearest page: at width 1404 an offset of 700
// gives 1402 / 1404, page 0, and 710 gives 1412 / 1404, page 1. The result is not capped at
// totalPages.
int VeskUIPageScrollableArea::CurrentPage() const {
    const float width = static_cast<float>(PageWidth());
    return static_cast<int>((width * 0.5f + Offset()) / width);
}

Vec3 VeskUIPageScrollableArea::PointerLocal() const {
    const Platform::TouchItem* bg = backgroundUIItem.Get();
    const Platform::ViewCamera& camera = bg ? bg->Camera() : Platform::ViewCamera::Main();
    const float depth = bg ? bg->Node().Position().z : Node().Position().z;
    return Node().InverseTransformPoint(Platform::TouchSystem::PointerWorldPosition(&camera, depth));
}

// Without a helper there is no direction lock, so the drag is let through, whereas
// IsConfirmedScrollDirection answers false in that case.
bool VeskUIPageScrollableArea::HorizontalLocked() const {
    const VeskUIPageHelper* h = helper.Get();
    return !h || h->MovementDirection() == VeskUIPageHelper::Direction::Horizontal;
}

bool VeskUIPageScrollableArea::IsConfirmedScrollDirection() const {
    const VeskUIPageHelper* h = helper.Get();
    return h && h->MovementDirection() == VeskUIPageHelper::Direction::Horizontal;
}

Platform::SceneObject* VeskUIPageScrollableArea::SendMessageTarget() const {
    const Platform::TouchItem* bg = backgroundUIItem.Get();
    return bg ? bg->MessageTarget() : nullptr;
}

// ---------------------------------------------------------------- pressing, dragging, releasing

void VeskUIPageScrollableArea::OnBackgroundPress() {
    if (!allowSwipeScrolling || contentLength <= visibleAreaLength) return;
    const Vec3 p = PointerLocal();
    swipeScrollingPressDownStartLocalPos = p;
    swipePrevScrollingContentPressLocalPos = p;
    // Starts from the content's real position, so a press during a glide takes hold where the row
    // is now. The in-progress flag is still set then, and the drag need not pass the threshold
    // again.
    swipeScrollingContentStartOffset = Offset();
    swipeScrollingContentDestOffset = swipeScrollingContentStartOffset;
    isBackgroundButtonDown = true;
    swipeCurrVelocity = 0;
}

void VeskUIPageScrollableArea::OnInputUpdate() {
    // Along x a finger moving left raises the offset, so the difference changes sign: from 500 to
    // 370 is -1 x (370 - 500) = 130.
    const float sign = scrollAxes == Platform::ScrollAxes::XAxis ? -1.0f : 1.0f;
    if (isBackgroundButtonDown && HorizontalLocked()) {
        const Vec3 p = PointerLocal();
        const float d = sign * (AlongAxis(p) - AlongAxis(swipeScrollingPressDownStartLocalPos));
        // The previous point stays at the press until the swipe starts, so up to then this is the
        // whole drag; afterwards it is the movement since the last update.
        swipeCurrVelocity = sign * (AlongAxis(p) - AlongAxis(swipePrevScrollingContentPressLocalPos));
        if (!isSwipeScrollingInProgress && std::fabs(d) > SWIPE_SCROLLING_FIRST_SCROLL_THRESHOLD) {
            if (!isHorizontalAllowed) return;
            isSwipeScrollingInProgress = true;
            // From here the drag is a page drag: the button under the finger lets go without a click.
            if (const Platform::TouchItem* bg = backgroundUIItem.Get())
                Platform::TouchSystem::ReleaseAllUnder(bg->Object());
        }
        if (isSwipeScrollingInProgress) {
            // Counted from the press point rather than summed up, so the softening below does not
            // accumulate. A start of 1404 and a d of 130 ask for 1534.
            swipeScrollingContentDestOffset = swipeScrollingContentStartOffset + d;
            swipePrevScrollingContentPressLocalPos = p;
        }
    }
    if (!isSwipeScrollingInProgress) return;

    const float L = contentLength - visibleAreaLength;
    float a = swipeScrollingContentDestOffset;
    if (isBackgroundButtonDown && HorizontalLocked()) {
        // Beyond an end the excess is cut slightly, then divided by the modifier. With a visible
        // length of 1404 and a modifier of 4, an offset of -100 becomes about -99.96, then about
        // -25; an excess of 100 at the far end shrinks likewise.
        if (a < 0) {
            a = std::min(0.0f, a + a / visibleAreaLength * -0.5f);
        } else if (a > L) {
            a = std::max(L, a - (a - L) / visibleAreaLength * 0.5f);
        }
        if (L > kEpsilon) {
            if (a < 0)
                a = a / lowScrollWhenOutOfScreeModifier;
            else if (a > L)
                a = L + (a - L) / lowScrollWhenOutOfScreeModifier;
        }
    } else {
        // With the finger up, or the drag not locked to horizontal, time drives the offset. From
        // outside the range it first returns to the nearer end, and later updates glide on to
        // targetDestValue.
        const float dt = Platform::FrameClock::DeltaTime();
        const float floor = visibleAreaLength * kVelocityFloor;
        if (a < 0 || a > L) {
            const float bound = a < 0 ? 0.0f : L;
            a = Platform::SmoothDamp(a, bound, snapBackVelocity, kOutOfRangeSmoothTime, kNoSpeedLimit, dt);
            // Smoothing only approaches its goal, so below the floor speed the offset is set
            // exactly. With a visible length of 1404 the floor is 1.404 units per second.
            if (std::fabs(snapBackVelocity) < floor) {
                a = bound;
                snapBackVelocity = 0;
            }
            swipeCurrVelocity = 0;
        } else if (Platform::Approximately(a, targetDestValue)) {
            // The glide ends one update after landing: the snap below puts the offset on the
            // target, and the next pass finds it there.
            snapBackVelocity = 0;
            isSwipeScrollingInProgress = false;
        } else {
            a = Platform::SmoothDamp(a, targetDestValue, snapBackVelocity, kPageSmoothTime, kNoSpeedLimit, dt);
            if (std::fabs(snapBackVelocity) < floor) {
                a = targetDestValue;
                snapBackVelocity = 0;
            }
        }
    }
    swipeScrollingContentDestOffset = a;
    const float newPercent = L > kEpsilon ? a / L : 0.0f;
    // An unchanged position raises nothing. Otherwise percent and the content are both updated
    // before the event, so handlers can read the new position from either.
    if (newPercent != percent) {
        percent = newPercent;
        PlaceContent(a);
        RaiseScroll();
    }
}

void VeskUIPageScrollableArea::OnBackgroundRelease() {
    if (allowSwipeScrolling) isBackgroundButtonDown = false;
    // A drag that never became a page drag (a tap, or a short slide on a button) decides no page.
    if (!isSwipeScrollingInProgress) return;
    // At width 1404, resting on page 1 (1404), an offset of 1464 and a last movement of 8 give 60
    // + 8 x 15 = 180, above 150, so the target becomes 2808 if there is a page 2. The row itself
    // moves in later input updates, because the in-progress flag stays set.
    const float width = static_cast<float>(PageWidth());
    const float a = Offset() - targetDestValue + swipeCurrVelocity * kFlickFactor;
    int page = static_cast<int>(targetDestValue / width);
    if (a < -kPageTurnDistance && page > 0)
        --page;
    else if (a > kPageTurnDistance && page < totalPages - 1)
        ++page;
    targetDestValue = static_cast<float>(page) * width;
}

void VeskUIPageScrollableArea::EndPressAndSwipe() {
    isBackgroundButtonDown = false;
    isSwipeScrollingInProgress = false;
}

void VeskUIPageScrollableArea::RaiseScroll() {
    OnScroll.Raise(this);
    if (SendMessageOnScrollMethodName.empty()) return;
    if (Platform::SceneObject* target = SendMessageTarget())
        target->SendMessage(SendMessageOnScrollMethodName, std::any(this), true);
}

// ---------------------------------------------------------------- pages and position

void VeskUIPageScrollableArea::SetPage(int n) {
    // n is not clamped here, so it must already lie within 0 to totalPages - 1.
    if (n == CurrentPage()) {
        Platform::Log::Info("the same page!");
        return;
    }
    swipeCurrVelocity = 0;
    targetDestValue = static_cast<float>(n * PageWidth());
    isSwipeScrollingInProgress = true;
}

void VeskUIPageScrollableArea::SetPageWithoutScroll(int n) {
    if (n == CurrentPage()) {
        Platform::Log::Info("the same page!");
    } else {
        swipeCurrVelocity = 0;
        targetDestValue = static_cast<float>(n * PageWidth());
        // Keeps the smoothing's starting point level with the content: a glide still running finds
        // itself at the target and ends, and a later SetPage starts from here.
        swipeScrollingContentDestOffset = targetDestValue;
        const float L = contentLength - visibleAreaLength;
        percent = L > kEpsilon ? targetDestValue / L : 0.0f;
        PlaceContent(targetDestValue);
    }
    OnScroll.Raise(this);
}

void VeskUIPageScrollableArea::SetValue(float value) {
    value = Platform::Clamp01(value);
    if (value != percent) {
        percent = value;
        OnScroll.Raise(this);
        EndPressAndSwipe();
        if (!SendMessageOnScrollMethodName.empty())
            if (Platform::SceneObject* target = SendMessageTarget())
                target->SendMessage(SendMessageOnScrollMethodName, std::any(this), true);
    }
    PlaceContent(std::max(0.0f, (contentLength - visibleAreaLength) * percent));
}

void VeskUIPageScrollableArea::SetScrollPercentWithoutEvent(float value) {
    percent = Platform::Clamp01(value);
    PlaceContent(std::max(0.0f, (contentLength - visibleAreaLength) * percent));
}

void VeskUIPageScrollableArea::SetContentLength(float length) {
    ChangeLengths(length, visibleAreaLength);
}

void VeskUIPageScrollableArea::SetVisibleAreaLength(float length) {
    ChangeLengths(contentLength, length);
}

// Turns percent into an offset with the old range and back with the new one. At 0.5 with lengths
// 2808 and 1404 the offset is 702; a content length of 4212 gives 702 / 2808 = 0.25, the same
// place. The lengths are stored before SetValue because it places the content with them.
void VeskUIPageScrollableArea::ChangeLengths(float content, float visible) {
    const float oldRange = contentLength - visibleAreaLength;
    const float newRange = content - visible;
    const float newPercent = newRange == 0 ? 0.0f : oldRange * Platform::Clamp01(percent) / newRange;
    contentLength = content;
    visibleAreaLength = visible;
    SetValue(newPercent);
}

// The layout is kept even while disabled, so that OnEnable can subscribe to it. The old one is
// unsubscribed first, or both would go on changing the visible length.
void VeskUIPageScrollableArea::SetBackgroundLayoutItem(Platform::LayoutBox* layout) {
    if (auto* old = _bgLayout.Get()) old->OnReshape.Unsubscribe(_reshapeToken);
    _reshapeToken = 0;
    _bgLayout = Platform::Ref<Platform::LayoutBox>(layout);
    if (!layout || !IsActiveAndEnabled()) return;
    Platform::Ref<VeskUIPageScrollableArea> self(this);
    _reshapeToken = layout->OnReshape.Subscribe([self](float dw, float dh) {
        if (auto* me = self.Get())
            me->SetVisibleAreaLength(me->visibleAreaLength + (me->scrollAxes == Platform::ScrollAxes::XAxis ? dw : dh));
    });
}

void VeskUIPageScrollableArea::SetContentLayoutContainer(Platform::LayoutBox* layout) {
    if (auto* old = _contentLayout.Get()) old->OnContentChange.Unsubscribe(_contentChangeToken);
    _contentChangeToken = 0;
    _contentLayout = Platform::Ref<Platform::LayoutBox>(layout);
    if (!layout || !IsActiveAndEnabled()) return;
    Platform::Ref<VeskUIPageScrollableArea> self(this);
    _contentChangeToken = layout->OnContentChange.Subscribe([self](float w, float h) {
        if (auto* me = self.Get()) me->SetContentLength(me->scrollAxes == Platform::ScrollAxes::XAxis ? w : h);
    });
}

// ---------------------------------------------------------------- wheel and measuring

void VeskUIPageScrollableArea::Update() {
    if (!allowScrollWheel || !isBackgroundButtonOver) return;
    const float notches = Platform::Input::Current().MouseScrollDelta().y;
    if (notches != 0) ScrollWheel(notches);
}

// A positive notch lowers percent: without a scroll bar 0.5 becomes 0.4, and SetValue stops at 0
// and 1.
void VeskUIPageScrollableArea::ScrollWheel(float notches) {
    const float step =
        hasScrollBar ? Platform::ScrollArea::kScrollBarWheelStep : WITHOUT_SCROLLBAR_FIXED_SCROLL_WHEEL_PERCENT;
    SetValue(percent - notches * step);
}

// lo and hi start at 0, so the container's origin counts: drawings from 200 to 900 measure 900,
// not 700.
float VeskUIPageScrollableArea::MeasureContentLength() const {
    const Platform::SceneObject* content = contentContainer.Get();
    float lo = 0, hi = 0;
    bool found = false;
    if (content) {
        for (const auto* drawing : content->GetComponentsInChildren<Platform::DrawComponent>(false)) {
            const Platform::BoundsBox box = drawing->Bounds();
            const Vec3 e = box.Extents();
            // The three low bits pick the sign on x, y and z. All eight corners are tried because
            // a container turned against the world axes can have its extreme at a different one.
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 world =
                    box.center + Vec3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z);
                const float along = AlongAxis(content->Node().InverseTransformPoint(world));
                lo = std::min(lo, along);
                hi = std::max(hi, along);
                found = true;
            }
        }
    }
    if (!found) {
        Platform::Log::Warning("Unable to measure content length");
        return visibleAreaLength * 0.9f;
    }
    return hi - lo;
}

}  // namespace Mirelock::UI
