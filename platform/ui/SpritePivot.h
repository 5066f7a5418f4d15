// The nine anchor positions of a sprite or a text block, numbered as the toolkit numbers them.
// Plain values; used by drawers, labels and camera anchors.
#pragma once

#include <string_view>

#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

enum class SpritePivot : int {
    LowerLeft = 0,
    LowerCenter = 1,
    LowerRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    UpperLeft = 6,
    UpperCenter = 7,
    UpperRight = 8,
};

// Normalised position in a rectangle: (0, 0) lower left, (1, 1) upper right. Out-of-range values give (0, 0).
Vec2 PivotFraction(SpritePivot pivot);
// The point of `rect` at the pivot.
Vec2 PivotPoint(SpritePivot pivot, const Rect& rect);
bool IsValidPivot(int value);
// "UpperLeft", "upperLeft" or the number as text; MiddleCenter when unknown.
SpritePivot ParsePivot(std::string_view text);

}  // namespace Platform
