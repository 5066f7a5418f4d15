/*
 * Tests a local point against the shape, using squared distance for circles and absolute half
 * extents for boxes.
 */
#include "platform/physics2d/HitShape.h"

#include <cmath>

namespace Platform {

bool HitShape::Contains(Vec2 local) const {
    const float dx = local.x - offset.x;
    const float dy = local.y - offset.y;
    if (kind == ShapeKind::Circle) return dx * dx + dy * dy <= radius * radius;
    return std::fabs(dx) <= 0.5f * std::fabs(size.x) && std::fabs(dy) <= 0.5f * std::fabs(size.y);
}

}  // namespace Platform
