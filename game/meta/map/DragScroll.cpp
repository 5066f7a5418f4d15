/*
 * Moves a map by finger with three components on one object that find each other in Awake.
 * DragScroll turns the pointer into movement or a two-finger zoom and raises events on press and
 * release. SmoothScroll listens to them: a press stops its glide, a release starts one from the
 * last drag step. SmoothBounds compares the first child's box with the screen, damps the drag
 * beyond the edge and, once the finger is up, rewrites SmoothScroll's fields to push the map back.
 */
#include "game/meta/map/DragScroll.h"

#include <cmath>

#include "game/shell/GameNodeFields.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Map {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// Exact comparison: a movement of any size, however small, counts as movement.
bool IsZero(const Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

void MoveBy(Platform::SceneNode& node, const Vec3& delta) {
    node.SetPosition(node.Position() + delta);
}

}  // namespace

// --- DragScroll -----------------------------------------------------------------------------------------------------

void DragScroll::Configure(const Platform::Json& d) {
    _uiItemPath = ReadText(d, "uiItem");
    _mapPath = ReadText(d, "map");
    App::Node::NodeFields::ReadTemplate(d, "midMark", midMark);
}

void DragScroll::Awake() {
    ResolveRef(uiItem, Object(), _uiItemPath);
    if (!map) map = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _mapPath));
    if (!smoothBounds) smoothBounds = Platform::Ref<SmoothBounds>(Object().GetComponent<SmoothBounds>());
}

void DragScroll::Start() {
    _cam = &Platform::ViewCamera::Main();
}

// Needs uiItem, which Awake resolves; without one the component never hears a press.
void DragScroll::OnEnable() {
    Platform::TouchItem* item = uiItem.Get();
    if (!item) return;
    _downSub = Platform::ScopedSubscription<>(item->OnPress, [this] { OnDown(); });
    _releaseSub = Platform::ScopedSubscription<>(item->OnRelease, [this] { OnRelease(); });
}

void DragScroll::OnDisable() {
    _downSub.Reset();
    _releaseSub.Reset();
}

// Falls back to the main camera for calls that come before Start has stored it.
const Platform::ViewCamera& DragScroll::Cam() const {
    return _cam ? *_cam : Platform::ViewCamera::Main();
}

Vec3 DragScroll::MousePos() const {
    return Cam().ScreenToWorld(Platform::TouchSystem::PointerScreenPosition(), 0.0f);
}

Vec3 DragScroll::ScreenToWorld(const Platform::SceneObject& root, Vec2 screenPosition) const {
    return root.Node().InverseTransformPoint(Cam().ScreenToWorld(screenPosition, 0.0f));
}

void DragScroll::OnDown() {
    _isPressed = true;
    _startMousePos = MousePos();
    _startPos = Node().Position();
    // The offset from finger to map is kept for the whole drag, so the map does not jump to the
    // finger. With the map at x 100 and the finger at 30 it is 70; a finger at 50 then asks for
    // 120, a step of 20.
    _startDelta = _startPos - _startMousePos;
    _lastDelta = Vec3{};
    DownEvent.Raise(_startDelta);
}

void DragScroll::OnRelease() {
    _isPressed = false;
    // The last step goes out as the release velocity, in world units per frame.
    ReleaseEvent.Raise(_lastDelta);
    DestroyMarker();
}

void DragScroll::DestroyMarker() {
    if (Platform::SceneObject* mark = _markInst.Get()) Platform::Engine::Instance().Destroy(mark);
    _markInst = nullptr;
}

// Returns true when the frame belongs to a pinch, even if nothing was scaled, so that Update does
// not drag as well.
bool DragScroll::Zoom() {
    const Platform::Input& input = Platform::Input::Current();
    if (input.TouchCount() < 2) {
        DestroyMarker();
        return false;
    }
    const Platform::Touch a = input.GetTouch(0);
    const Platform::Touch b = input.GetTouch(1);
    Platform::SceneObject* scaled = map.Get();
    // The marker is made once per pinch, at the midpoint of the fingers, as a child of the map. It
    // then shows where that point of the map ends up after each scaling.
    if (!_markInst && scaled) {
        Platform::Engine& engine = Platform::Engine::Instance();
        Platform::SceneObject* mark =
            midMark ? engine.Instantiate(midMark, scaled) : engine.CreateObject("midMark", scaled);
        mark->Node().SetLocalPosition({});
        mark->Node().SetLocalScale(1.0f);
        mark->Node().SetLocalRotationZ(0.0f);
        Vec3 centre = Cam().ScreenToWorld((a.position + b.position) * 0.5f, 0.0f);
        centre.z = 0.0f;
        mark->Node().SetPosition(centre);
        _markInst = Platform::Ref<Platform::SceneObject>(mark);
    }
    // Position minus delta is where each finger was a frame ago. Distances of 100 before and 120
    // now give a ratio of 1.2.
    const float before = Platform::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Platform::Distance(a.position, b.position);
    // Two fingers that started on one pixel give no ratio; the frame still belongs to the pinch.
    if (!scaled || before <= 0.0f) return true;
    const float ratio = now / before;
    Platform::SceneNode& mapNode = scaled->Node();
    const float newScaleX = mapNode.LocalScale().x * ratio;
    // A step that would reach a limit is dropped whole, not cut to fit, so the scale stays
    // strictly between the two.
    if (newScaleX >= kPinchMaxScale || newScaleX <= kPinchMinScale) return true;
    Platform::SceneObject* mark = _markInst.Get();
    const Vec3 markBefore = mark ? mark->Node().Position() : Vec3{};
    mapNode.SetLocalScale(mapNode.LocalScale() * ratio);
    const Vec3 markAfter = mark ? mark->Node().Position() : Vec3{};
    // Scaling shifts the marker away from the fingers; moving this node by the opposite amount
    // keeps the pinched point in place. A marker pushed from x 50 to 60 moves the node by -10.
    MoveBy(Node(), markBefore - markAfter);
    return true;
}

