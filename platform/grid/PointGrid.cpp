/*
 * Lists a grid's points column by column: 2 x 2 gives (0,0), (0,1), (1,0), (1,1).
 */
#include "platform/grid/PointGrid.h"

namespace Platform {

std::vector<GridPoint> GridPointsInOrder(int width, int height) {
    std::vector<GridPoint> points;
    // Must precede the casts, which would make a negative size huge.
    if (width <= 0 || height <= 0) return points;
    points.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) points.emplace_back(x, y);
    }
    return points;
}

}  // namespace Platform
