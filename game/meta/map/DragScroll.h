// The draggable map of the zone page: a finger drag with inertia and a two-finger zoom (DragScroll), the rubber-band
// bounds that push the map back (SmoothBounds) and the glide after release (SmoothScroll). All three sit on the dragged
// object and are owned by it; nothing else calls them.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/input/TouchItem.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class Collider2D;
class ViewCamera;
}  // namespace Platform

namespace Mirelock::UI::Map {

class SmoothBounds;

class DragScroll : public Platform::SceneComponent {
    PLATFORM_TYPE(DragScroll, Platform::SceneComponent, "Mirelock.UI.Map.DragScroll")

public:
    static constexpr float kRestDecay = 0.95f;  // per frame while the finger rests
    static constexpr float kPinchMaxScale = 4.0f;
    static constexpr float kPinchMinScale = 2.0f;

    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<SmoothBounds> smoothBounds;
    Platform::Ref<Platform::SceneObject> map;  // the node the pinch scales
    Platform::ObjectTemplate midMark;          // placed at the pinch centre; none makes a bare marker

    Platform::Event<Platform::Vec3> DownEvent;     // with the start delta
    Platform::Event<Platform::Vec3> ReleaseEvent;  // with the release velocity

    bool IsPressed() const { return _isPressed; }
    /// The pointer in world space (depth 0) through the main camera taken at start.
    Platform::Vec3 MousePos() const;
    /// A screen position through the camera, then into the local space of `root`.
    Platform::Vec3 ScreenToWorld(const Platform::SceneObject& root, Platform::Vec2 screenPosition) const;
    /// Handles a pinch of a pressed drag; true when the drag step must skip this frame.
    bool Zoom();
    const Platform::Vec3& LastDelta() const { return _lastDelta; }
    Platform::SceneObject* Marker() const { return _markInst.Get(); }

    void OnDown();
    void OnRelease();

    // Template fields: "uiItem", "map" (object paths from this object), "midMark" (a template name).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    const Platform::ViewCamera& Cam() const;
    void DestroyMarker();

    const Platform::ViewCamera* _cam = nullptr;
    bool _isPressed = false;
    Platform::Vec3 _startPos, _startMousePos, _startDelta, _lastDelta;
    Platform::Ref<Platform::SceneObject> _markInst;
    int _prevTouches = 0;
    Platform::ScopedSubscription<> _downSub, _releaseSub;
    std::string _uiItemPath, _mapPath;
};

class SmoothScroll;

class SmoothBounds : public Platform::SceneComponent {
    PLATFORM_TYPE(SmoothBounds, Platform::SceneComponent, "Mirelock.UI.Map.SmoothBounds")

public:
    static constexpr float kRubberRange = 50.0f;  // how far past an edge the drag loses all its pull
    static constexpr float kPushSeconds = 0.01f;
    static constexpr float kPushSpeed = 2000.0f;

    Platform::Ref<DragScroll> dragScroll;
    Platform::Ref<SmoothScroll> smoothScroll;

    // The collider's world bounds.
    float LeftBound() const;
    float RightBound() const;
    float UpperBound() const;
    float LowerBound() const;
    // Integer halves of the screen size in pixels, compared with world units as they are.
    static int LeftSideOfScreen();
    static int RightSideOfScreen();
    static int UpperSideOfScreen();
    static int LowerSideOfScreen();

    bool IsLeftSideOut() const { return LeftBound() > LeftSideOfScreen(); }
    bool IsRightSideOut() const { return RightBound() < RightSideOfScreen(); }
    bool IsUpperSideOut() const { return UpperBound() < UpperSideOfScreen(); }
    bool IsLowerSideOut() const { return LowerBound() > LowerSideOfScreen(); }
    bool IsOutOfBounds() const;
    /// How far past the first out side the move would take the map, 0..1 over kRubberRange.
    float GetOutOfBoundsPercent(const Platform::Vec3& newDelta) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::Collider2D> _boxCollider2D;  // on the first child
};

class SmoothScroll : public Platform::SceneComponent {
    PLATFORM_TYPE(SmoothScroll, Platform::SceneComponent, "Mirelock.UI.Map.SmoothScroll")

public:
    static constexpr float kReleaseFactor = 0.5f;

    Platform::Ref<DragScroll> dragScroll;
    Platform::Ref<SmoothBounds> smoothBounds;
    float secondsLeft = 0.0f;
    Platform::Vec3 direction;
    float smoothSeconds = 1.0f;
    float smoothSpeed = 1.0f;

    void Run(const Platform::Vec3& dir, float speed, float seconds);
    /// Ends the glide; logs "STOP".
    void Stop();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnDragDown(const Platform::Vec3& startDelta);
    void OnDragRelease(const Platform::Vec3& velocity);

    Platform::ScopedSubscription<Platform::Vec3> _downSub, _releaseSub;
};

}  // namespace Mirelock::UI::Map
