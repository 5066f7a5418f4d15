// The sprite toolkit's camera: a native resolution and zoom over a ViewCamera, with its screen extents in the
// camera's local units. Anchors and screen-shape fixes read it. A scene component on the camera's object.
#pragma once

#include "platform/math/Rect.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class ViewCamera;

class SpriteCamera : public SceneComponent {
    PLATFORM_TYPE(SpriteCamera, SceneComponent, "Platform.SpriteCamera")

public:
    // The camera it drives; none means the main camera.
    ViewCamera& Camera() const;
    void SetCamera(ViewCamera* camera) { _camera = camera; }

    // The screen the layout was made for, in pixels (1080 x 1920 unless set).
    Vec2 NativeResolution() const { return _native; }
    void SetNativeResolution(Vec2 pixels) { _native = pixels; }
    // 1 shows the native height; 2 shows half of it, twice as large.
    float Zoom() const { return _zoom; }
    // Writes the camera's orthographic size: half the native height over the zoom.
    void SetZoom(float zoom);
    bool IsPerspective() const { return _perspective; }
    void SetPerspective(bool perspective) { _perspective = perspective; }

    // The area the camera shows now, in the camera's local units (centred on it).
    Rect ScreenExtents() const;
    // The native screen's area at the current zoom, in the same units.
    Rect NativeScreenExtents() const;
    // World units per native pixel (1 at zoom 1 when the camera shows the native height).
    float SizeAtDistance1() const;

    // Reads "nativeResolution" [w, h], "zoom", "perspective".
    void Configure(const Json& description) override;

private:
    ViewCamera* _camera = nullptr;
    Vec2 _native{1080, 1920};
    float _zoom = 1;
    bool _perspective = false;
};

}  // namespace Platform
