/*
 * Turns a node's current position and a target into a curved path and starts the tween that flies
 * it. The bug, balloon and rocket flights split the way into three Corner segments, which
 * GetPoints bends and ChainSegments joins into one waypoint list for a Catmull-Rom path; the
 * Bezier flights pass their control points directly. FlightTweens also acts as a keyboard harness,
 * and its static DrawPoints switches the debug markers for the Bezier functions. SmartProjectile
 * uses no tween: it steps toward its target every frame, steered by the markers it has dropped.
 */
#include "engine/core/FlightTweens.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Utils {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// GetPoints gives every waypoint this z, so the three-segment flights stay in one plane whatever z
// the node and target have. The Bezier flights don't use it.
constexpr float kPathZ = -12.0f;
constexpr int kSamplesPerSegment = 10;
const Vec3 kUp(0.0f, 1.0f, 0.0f);

// Four parts make GetPoints return the start, three bent points and the end, so each of the three
// values shapes one of the inner points.
PathArgs Corner(const Vec3& from, const Vec3& to, bool bendLeft, std::array<float, 3> values) {
    PathArgs args;
    args.posA = from;
    args.posB = to;
    args.parts = 4;
    args.shape = "CORNER";
    args.isClockwise = bendLeft ? 1 : 0;
    args.Values = values;
    return args;
}

// Chains the segments end to start; `keepFirst` keeps the first segment's start point as a waypoint.
std::vector<Vec3> ChainSegments(const std::vector<PathArgs>& segments, bool keepFirst) {
    std::vector<Vec3> waypoints;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const std::vector<Vec3> points = FlightTweens::GetPoints(segments[s]);
        // A later segment starts where the one before ended, and a repeated point would give the
        // curve a piece of zero length. Three corners of five points each thus make 13 waypoints
        // with keepFirst and 12 without.
        const std::size_t skip = (s == 0 && keepFirst) ? 0 : 1;
        for (std::size_t i = skip; i < points.size(); ++i) waypoints.push_back(points[i]);
    }
    return waypoints;
}

Platform::Tween CatmullRomFlight(Platform::SceneNode& node, std::vector<Vec3> waypoints, float duration) {
    return Platform::DOPath(node, std::move(waypoints), duration, Platform::PathType::CatmullRom,
                            Platform::PathMode::TopDown2D, kSamplesPerSegment);
}

void MoveDebugMarker(const char* name, const Vec3& position) {
    if (!Platform::Engine::Exists()) return;
    if (Platform::SceneObject* marker = Platform::Engine::Instance().Find(name)) marker->Node().SetPosition(position);
}

// A copy of the harness's marker at each point, named by its index.
void MarkPoints(const std::vector<Vec3>& points) {
    // Path functions can be called with no engine running; the markers are then skipped and the
    // flight itself is unaffected.
    if (!Platform::Engine::Exists()) return;
    auto& engine = Platform::Engine::Instance();
    const FlightTweens* harness = engine.FindObjectOfType<FlightTweens>();
    if (!harness || !harness->Projectile) return;
    for (std::size_t i = 0; i < points.size(); ++i)
        engine.Instantiate(harness->Projectile, points[i])->SetName(std::to_string(i));
}

// A key that is absent or isn't a string gives an empty template, which callers test before they
// instantiate it.
Platform::ObjectTemplate TemplateOf(const Platform::Json& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? Platform::TemplateRegistry::FindOrLoad(it->get<std::string>())
                                            : Platform::ObjectTemplate();
}

}  // namespace

