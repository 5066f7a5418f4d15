/*
 * Converts between native pixels and camera units. The orthographic size is half the visible
 * height, and the extents are computed from the camera's current size rather than from _zoom, so
 * they also follow a size set on the camera directly.
 */
#include "platform/ui/SpriteCamera.h"

#include <algorithm>

#include "platform/camera/ViewCamera.h"
#include "platform/draw/JsonFields.h"

namespace Platform {

ViewCamera& SpriteCamera::Camera() const {
    return _camera ? *_camera : ViewCamera::Main();
}

void SpriteCamera::SetZoom(float zoom) {
    // The floor keeps the division below finite. Zoom 2 with a native height of 1920 writes 1920 *
    // 0.5 / 2 = 480.
    _zoom = std::max(zoom, 1e-3f);
    Camera().SetOrthographicSize(_native.y * 0.5f / _zoom);
}

Rect SpriteCamera::ScreenExtents() const {
    const ViewCamera& c = Camera();
    const float h = c.OrthographicSize();
    const float w = h * c.Aspect();
    return {-w, -h, 2 * w, 2 * h};
}

Rect SpriteCamera::NativeScreenExtents() const {
    const Vec2 size = _native * SizeAtDistance1();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

float SpriteCamera::SizeAtDistance1() const {
    // A camera size of 480 over a native height of 1920 gives 960 / 1920 = 0.5.
    return _native.y > 0 ? 2.0f * Camera().OrthographicSize() / _native.y : 1.0f;
}

void SpriteCamera::Configure(const Json& d) {
    _native = ReadVec2Field(d, "nativeResolution", _native);
    _perspective = ReadField<bool>(d, "perspective", _perspective);
    _zoom = std::max(ReadField<float>(d, "zoom", _zoom), 1e-3f);
}

}  // namespace Platform
