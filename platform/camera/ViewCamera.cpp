/*
 * Converts between screen pixels and world units for an orthographic view. Both directions measure
 * from the screen centre, which shows the camera's position, and share the scale from
 * UnitsPerPixel, so they undo each other in x and y. Sizes not set explicitly are read from the
 * current input on every call, so a screen resize takes effect at once.
 */
#include "platform/camera/ViewCamera.h"

#include <algorithm>
#include <cstdint>

#include "platform/input/Input.h"

namespace Platform {
namespace {
constexpr float kMinOrthographicSize = 1e-4f;
}

ViewCamera& ViewCamera::Main() {
    // Keyed by the input's serial: a new engine has a new input, and then a default main camera.
    static ViewCamera main;
    static std::uint64_t owner = 0;
    const std::uint64_t current = Input::Current().Serial();
    if (owner != current) {
        // Assigning in place keeps earlier references from Main valid, though their settings
        // return to the defaults.
        main = ViewCamera();
        owner = current;
    }
    return main;
}

void ViewCamera::SetOrthographicSize(float halfHeight) {
    // The floor keeps UnitsPerPixel above zero, since WorldToScreen divides by it.
    _orthographicSize = std::max(halfHeight, kMinOrthographicSize);
}

int ViewCamera::PixelWidth() const {
    return _pixelWidth > 0 ? _pixelWidth : Input::Current().ScreenWidth();
}

int ViewCamera::PixelHeight() const {
    return _pixelHeight > 0 ? _pixelHeight : Input::Current().ScreenHeight();
}

void ViewCamera::SetPixelSize(int width, int height) {
    _pixelWidth = std::max(1, width);
    _pixelHeight = std::max(1, height);
}

float ViewCamera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

float ViewCamera::UnitsPerPixel() const {
    // With the default half height of 960 and 1920 pixels, this is 2 * 960 / 1920 = 1.
    return 2.0f * _orthographicSize / static_cast<float>(PixelHeight());
}

Vec3 ViewCamera::ScreenToWorld(Vec2 pixel, float worldZ) const {
    const float k = UnitsPerPixel();
    const float cx = 0.5f * static_cast<float>(PixelWidth());
    const float cy = 0.5f * static_cast<float>(PixelHeight());
    // With the defaults on a 1080 x 1920 screen, pixel (540, 960) gives world (0, 0).
    return Vec3(_position.x + (pixel.x - cx) * k, _position.y + (pixel.y - cy) * k, worldZ);
}

Vec2 ViewCamera::WorldToScreen(const Vec3& world) const {
    const float k = UnitsPerPixel();
    const float cx = 0.5f * static_cast<float>(PixelWidth());
    const float cy = 0.5f * static_cast<float>(PixelHeight());
    return Vec2(cx + (world.x - _position.x) / k, cy + (world.y - _position.y) / k);
}

Rect ViewCamera::WorldRect() const {
    const float halfHeight = _orthographicSize;
    const float halfWidth = halfHeight * Aspect();
    return Rect(_position.x - halfWidth, _position.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight);
}

}  // namespace Platform