// Example with 4 parts, a (0, 0), b (100, 0), isClockwise 1 and Values {10, 8.5, 10}: the points
// are (0, 0), (20, 10), (50, 11.8), (80, 10) and (100, 0). A larger divisor gives a flatter bend,
// and none of the three may be zero for a corner.
std::vector<Vec3> FlightTweens::GetPoints(const PathArgs& args) {
    std::vector<Vec3> points;
    // Returning early also keeps the division by parts below away from zero; ChainSegments then
    // adds nothing for this segment.
    if (args.parts < 1) return points;
    const Vec3 a = args.posA;
    const Vec3 b = args.posB;
    const Vec3 d = b - a;
    const float length = d.Length();
    Vec2 n = PerpendicularClockwise(d.xy(), args.isClockwise);
    // Only vectors longer than 1 are normalized, so a segment of zero length keeps a zero bend
    // instead of dividing by its length.
    if (n.SqrMagnitude() > 1.0f) n = n.Normalized();
    const Vec3 bend(n.x, n.y, 0.0f);
    const bool corner = args.shape == "CORNER";
    const float parts = static_cast<float>(args.parts);
    for (int i = 0; i < args.parts; ++i) {
        Vec3 p = a + d * (static_cast<float>(i) / parts);
        if (corner && i == 1) p = a + d / 5.0f + bend * (length / args.Values[0]);
        if (corner && i == 2) p = a + d * (2.0f / parts) + bend * (length / args.Values[1]);
        if (corner && i == 3) p = b - d / 5.0f + bend * (length / args.Values[2]);
        p.z = kPathZ;
        points.push_back(p);
    }
    points.emplace_back(b.x, b.y, kPathZ);
    return points;
}

// For travel along (1, 0), the value 1 gives (0, 1) and any other value gives (0, -1). The result
// keeps the length of v, so GetPoints normalizes it afterwards.
Vec2 FlightTweens::PerpendicularClockwise(Vec2 v, int isClockwise) {
    return isClockwise == 1 ? Vec2(-v.y, v.x) : Vec2(v.y, -v.x);
}

Platform::Tween FlightTweens::BezierPathTween(Platform::SceneNode& node, const Vec3& target, bool orientToPath,
                                              float duration) {
    const Vec3 s = node.Position();
    const float dy = target.y - s.y;
    // The first control point lies straight above the start and the second on the target's
    // vertical. From (0, 0) to (300, 90) they are (0, 60) and (300, 30). A target below the start
    // makes dy negative, and the arc then drops first.
    const Vec3 c1 = s + kUp * (2.0f * dy / 3.0f);
    const Vec3 c2(target.x, s.y + dy / 3.0f, s.z);
    if (DrawPoints) {
        MoveDebugMarker("P1", c1);
        MoveDebugMarker("P2", c2);
    }
    // A cubic path takes its points in threes: the end point of the arc first, then its two
    // control points.
    Platform::Tween tween = Platform::DOPath(node, {target, c1, c2}, duration, Platform::PathType::CubicBezier,
                                             Platform::PathMode::TopDown2D, kSamplesPerSegment);
    tween.SetEase(Platform::EaseKind::InOutQuad);
    if (orientToPath) tween.SetLookAt(0.2f);
    return tween;
}

Platform::Tween FlightTweens::DOBugFlight(Platform::SceneNode& node, const Vec3& target, float duration) {
    const Vec3 s = node.Position();
    const float dx = target.x - s.x;
    const float dy = target.y - s.y;
    const Vec3 third = s + Vec3(dx / 3.0f, dy / 3.0f, 0.0f);
    const Vec3 twoThirds = s + Vec3(2.0f * dx / 3.0f, 2.0f * dy / 3.0f, 0.0f);
    // The side is chosen from dx so that the bows look the same flying left or right: left of a
    // rightward path and right of a leftward one are both up. The outer bows therefore go up and
    // the middle one down. The middle is also the deepest, at 1/2.5 or 40% of its segment's length
    // against about 12% and 11%.
    const std::vector<PathArgs> segments{
        Corner(s, third, dx > 0, {10.0f, 8.5f, 10.0f}),
        Corner(third, twoThirds, dx <= 0, {4.0f, 2.5f, 4.0f}),
        Corner(twoThirds, target, dx > 0, {10.0f, 9.5f, 10.0f}),
    };
    // The first segment's first waypoint is the start itself.
    Platform::Tween tween = CatmullRomFlight(node, ChainSegments(segments, true), duration);
    tween.SetEase(Platform::EaseKind::Flash).SetLookAt(0.2f);
    return tween;
}

