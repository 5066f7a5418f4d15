// The contacts of the 2D colliders: once per fixed step every pair of live colliders of which at least one is a
// trigger is tested, swept from where each was at the last step to where it is now, so a fast shot cannot pass
// through a thin target between two steps. New contacts raise enter, ended ones exit, on both objects, the enters of
// a step in the order the sweeps reach them. Also the point queries. Engine-wide, starts over per engine; installed
// as a fixed-step hook by the first collider enabled.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

namespace Platform {

class Collider2D;

class TriggerWorld {
public:
    static void Install();
    /// One contact step (the fixed-step hook calls it).
    static void Step();

    /// The live colliders on `layer` whose shape holds the world point, in the order they were enabled.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world, std::string_view layer);
    /// The first of them, none when the point is on no collider of the layer.
    static Collider2D* OverlapPoint(Vec2 world, std::string_view layer);
    /// Whether the two colliders are in contact now (since the last step).
    static bool InContact(const Collider2D& a, const Collider2D& b);

private:
    friend class Collider2D;
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
    static void StartSweepHere(Collider2D& collider);
};

}  // namespace Platform
