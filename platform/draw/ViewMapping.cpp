/*
 * Fits a camera's view into a pixel viewport and centres viewports of a fixed shape inside a
 * target.
 */
#include "platform/draw/ViewMapping.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/ViewCamera.h"

namespace Platform {

ViewMapping ViewMapping::For(const ViewCamera& camera, float x, float y, float width, float height) {
    ViewMapping m;
    // The orthographic size is half the visible height, hence the doubling.
    m.pixelsPerUnit = height / (2.0f * camera.OrthographicSize());
    m.worldCenter = camera.Position().xy();
    m.viewportX = x;
    m.viewportY = y;
    m.viewportWidth = width;
    m.viewportHeight = height;
    return m;
}

Rect ViewMapping::LetterboxViewport(int targetWidth, int targetHeight, float aspect) {
    const float w = float(std::max(1, targetWidth)), h = float(std::max(1, targetHeight));
    if (aspect <= 0) return {0, 0, w, h};
    float vw = w, vh = h;
    // A 1000 x 500 target with aspect 1 gives a 500 x 500 viewport at x = 250.
    if (w / h > aspect)
        vw = std::round(h * aspect);
    else
        vh = std::round(w / aspect);
    return {std::floor((w - vw) * 0.5f), std::floor((h - vh) * 0.5f), vw, vh};
}

}  // namespace Platform
