/*
 * Maps the numbers 0 to 8 to points on a three by three grid over a rectangle, row by row from the
 * lower left, and parses names or digits into them.
 */
#include "platform/ui/SpritePivot.h"

#include <cctype>
#include <string>

namespace Platform {

bool IsValidPivot(int value) {
    return value >= 0 && value <= 8;
}

Vec2 PivotFraction(SpritePivot pivot) {
    const int v = static_cast<int>(pivot);
    if (!IsValidPivot(v)) return {0, 0};
    // Integer division picks the row: 7 gives column 1 and row 2, so (0.5, 1).
    return {(v % 3) * 0.5f, (v / 3) * 0.5f};
}

Vec2 PivotPoint(SpritePivot pivot, const Rect& rect) {
    const Vec2 f = PivotFraction(pivot);
    return {rect.x + rect.width * f.x, rect.y + rect.height * f.y};
}

SpritePivot ParsePivot(std::string_view text) {
    // The order must match the grid numbers, since the index found here becomes the pivot.
    static const char* names[] = {"lowerleft",   "lowercenter", "lowerright",  "middleleft", "middlecenter",
                                  "middleright", "upperleft",   "uppercenter", "upperright"};
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 9; ++i)
        if (lower == names[i] || lower == std::to_string(i)) return static_cast<SpritePivot>(i);
    // Unknown or empty text gives the centre.
    return SpritePivot::MiddleCenter;
}

}  // namespace Platform
