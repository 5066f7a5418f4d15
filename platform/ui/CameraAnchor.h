// Keeps a node at a screen edge or corner plus a pixel offset (windows sit at the upper centre, (0, -950)).
// With a SpriteCamera on the anchor camera's object the node's local position (under the camera) is set in
// native pixels; otherwise its world position follows the screen point. A scene component.
#pragma once

#include "platform/scene/SceneComponent.h"
#include "platform/ui/SpritePivot.h"

namespace Platform {

class ViewCamera;
class SpriteCamera;

class CameraAnchor : public SceneComponent {
    PLATFORM_TYPE(CameraAnchor, SceneComponent, "Platform.CameraAnchor")

public:
    SpritePivot AnchorPoint() const { return _point; }
    void SetAnchorPoint(SpritePivot point) { _point = point; }
    Vec2 AnchorOffsetPixels() const { return _offset; }
    void SetAnchorOffsetPixels(Vec2 offset) { _offset = offset; }
    bool AnchorToNativeBounds() const { return _native; }
    void SetAnchorToNativeBounds(bool native) { _native = native; }

    // None means the main camera.
    ViewCamera& AnchorCamera() const;
    void SetAnchorCamera(ViewCamera* camera) { _camera = camera; }
    // The sprite camera whose extents are used; none places through the view camera's screen.
    SpriteCamera* AnchorSpriteCamera() const { return _spriteCamera; }
    void SetAnchorSpriteCamera(SpriteCamera* camera) { _spriteCamera = camera; }

    // Places the node now (also done when the object starts and on every late frame).
    void ForceUpdateTransform();

    // Reads "anchor" (pivot name or 0..8), "offset" [x, y], "anchorToNativeBounds".
    void Configure(const Json& description) override;

protected:
    void Start() override { ForceUpdateTransform(); }
    void LateUpdate() override { ForceUpdateTransform(); }

private:
    SpritePivot _point = SpritePivot::UpperLeft;
    Vec2 _offset{0, 0};
    bool _native = false;
    ViewCamera* _camera = nullptr;
    SpriteCamera* _spriteCamera = nullptr;
};

}  // namespace Platform
