// World units to target pixels for one camera: the orthographic fit of the camera's height into a pixel
// viewport (rows counted from the top, as screens and images store them). Plain value for renderers.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

class ViewCamera;

struct ViewMapping {
    float pixelsPerUnit = 1;
    Vec2 worldCenter;
    // The viewport inside the target, in target pixels from the top-left.
    float viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;

    // The camera's height fills the viewport's height; its position sits at the viewport's centre.
    static ViewMapping For(const ViewCamera& camera, float viewportX, float viewportY, float width, float height);
    // The largest viewport of `aspect` (width / height) centred in a target; aspect <= 0 fills the target.
    static Rect LetterboxViewport(int targetWidth, int targetHeight, float aspect);

    Vec2 ToPixel(Vec2 world) const {
        return {viewportX + viewportWidth * 0.5f + (world.x - worldCenter.x) * pixelsPerUnit,
                viewportY + viewportHeight * 0.5f - (world.y - worldCenter.y) * pixelsPerUnit};
    }
    // A world rectangle as target pixels (x, y is the top-left corner).
    Rect ToPixelRect(const Rect& world) const {
        const Vec2 a = ToPixel({world.xMin(), world.yMax()});
        return {a.x, a.y, world.width * pixelsPerUnit, world.height * pixelsPerUnit};
    }
};

}  // namespace Platform