void DragScroll::Update() {
    const int touches = Platform::Input::Current().TouchCount();
    // The finger left after a pinch carries on the drag from where it is.
    if (_prevTouches > 1 && touches == 1) OnDown();
    _prevTouches = touches;
    // The order matters: Zoom runs only while pressed, and a pinch frame ends here.
    if (!_isPressed || Zoom()) return;

    Vec3 newDelta = _startDelta + MousePos() - Node().Position();
    // While the finger rests the last step is faded, not cleared, so a short stop before the
    // release weakens the glide but a single still frame does not kill it.
    if (!IsZero(newDelta))
        _lastDelta = newDelta;
    else if (!IsZero(_lastDelta))
        _lastDelta = _lastDelta * kRestDecay;

    const SmoothBounds* bounds = smoothBounds.Get();
    if (bounds && bounds->IsOutOfBounds()) {
        _startDelta = _startDelta - newDelta;
        // Beyond the edge at most half of the step is applied, and none at the full range: a step
        // of 10 at 50 percent moves the map by 2.5.
        newDelta = newDelta * Platform::Lerp(0.5f, 0.0f, bounds->GetOutOfBoundsPercent(newDelta));
    }
    MoveBy(Node(), newDelta);
}

// --- SmoothBounds ---------------------------------------------------------------------------------------------------

void SmoothBounds::Awake() {
    if (!dragScroll) dragScroll = Platform::Ref<DragScroll>(Object().GetComponent<DragScroll>());
    if (!smoothScroll) smoothScroll = Platform::Ref<SmoothScroll>(Object().GetComponent<SmoothScroll>());
}

void SmoothBounds::Start() {
    // The bounds come from the first child alone, so the map with its collider has to stay in that
    // place.
    Platform::SceneObject* first = Object().Child(0);
    _boxCollider2D = Platform::Ref<Platform::Collider2D>(first ? first->GetComponent<Platform::Collider2D>() : nullptr);
    if (!_boxCollider2D) Platform::Log::Warning("SmoothBounds: the first child of " + Object().Name() + " has no box");
}