Platform::Tween FlightTweens::DOBalloonPath(Platform::SceneNode& node, const Vec3& target, float midValue) {
    const Vec3 s = node.Position();
    const float dx = target.x - s.x;
    const float dy = target.y - s.y;
    // From (0, 0) to (100, 200) the path runs out to (100, 30), back to (70, 130) and then in to
    // the target.
    const Vec3 wide(s.x + dx, s.y + 0.15f * dy, s.z);
    const Vec3 back(s.x + 0.7f * dx, s.y + 0.65f * dy, s.z);
    // midValue is a divisor, so a smaller one bends deeper, and it must not be zero.
    const std::array<float, 3> values{10.5f, midValue, 10.5f};
    const std::vector<PathArgs> segments{
        Corner(s, wide, dx <= 0, values),
        Corner(wide, back, dx <= 0, values),
        Corner(back, target, dx > 0, values),
    };
    // The floor holds up to about 620 units; a flight of 1000 units takes 1.13 seconds.
    const float duration = std::max(0.7f, 0.00113f * Platform::Distance(s, target));
    Platform::Tween tween = CatmullRomFlight(node, ChainSegments(segments, false), duration);
    tween.SetEase(Platform::EaseKind::InOutFlash);
    return tween;
}

Platform::Tween FlightTweens::DORocketPath(Platform::SceneNode& node, const Vec3& target, float duration) {
    const Vec3 s = node.Position();
    const float dx = target.x - s.x;
    const float dy = target.y - s.y;
    // The climb is at least 300 units and, below the upper limit, ends 100 above the target, so
    // the last segment comes in from above. With dy 50, h is 300; with dy 500 it is 600.
    const float h = std::clamp(dy + 100.0f, 300.0f, 9999.0f);
    const float sign = dx >= 0 ? 1.0f : -1.0f;
    // These two offsets are fixed, not scaled to the distance: for a target to the right with h
    // 300, the path goes through (-100, 300) and (500, 400) from the start.
    const Vec3 climb = s + Vec3(-100.0f * sign, h, 0.0f);
    const Vec3 over = s + Vec3(500.0f * sign, h + 100.0f, 0.0f);
    const bool left = dx > 0;
    const std::vector<PathArgs> segments{
        Corner(s, climb, left, {10.0f, 8.5f, 10.0f}),
        Corner(climb, over, left, {4.0f, 2.5f, 4.0f}),
        Corner(over, target, left, {10.0f, 9.5f, 10.0f}),
    };
    Platform::Tween tween = CatmullRomFlight(node, ChainSegments(segments, true), duration);
    tween.SetEase(Platform::EaseKind::Flash).SetLookAt(0.01f);
    return tween;
}

Platform::Tween FlightTweens::BezierPathTweenTest(Platform::SceneNode& node, const Vec3& target, bool orientToPath,
                                                  float duration) {
    const Vec3 s = node.Position();
    const Vec3 m(s.x - 200.0f, s.y + (target.y - s.y) / 2.0f, 0.0f);
    const Vec3 lift = kUp * 300.0f;
    // Two arcs of end point and two controls each. The controls m - lift and m + lift lie opposite
    // each other about m, so the arcs meet there without a kink.
    const std::vector<Vec3> points{m, s + lift, m - lift, target, m + lift, target - lift};
    if (DrawPoints) MarkPoints(points);
    Platform::Tween tween = Platform::DOPath(node, points, duration, Platform::PathType::CubicBezier,
                                             Platform::PathMode::TopDown2D, kSamplesPerSegment);
    tween.SetEase(Platform::EaseKind::InSine);
    if (orientToPath) tween.SetLookAt(0.2f);
    return tween;
}

void FlightTweens::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    if (!d.is_object()) return;
    // Both templates are assigned anew, so a key missing from the description clears the one held
    // before.
    Projectile = TemplateOf(d, "Projectile");
    SmartProjectile = TemplateOf(d, "SmartProjectile");
}

