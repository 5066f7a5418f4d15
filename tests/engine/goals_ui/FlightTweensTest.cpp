// Flight paths: the bent segments they are built from, where each flight starts and ends, how long it lasts,
// and which way it bows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FlightTweens.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace {

using Platform::Vec3;
using Quorvane::Match3::Utils::FlightTweens;
using Quorvane::Match3::Utils::PathArgs;

void ExpectPoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    // A failed ASSERT leaves this helper and not the calling test, but it does stop the loop from
    // indexing past the end of a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f);
        // Path points are put at z -12 whatever the z of the two ends, which is why the expected
        // lists give x and y alone.
        EXPECT_FLOAT_EQ(actual[i].z, -12.0f);
    }
}

PathArgs Segment(const char* shape, int isClockwise, int parts = 4) {
    PathArgs args;
    args.posA = Vec3(0, 0, 5);
    args.posB = Vec3(100, 0, 5);
    args.parts = parts;
    args.shape = shape;
    args.isClockwise = isClockwise;
    // Divisors of the segment's length, not distances: 100 / 10 gives a bend 10 deep at each of
    // the three inner points.
    args.Values = {10, 10, 10};
    return args;
}

TEST(FlightPathPointsTest, StraightAndBentSegments) {
    struct Case {
        const char* name;
        PathArgs args;
        std::vector<Vec3> points;
    };
    // Four parts make five points, both ends included. A line spaces them evenly and ignores the
    // divisors, while a corner puts its inner points at 20, 50 and 80 percent. Clockwise 1 bends
    // to the left of travel, 0 to the right, and no parts give an empty path.
    const std::vector<Case> cases{
        {"Line", Segment("LINE", 1), {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        {"CornerLeft", Segment("CORNER", 1), {{0, 0}, {20, 10}, {50, 10}, {80, 10}, {100, 0}}},
        {"CornerRight", Segment("CORNER", 0), {{0, 0}, {20, -10}, {50, -10}, {80, -10}, {100, 0}}},
        {"NoParts", Segment("CORNER", 1, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoints(FlightTweens::GetPoints(c.args), c.points);
    }
}

TEST(FlightPathPointsTest, BendDepthFollowsTheLengthAndTheDivisors) {
    PathArgs args = Segment("CORNER", 1);
    args.posA = Vec3(0, 0, 0);
    args.posB = Vec3(0, 200, 0);  // travelling up, left is -x
    args.Values = {10, 4, 20};
    // With a length of 200 the divisors 10, 4 and 20 give depths of 20, 50 and 10, at 40, 100 and
    // 160 along the way. Each inner point has a divisor of its own.
    ExpectPoints(FlightTweens::GetPoints(args), {{0, 0}, {-20, 40}, {-50, 100}, {-10, 160}, {0, 200}});
}

// A flight from the origin of a fresh node, sampled every frame until it ends.
struct Flight {
    // Must stay the first member: the object below is created from it during initialisation, and
    // members are initialised in the order they are declared.
    Platform::Engine engine;
    Platform::SceneObject* object = engine.CreateObject("Flyer");
    std::vector<Vec3> trace;
    std::vector<float> rotations;
    float duration = 0;
    bool completed = false;

    Flight(const Vec3& start, const std::function<Platform::Tween(Platform::SceneNode&)>& make) {
        object->Node().SetPosition(start);
        Platform::Tween tween = make(object->Node());
        duration = tween.Duration();
        // The callback holds this, so a Flight must not be copied or moved while its tween runs.
        // The tests keep it as a local and read it after the constructor has finished the flight.
        tween.OnComplete([this] { completed = true; });
        // The limit of 600 frames, ten seconds at 60 a second, keeps a tween that never completes
        // from hanging the run. Completed then stays false for the test to see.
        for (int frame = 0; frame < 600 && !completed; ++frame) {
            engine.AdvanceFrames(1);
            trace.push_back(object->Node().Position());
            rotations.push_back(object->Node().RotationZ());
        }
    }
    // The extremes dereference the search result, so these four need at least one sampled frame.
    float MinX() const { return std::min_element(trace.begin(), trace.end(), ByX)->x; }
    float MaxX() const { return std::max_element(trace.begin(), trace.end(), ByX)->x; }
    float MinY() const { return std::min_element(trace.begin(), trace.end(), ByY)->y; }
    float MaxY() const { return std::max_element(trace.begin(), trace.end(), ByY)->y; }
    bool Turned() const {
        // Looks at the whole flight and not just its end, since an object may turn on the way and
        // be level again on arrival.
        return std::any_of(rotations.begin(), rotations.end(), [](float r) { return std::fabs(r) > 1.0f; });
    }
    static bool ByX(const Vec3& a, const Vec3& b) { return a.x < b.x; }
    static bool ByY(const Vec3& a, const Vec3& b) { return a.y < b.y; }
};

TEST(FlightTweensTest, EveryFlightStartsAtTheNodeEndsOnTheTargetAndLastsItsTime) {
    struct Case {
        const char* name;
        std::function<Platform::Tween(Platform::SceneNode&, const Vec3&)> make;
        float duration;
        bool turns;
    };
    const Vec3 start(10, 20, 0);
    const Vec3 target(310, 420, 0);
    // The offset to the target is (300, 400), a distance of 500. The balloon's last argument is
    // not its time: 7.5 goes in, and the flight lasts 0.7 s. For the other flights the number
    // passed is the duration.
    const std::vector<Case> cases{
        {"Bug", [](auto& n, const Vec3& t) { return FlightTweens::DOBugFlight(n, t, 1.5f); }, 1.5f, true},
        {"Rocket", [](auto& n, const Vec3& t) { return FlightTweens::DORocketPath(n, t, 1.2f); }, 1.2f, true},
        {"Balloon", [](auto& n, const Vec3& t) { return FlightTweens::DOBalloonPath(n, t, 7.5f); }, 0.7f, false},
        {"Bezier", [](auto& n, const Vec3& t) { return FlightTweens::BezierPathTween(n, t, false, 0.8f); }, 0.8f,
         false},
        {"BezierFacing", [](auto& n, const Vec3& t) { return FlightTweens::BezierPathTween(n, t, true, 0.8f); }, 0.8f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight f(start, [&](Platform::SceneNode& n) { return c.make(n, target); });
        EXPECT_FLOAT_EQ(f.duration, c.duration);
        ASSERT_TRUE(f.completed);
        ASSERT_FALSE(f.trace.empty());
        // The first sample is taken after one frame of movement, so it cannot equal the start. The
        // allowance of 40 covers that frame but would catch a flight that begins elsewhere.
        EXPECT_NEAR(Platform::Distance(f.trace.front().xy(), start.xy()), 0.0f, 40.0f) << "first frame near the start";
        EXPECT_NEAR(f.trace.back().x, target.x, 1e-2f);
        EXPECT_NEAR(f.trace.back().y, target.y, 1e-2f);
        // Ties the reported duration to the time really flown: 1.5 s means 90 frames, give or take
        // two.
        EXPECT_NEAR(static_cast<float>(f.trace.size()) / 60.0f, c.duration, 2.0f / 60.0f);
        EXPECT_EQ(f.Turned(), c.turns);
    }
}

TEST(FlightTweensTest, BalloonFlightLastsByItsLength) {
    struct Case {
        float distance;
        float duration;
    };
    // The time grows with the distance but has a floor: 300 and even 0 take 0.7 s, and 1000 takes
    // 1.13 s. A balloon already at its target thus still has a valid tween.
    for (const Case& c : {Case{300, 0.7f}, Case{1000, 1.13f}, Case{0, 0.7f}}) {
        SCOPED_TRACE(c.distance);
        Platform::Engine engine;
        Platform::SceneObject* object = engine.CreateObject("Balloon");
        EXPECT_NEAR(FlightTweens::DOBalloonPath(object->Node(), Vec3(0, c.distance, 0), 7.5f).Duration(), c.duration,
                    1e-4f);
    }
}

TEST(FlightTweensTest, BugZigZagsAcrossItsLine) {
    // A flight along +x: the outer thirds bow left (+y), the middle third right.
    Flight f(Vec3(0, 0, 0), [](auto& n) { return FlightTweens::DOBugFlight(n, Vec3(900, 0, 0), 1.5f); });
    EXPECT_GT(f.MaxY(), 20.0f);
    EXPECT_LT(f.MinY(), -20.0f);
    const auto firstAbove = std::find_if(f.trace.begin(), f.trace.end(), [](const Vec3& p) { return p.y > 5; });
    const auto firstBelow = std::find_if(f.trace.begin(), f.trace.end(), [](const Vec3& p) { return p.y < -5; });
    // Comparing iterators compares the moments of the two bows. The limits checked above guarantee
    // that both were found, so neither is end().
    EXPECT_LT(firstAbove, firstBelow);
}

TEST(FlightTweensTest, BalloonStraightUpSwingsLeftFirstThenRight) {
    Flight f(Vec3(0, 0, 0), [](auto& n) { return FlightTweens::DOBalloonPath(n, Vec3(0, 1000, 0), 7.5f); });
    // The margin of 5 passes over samples that are practically on the line. Travelling up, left is
    // -x.
    const auto firstLeft = std::find_if(f.trace.begin(), f.trace.end(), [](const Vec3& p) { return p.x < -5; });
    const auto firstRight = std::find_if(f.trace.begin(), f.trace.end(), [](const Vec3& p) { return p.x > 5; });
    ASSERT_NE(firstLeft, f.trace.end());
    ASSERT_NE(firstRight, f.trace.end());
    EXPECT_LT(firstLeft, firstRight);
}

TEST(FlightTweensTest, RocketClimbsAwayFromTheTargetSideThenSwingsOverIt) {
    struct Case {
        const char* name;
        Vec3 target;
    };
    // The target lies 300 below the start, so a direct flight would never rise. The two cases
    // mirror each other and show that the side is chosen from the target's x.
    for (const Case& c : {Case{"Right", Vec3(200, -300, 0)}, Case{"Left", Vec3(-200, -300, 0)}}) {
        SCOPED_TRACE(c.name);
        Flight f(Vec3(0, 0, 0), [&](auto& n) { return FlightTweens::DORocketPath(n, c.target, 1.5f); });
        // Always at least 300 up, then 500 across past the start.
        EXPECT_GT(f.MaxY(), 300.0f);
        if (c.target.x > 0) {
            // For a target at x 200 the rocket first drifts left of the start, then swings beyond
            // 400, well past the target, before it comes back. A straight or simply curved path
            // would fail one of the two limits.
            EXPECT_LT(f.MinX(), -20.0f);
            EXPECT_GT(f.MaxX(), 400.0f);
        } else {
            EXPECT_GT(f.MaxX(), 20.0f);
            EXPECT_LT(f.MinX(), -400.0f);
        }
    }
}

}  // namespace

namespace {

using Quorvane::Match3::Utils::SmartProjectile;

Platform::ObjectTemplate MarkerTemplate() {
    // Markers need no components, as the tests only count them by name.
    return Platform::ObjectTemplate("Marker", [](Platform::SceneObject&) {});
}

int CountNamed(Platform::Engine& engine, const std::string& name) {
    int n = 0;
    for (auto& root : engine.ActiveScene().Roots())
        if (root->Name() == name) ++n;
    return n;
}

// Clones carry a suffix after the template's name, so an exact comparison would miss them.
int CountStartingWith(Platform::Engine& engine, const std::string& prefix) {
    int n = 0;
    for (auto& root : engine.ActiveScene().Roots())
        if (root->Name().starts_with(prefix)) ++n;
    return n;
}

TEST(FlightTweensHarnessTest, SpaceFliesTheTestPathToTheTargetAndMarksItsSixPoints) {
    Platform::Engine engine;
    // DrawPoints is static and the key press turns it on. It is cleared here and again at the end,
    // so neither an earlier test nor this one affects the next.
    FlightTweens::DrawPoints = false;
    // The harness is never handed its target, so this object's name is how it gets found.
    engine.CreateObject("Target")->Node().SetPosition(Vec3(400, 300, 0));
    auto* harness = engine.CreateObject("Harness")->AddComponent<FlightTweens>();
    harness->Projectile = MarkerTemplate();
    engine.GetInput().PressKey(Platform::KeyCode::Space);
    engine.AdvanceFrames(2);
    EXPECT_TRUE(FlightTweens::DrawPoints);
    // The markers are renamed to their index, "0" to "5", and there must be one of each: a second
    // one would mean the path was built twice.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CountNamed(engine, std::to_string(i)), 1) << i;
    engine.Advance(1.6f);
    EXPECT_NEAR(harness->Node().Position().x, 400.0f, 1e-2f);
    EXPECT_NEAR(harness->Node().Position().y, 300.0f, 1e-2f);
    FlightTweens::DrawPoints = false;
}

TEST(FlightTweensHarnessTest, ZSpawnsAHomingObjectThatReachesTheTarget) {
    Platform::Engine engine;
    engine.CreateObject("Target")->Node().SetPosition(Vec3(60, 40, 0));
    auto* harness = engine.CreateObject("Harness")->AddComponent<FlightTweens>();
    // The field holds a template, while the type of the same name is the component put on the
    // spawned object. Speed and marker are set here because the test has no access to the object
    // before it starts.
    harness->SmartProjectile = Platform::ObjectTemplate("Homing", [](Platform::SceneObject& o) {
        auto* homing = o.AddComponent<SmartProjectile>();
        homing->speed = 200;
        homing->Projectile = MarkerTemplate();
    });
    engine.GetInput().PressKey(Platform::KeyCode::Z);
    engine.AdvanceFrames(2);
    auto* homing = engine.FindObjectOfType<SmartProjectile>();
    ASSERT_NE(homing, nullptr);
    // The target is about 72 away and the speed is 200, so five seconds are ample even for a
    // winding approach.
    engine.Advance(5.0f);
    // Homing ends within a radius of 10 and not exactly on the target; the small extra absorbs
    // rounding.
    EXPECT_LE(Platform::Distance(homing->Node().Position(), Vec3(60, 40, 0)), 10.0f + 1e-3f);
    EXPECT_GT(homing->lastSegmentMarkerPositions.size(), 2u) << "a marker every segment";
    // Each stored position must have its own marker in the scene, so the list and the objects
    // cannot drift apart.
    EXPECT_EQ(CountStartingWith(engine, "Marker"), static_cast<int>(homing->lastSegmentMarkerPositions.size()));
}

}  // namespace
