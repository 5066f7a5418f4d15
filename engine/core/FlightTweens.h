// Curved flight paths of collected pieces, homing rockets and the start boosters: each bends straight
// segments sideways and flies a node along them. The path functions are stateless; the component is a debug harness
// (keys Z and Space) placed in a test scene. Kept with the core, whose start boosters fly too.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
}

namespace Quorvane::Match3::Utils {

// One segment of a path, bent to one side or kept straight.
struct PathArgs {
    Platform::Vec3 posA;
    Platform::Vec3 posB;
    int parts = 0;        // points before the end point
    std::string shape;    // "CORNER" bends the segment; anything else ("LINE") keeps it straight
    int isClockwise = 1;  // 1 bends to the left of the travel direction (y up), else to the right
    std::array<float, 3> Values{1.0f, 1.0f, 1.0f};  // divisors of the bend at the first, middle and last bent point
};

// Every function starts its path tween on the node at once (world positions, 10 samples per curve segment,
// turning about z only) and returns it; callers add their own delays and callbacks.
class FlightTweens : public Platform::SceneComponent {
    PLATFORM_TYPE(FlightTweens, Platform::SceneComponent, "Quorvane.Match3.Utils.FlightTweens")

public:
    Platform::ObjectTemplate Projectile;       // debug markers
    Platform::ObjectTemplate SmartProjectile;  // the homing test object

    // Debug: BezierPathTween moves the scene objects "P1" and "P2" onto its control points, and
    // BezierPathTweenTest marks its six points with copies of a harness's Projectile named "0" to "5".
    static inline bool DrawPoints = false;

    // One cubic Bezier arc that rises first, then swings over to the target; ease InOutQuad.
    static Platform::Tween BezierPathTween(Platform::SceneNode& node, const Platform::Vec3& target, bool orientToPath,
                                           float duration);
    // A zig-zag in three bows whose middle third bends the other way; ease Flash, looks ahead.
    static Platform::Tween DOBugFlight(Platform::SceneNode& node, const Platform::Vec3& target, float duration);
    // A wide swing out to the target's side and back over it; midValue sets the depth of each middle bend.
    // Lasts max(0.7, 0.00113 x distance) seconds; ease InOutFlash.
    static Platform::Tween DOBalloonPath(Platform::SceneNode& node, const Platform::Vec3& target, float midValue);
    static Platform::Tween DOBalloonPath(Platform::SceneNode& node, float x, float y, float z, float midValue) {
        return DOBalloonPath(node, Platform::Vec3(x, y, z), midValue);
    }
    // A climb away from the target's side, a long swing over it and a dive in; ease Flash, faces its way.
    static Platform::Tween DORocketPath(Platform::SceneNode& node, const Platform::Vec3& target, float duration);
    // Two Bezier arcs through a point 200 units to the left (debug); ease InSine.
    static Platform::Tween BezierPathTweenTest(Platform::SceneNode& node, const Platform::Vec3& target,
                                               bool orientToPath, float duration);

    // The segment's points: `parts` points from posA on, then posB; all at z -12.
    static std::vector<Platform::Vec3> GetPoints(const PathArgs& args);
    static Platform::Vec2 PerpendicularClockwise(Platform::Vec2 v, int isClockwise);

    /// "Projectile" and "SmartProjectile": template resources.
    void Configure(const Platform::Json& description) override;

protected:
    /// Z: a homing test object; Space: the two-arc test path from here to the scene object "Target", drawn.
    void Update() override;
};

/// The homing test object: it steers toward its target with inertia, dropping a marker every segment.
class SmartProjectile : public Platform::SceneComponent {
    PLATFORM_TYPE(SmartProjectile, Platform::SceneComponent, "Quorvane.Match3.Utils.SmartProjectile")

public:
    float speed = 10;
    float segmentDistance = 10;
    float inertia = 2;
    Platform::Ref<Platform::SceneObject> target;  // the scene object "Target" when none is set
    Platform::ObjectTemplate Projectile;          // markers
    float timer = 0;
    std::vector<Platform::Vec3> lastSegmentMarkerPositions;

    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
    void Update() override;

private:
    void DropMarker(const Platform::Vec3& at);
};

}  // namespace Quorvane::Match3::Utils