void FlightTweens::Update() {
    auto& engine = Platform::Engine::Instance();
    const Platform::Input& input = engine.GetInput();
    if (input.GetKeyDown(Platform::KeyCode::Z) && SmartProjectile) engine.Instantiate(SmartProjectile);
    if (input.GetKeyDown(Platform::KeyCode::Space)) {
        // The flag stays on after this, also for BezierPathTween calls made elsewhere.
        DrawPoints = true;
        Platform::SceneObject* target = engine.Find("Target");
        if (!target) return;
        // Ends the path of an earlier key press; otherwise two tweens would pull the same node.
        engine.Tweens().Kill(&Node());
        BezierPathTweenTest(Node(), target->Node().Position(), true, 1.5f);
    }
}

void SmartProjectile::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    if (!d.is_object()) return;
    // A missing number keeps its present value, while a missing Projectile leaves the marker
    // template empty.
    speed = d.value("speed", speed);
    segmentDistance = d.value("segmentDistance", segmentDistance);
    inertia = d.value("inertia", inertia);
    Projectile = TemplateOf(d, "Projectile");
}

void SmartProjectile::Start() {
    // A target assigned before Start is kept, and the scene is searched only without one. The
    // marker dropped afterwards gives Update a point to steer away from.
    if (!target)
        if (Platform::SceneObject* found = Platform::Engine::Instance().Find("Target"))
            target = Platform::Ref<Platform::SceneObject>(found);
    DropMarker(Node().Position());
}

void SmartProjectile::DropMarker(const Vec3& at) {
    // The position is recorded even without a marker template, because the steering in Update
    // depends on this list.
    lastSegmentMarkerPositions.push_back(at);
    if (Projectile) Platform::Engine::Instance().Instantiate(Projectile, at);
}

void SmartProjectile::Update() {
    Platform::SceneObject* goal = target.Get();
    if (!goal) return;
    const Vec3 start = Node().Position();
    const Vec3 to = goal->Node().Position() - start;
    const float distance = to.Length();
    // Near the target the markers get closer and the inertia weaker, so the turn tightens. With
    // segmentDistance 40 and distance 30 they become 27 and, from 2, 1.8; the next step comes once
    // the distance is under 27.
    if (distance < segmentDistance) {
        segmentDistance = distance * 0.9f;
        inertia *= 0.9f;
    }
    // Away from where it came from: the last two markers.
    const std::size_t n = lastSegmentMarkerPositions.size();
    Vec3 came = n == 0 ? start : lastSegmentMarkerPositions[n - 1];
    // Averaging the last two markers smooths the direction of travel; a single marker is used as
    // it is.
    if (n >= 2) came = (came + lastSegmentMarkerPositions[n - 2]) * 0.5f;
    const Vec3 back = start - came;
    const Vec3 heading = distance > 0 ? to.Normalized() : Vec3{};
    Platform::Log::Info("(" + std::to_string(heading.x) + ", " + std::to_string(heading.y) + ", " +
                        std::to_string(heading.z) + ")");
    // Within 10 units the object stops but stays in the scene, and it moves again if the target
    // gets farther away.
    if (distance <= 10.0f) {
        Platform::Log::Info("Finish!");
        return;
    }
    const Vec3 away = back.Length() > 0 ? back.Normalized() : Vec3{};
    const float dt = Platform::FrameClock::DeltaTime();
    // The pull has length 1 and the inertia term up to inertia, so the pace depends on how well
    // they agree. With speed 10 and inertia 2 it is 15 units per second when they line up and 5,
    // away from the target, when they are opposed.
    Node().SetPosition(start + (heading + away * inertia) * (0.5f * speed * dt));
    timer += dt;
    if (n > 0 && Platform::Distance(start, lastSegmentMarkerPositions[n - 1]) > segmentDistance) {
        timer = 0;
        DropMarker(Node().Position());
    }
}

}  // namespace Quorvane::Match3::Utils