namespace {

struct WorldBox {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Computed anew on each call, so dragging and zooming count at once. Without a box all four edges
// are 0. Rotation does not widen the box.
WorldBox BoxOf(const Platform::Collider2D* box) {
    if (!box) return {};
    const Platform::SceneNode& node = box->Node();
    const Vec3 centre = node.TransformPoint({box->Shape().offset.x, box->Shape().offset.y, 0.0f});
    const Vec3 scale = node.LossyScale();
    // The absolute value keeps the half width positive under a mirrored scale: size 2000 at scale
    // -1.5 gives 1500.
    const float halfW = std::fabs(box->Shape().size.x * scale.x) * 0.5f;
    const float halfH = std::fabs(box->Shape().size.y * scale.y) * 0.5f;
    return {centre.x - halfW, centre.x + halfW, centre.y - halfH, centre.y + halfH};
}

}  // namespace

float SmoothBounds::LeftBound() const {
    return BoxOf(_boxCollider2D.Get()).minX;
}
float SmoothBounds::RightBound() const {
    return BoxOf(_boxCollider2D.Get()).maxX;
}
float SmoothBounds::UpperBound() const {
    return BoxOf(_boxCollider2D.Get()).maxY;
}
float SmoothBounds::LowerBound() const {
    return BoxOf(_boxCollider2D.Get()).minY;
}

// The screen is taken as centred on the world origin with one unit per pixel. The division is
// between integers, so a width of 1081 gives -540 and 540.
int SmoothBounds::LeftSideOfScreen() {
    return -(Platform::Input::Current().ScreenWidth() / 2);
}
int SmoothBounds::RightSideOfScreen() {
    return Platform::Input::Current().ScreenWidth() / 2;
}
int SmoothBounds::UpperSideOfScreen() {
    return Platform::Input::Current().ScreenHeight() / 2;
}
int SmoothBounds::LowerSideOfScreen() {
    return -(Platform::Input::Current().ScreenHeight() / 2);
}

bool SmoothBounds::IsOutOfBounds() const {
    return IsLeftSideOut() || IsRightSideOut() || IsUpperSideOut() || IsLowerSideOut();
}

float SmoothBounds::GetOutOfBoundsPercent(const Vec3& newDelta) const {
    float s = 0.0f;
    // The first side found to be out decides, so in a corner the horizontal overshoot counts and
    // the vertical one is ignored.
    if (IsLeftSideOut())
        s = newDelta.x + LeftBound() - static_cast<float>(LeftSideOfScreen());
    else if (IsRightSideOut())
        s = newDelta.x + static_cast<float>(RightSideOfScreen()) - RightBound();
    else if (IsUpperSideOut())
        s = newDelta.y + static_cast<float>(UpperSideOfScreen()) - UpperBound();
    else if (IsLowerSideOut())
        s = newDelta.y + LowerBound() - static_cast<float>(LowerSideOfScreen());
    else
        return 0.0f;
    return Platform::Clamp01(s / kRubberRange);
}

void SmoothBounds::Update() {
    const DragScroll* drag = dragScroll.Get();
    SmoothScroll* glide = smoothScroll.Get();
    // No push while the finger is down; the drag is only damped then.
    if ((drag && drag->IsPressed()) || !glide) return;
    Vec3 sum;
    // Opposite sides cancel: a map that is out on both left and right gets no horizontal push.
    if (IsLeftSideOut()) sum = sum + Vec3{-1, 0, 0};
    if (IsRightSideOut()) sum = sum + Vec3{1, 0, 0};
    if (IsUpperSideOut()) sum = sum + Vec3{0, 1, 0};
    if (IsLowerSideOut()) sum = sum + Vec3{0, -1, 0};
    // Inside the bounds a glide that is already running is left alone.
    if (IsZero(sum)) return;
    // Set again each frame while a side is out, so the push does not run down before the map is
    // back.
    glide->secondsLeft = kPushSeconds;
    glide->direction = sum * 0.5f;
    glide->smoothSpeed = kPushSpeed;
}

// --- SmoothScroll ---------------------------------------------------------------------------------------------------

void SmoothScroll::Awake() {
    if (!dragScroll) dragScroll = Platform::Ref<DragScroll>(Object().GetComponent<DragScroll>());
    if (!smoothBounds) smoothBounds = Platform::Ref<SmoothBounds>(Object().GetComponent<SmoothBounds>());
}

// Needs dragScroll from Awake; without it no touch starts or stops a glide.
void SmoothScroll::OnEnable() {
    DragScroll* drag = dragScroll.Get();
    if (!drag) return;
    _downSub = Platform::ScopedSubscription<Vec3>(drag->DownEvent, [this](Vec3 d) { OnDragDown(d); });
    _releaseSub = Platform::ScopedSubscription<Vec3>(drag->ReleaseEvent, [this](Vec3 v) { OnDragRelease(v); });
}

void SmoothScroll::OnDisable() {
    _downSub.Reset();
    _releaseSub.Reset();
}

void SmoothScroll::Run(const Vec3& dir, float speed, float seconds) {
    direction = dir;
    smoothSpeed = speed;
    secondsLeft = seconds;
}

void SmoothScroll::Stop() {
    Platform::Log::Info("STOP");
    secondsLeft = 0.0f;
}

void SmoothScroll::OnDragDown(const Vec3&) {
    Stop();
}

void SmoothScroll::OnDragRelease(const Vec3& velocity) {
    const SmoothBounds* bounds = smoothBounds.Get();
    if (bounds && bounds->IsOutOfBounds()) return;  // the push back brings it home instead
    // The velocity is already a step per frame, so the speed stays 1 and only the release factor
    // scales it.
    Run(velocity * kReleaseFactor, 1.0f, 1.0f);
}

void SmoothScroll::Update() {
    if (secondsLeft <= 0.0f) return;
    // The factor falls in a straight line with the time left: with half of smoothSeconds remaining
    // the map moves half a step. It is read before the time is reduced, so the last frame still
    // moves a little.
    const float f = Platform::Lerp(0.0f, 1.0f, secondsLeft / smoothSeconds);
    secondsLeft -= Platform::FrameClock::DeltaTime();
    MoveBy(Node(), direction * (f * smoothSpeed));
}

}  // namespace Mirelock::UI::Map
