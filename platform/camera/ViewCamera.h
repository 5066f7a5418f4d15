// An orthographic view of the XY plane: where the world sits on the screen and back.
// Plain value; the main camera is owned by the platform and starts over for every new engine.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

// The camera looks along +z from its position; screen pixels have y up from the bottom, (0, 0) at the
// bottom-left corner. Without an explicit pixel size it follows the input's screen size.
class ViewCamera : public Anchored {
public:
    /// Half of a 1920-unit reference height: one world unit is one pixel on a 1080 x 1920 screen.
    static constexpr float kDefaultOrthographicSize = 960.0f;
    static constexpr Vec3 kDefaultPosition{0.0f, 0.0f, -10.0f};

    ViewCamera() = default;

    /// The main camera of the running engine (a fresh default one for each engine).
    static ViewCamera& Main();

    /// Half of the visible height in world units; values below a tiny positive bound are raised to it.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    const Vec3& Position() const { return _position; }
    void SetPosition(const Vec3& position) { _position = position; }

    /// The screen's size unless SetPixelSize gave one (a camera drawing into an image).
    int PixelWidth() const;
    int PixelHeight() const;
    void SetPixelSize(int width, int height);
    void UseScreenSize() { _pixelWidth = _pixelHeight = 0; }
    float Aspect() const;  // width / height

    /// World units per screen pixel.
    float UnitsPerPixel() const;
    /// The world point under a pixel, on the plane z = worldZ.
    Vec3 ScreenToWorld(Vec2 pixel, float worldZ = 0.0f) const;
    /// The pixel showing a world point (z plays no part in an orthographic view).
    Vec2 WorldToScreen(const Vec3& world) const;
    /// The visible world rectangle.
    Rect WorldRect() const;

private:
    float _orthographicSize = kDefaultOrthographicSize;
    Vec3 _position = kDefaultPosition;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
};

}  // namespace Platform
