// The area of a touch item or a trigger collider: a box or a circle in the owner's local units, with a layer that
// point queries filter on. A plain value held by its component.
#pragma once

#include <string>

#include "platform/math/Vec.h"

namespace Platform {

enum class ShapeKind { Box, Circle };

/// A box (`size`) or circle (`radius`) centred on `offset`. Edges count as inside.
struct HitShape {
    std::string name;
    ShapeKind kind = ShapeKind::Box;
    bool isTrigger = false;
    Vec2 size{100.0f, 100.0f};
    float radius = 50.0f;
    Vec2 offset{0.0f, 0.0f};
    bool enabled = true;  // a disabled shape takes no touches and no contacts
    std::string layer = "Default";

    bool Contains(Vec2 local) const;
};

}  // namespace Platform
