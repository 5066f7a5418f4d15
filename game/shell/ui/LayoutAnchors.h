// Small components that keep the menus' interface in place on screens of any shape: a camera anchor for the
// vertical direction only, anchors to a focus hole's side, to a sprite's corner and to another sprite's size, a
// touch shape sized after a sprite, the main camera for a camera anchor, a scroll area's visible length from a
// node, and the background scale for screens narrower than 9:16. Designer-placed on the menu's objects.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/ui/SpritePivot.h"

namespace Platform {
class CameraAnchor;
class ScrollArea;
class SpriteCamera;
class SpriteDrawer;
class TouchItem;
class ViewCamera;
}  // namespace Platform

namespace Mirelock::UI {

class BoxesHandler;

class CameraAnchorOnlyY : public Platform::SceneComponent {
    PLATFORM_TYPE(CameraAnchorOnlyY, Platform::SceneComponent, "Mirelock.UI.CameraAnchorOnlyY")

public:
    int anchor = -1;  // a legacy anchor number, -1 when none
    bool anchorToNativeBounds = false;
    Platform::Vec2 offset{0, 0};  // pixels
    Platform::Ref<Platform::SpriteCamera> legacySpriteCamera;

    /// Reading converts a legacy number once (0..2 and 6..8 swap rows), then it reads the stored pivot.
    Platform::SpritePivot AnchorPoint();
    void SetAnchorPoint(Platform::SpritePivot point) { _anchorPoint = point; }
    Platform::Vec2 AnchorOffsetPixels() const { return offset; }
    void SetAnchorOffsetPixels(Platform::Vec2 value) { offset = value; }
    bool AnchorToNativeBounds() const { return anchorToNativeBounds; }
    void SetAnchorToNativeBounds(bool native) { anchorToNativeBounds = native; }
    /// A legacy sprite camera's view camera takes over first (and the legacy reference is cleared).
    Platform::ViewCamera* AnchorCamera();
    /// Also drops the cached sprite camera.
    void SetAnchorCamera(Platform::ViewCamera* camera);
    /// The sprite camera that drives the anchor camera; looked up again only when that camera changed.
    Platform::SpriteCamera* AnchorSpriteCamera();
    /// Places the node now: on a sprite camera only its local y (to the pivot's y plus the y offset);
    /// otherwise its world position at the pivot's screen point plus the offset. Nothing without a camera.
    void ForceUpdateTransform();

    // Template fields: "anchor" (legacy number), "anchorPoint" (pivot name or 0..8), "anchorToNativeBounds",
    // "offset" [x, y], "mainCamera" (true: the main camera is the anchor camera).
    void Configure(const Platform::Json& description) override;

protected:
    void Start() override { ForceUpdateTransform(); }
    void LateUpdate() override { ForceUpdateTransform(); }

private:
    Platform::SpritePivot _anchorPoint = Platform::SpritePivot::UpperLeft;
    Platform::ViewCamera* _camera = nullptr;
    Platform::ViewCamera* _cachedCamera = nullptr;
    Platform::Ref<Platform::SpriteCamera> _cachedSpriteCamera;
};

class SideAnchor : public Platform::SceneComponent {
    PLATFORM_TYPE(SideAnchor, Platform::SceneComponent, "Mirelock.UI.SideAnchor")

public:
    enum class Direction : int { left = 0, right = 1, top = 2, bottom = 3 };

    Direction direction = Direction::left;
    Platform::Ref<BoxesHandler> boxesHandler;
    float margin = 0;  // not read

    /// To the hole's lower-left corner (left, bottom) or upper-right one (right, top), local z 0; another
    /// direction throws std::out_of_range("direction").
    void Place();

    // Template fields: "direction" (name or number), "boxesHandler" (path from this object), "margin".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Place every frame; a bad direction is logged each frame.
    void Update() override;

private:
    std::string _path;
};

class TopRightSpriteAnchor : public Platform::SceneComponent {
    PLATFORM_TYPE(TopRightSpriteAnchor, Platform::SceneComponent, "Mirelock.UI.TopRightSpriteAnchor")

public:
    Platform::Ref<Platform::SpriteDrawer> anchor;
    Platform::Vec3 offset{0, 0, 0};

    // Template fields: "anchor" (path from this object), "offset" [x, y, z].
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The node goes to the anchor's upper-right corner plus the offset; its z moves by the offset's z.
    void LateUpdate() override;

private:
    std::string _path;
};

class SlicedSpriteAnchor : public Platform::SceneComponent {
    PLATFORM_TYPE(SlicedSpriteAnchor, Platform::SceneComponent, "Mirelock.UI.SlicedSpriteAnchor")

public:
    Platform::Ref<Platform::SpriteDrawer> spriteRenderer;
    Platform::Ref<Platform::SpriteDrawer> anchor;
    float margin = 0;

    // Template fields: "spriteRenderer", "anchor" (paths from this object), "margin".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The drawer's size becomes the anchor's plus the margin, in both directions.
    void Start() override;

private:
    std::string _paths[2];
};

class Box2DColliderSizeSpriteAnchor : public Platform::SceneComponent {
    PLATFORM_TYPE(Box2DColliderSizeSpriteAnchor, Platform::SceneComponent, "Mirelock.UI.Box2DColliderSizeSpriteAnchor")

public:
    Platform::Ref<Platform::TouchItem> boxCollider2D;  // its box shape
    Platform::Ref<Platform::SpriteDrawer> anchor;

    // Template fields: "boxCollider2D", "anchor" (paths from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The shape's size follows the anchor's drawn size times its local scale (nothing without both).
    void LateUpdate() override;

private:
    std::string _paths[2];
};

class BottomNativeAnchor : public Platform::SceneComponent {
    PLATFORM_TYPE(BottomNativeAnchor, Platform::SceneComponent, "Mirelock.UI.BottomNativeAnchor")

public:
    Platform::Ref<Platform::CameraAnchor> cameraAnchor;

protected:
    /// The camera anchor on this object takes the main camera.
    void Awake() override;
};

class ScrollableVisibleAreaAdjust : public Platform::SceneComponent {
    PLATFORM_TYPE(ScrollableVisibleAreaAdjust, Platform::SceneComponent, "Mirelock.UI.ScrollableVisibleAreaAdjust")

public:
    Platform::Ref<Platform::ScrollArea> scrollableArea;
    Platform::Ref<Platform::SceneObject> bottom;

    // Template fields: "scrollableArea", "bottom" (paths from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The visible length becomes the area's world y minus the bottom node's local y.
    void Start() override;

private:
    std::string _paths[2];
};

class BackgroundScaleOptimizer : public Platform::SceneComponent {
    PLATFORM_TYPE(BackgroundScaleOptimizer, Platform::SceneComponent, "Mirelock.UI.BackgroundScaleOptimizer")

public:
    /// 0.5625 over the screen's width/height: above 1 on screens narrower than 9:16.
    static float ScaleFactor();

protected:
    /// On such screens the node's scale is multiplied by that factor.
    void Start() override;
};

}  // namespace Mirelock::UI
