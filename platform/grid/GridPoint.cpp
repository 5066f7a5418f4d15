/*
 * Text forms of a grid point and its rotation by whole quarter turns.
 */
#include "platform/grid/GridPoint.h"

#include <ostream>
#include <stdexcept>

namespace Platform {

std::string GridPoint::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

GridPoint Rotate(GridPoint p, int degrees) {
    if (degrees % 90 != 0) throw std::out_of_range("degrees: not a multiple of 90: " + std::to_string(degrees));
    // Brings negative turns into 0..3: -90 gives -1, then (-1 + 4) % 4 = 3.
    int quarters = ((degrees / 90) % 4 + 4) % 4;
    for (int i = 0; i < quarters; ++i) p = RotateCCW90(p);
    return p;
}

std::ostream& operator<<(std::ostream& out, GridPoint p) {
    return out << '(' << p.x << ", " << p.y << ')';
}

}  // namespace Platform
