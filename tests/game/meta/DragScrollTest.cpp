// The draggable map on injected touches and the headless 60 Hz clock: the drag follows the finger, the resting
// finger's velocity decays, the glide after release slows to a stop, the rubber-band bounds at each edge and the
// push back, and the pinch's scale limits at both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/map/DragScroll.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace MetaTest {
namespace {

using Mirelock::UI::Map::DragScroll;
using Mirelock::UI::Map::SmoothBounds;
using Mirelock::UI::Map::SmoothScroll;
using Platform::Vec2;
using Platform::Vec3;

constexpr Vec2 kCentre{360, 640};  // the 720 x 1280 screen's centre, world (0, 0)

class DragScrollTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    Platform::SceneObject* mapObject = nullptr;
    Platform::SceneObject* content = nullptr;
    DragScroll* drag = nullptr;
    SmoothBounds* bounds = nullptr;
    SmoothScroll* glide = nullptr;
    std::vector<Vec3> releases;

    void SetUp() override {
        // One world unit per pixel, the world origin at the screen centre: world and screen halves compare 1:1.
        Platform::ViewCamera::Main().SetOrthographicSize(640);
        Platform::ViewCamera::Main().SetPosition({0, 0, -10});
        Build(4000, 4000, 3.0f);
    }

    // A map whose first child holds a box of `w` x `h` at its centre, with a scaled content node for the pinch,
    // and a screen-wide touch area that does not move with it.
    void Build(float w, float h, float contentScale) {
        Platform::SceneObject* area = engine.CreateObject("TouchArea");
        area->Node().SetLocalPosition({0, 0, 5});
        auto* item = area->AddComponent<Platform::TouchItem>();
        item->SetSize({10000, 10000});

        mapObject = engine.CreateObject("Map");
        mapObject->SetActive(false);
        Platform::SceneObject* box = mapObject->CreateChild("Area");
        box->AddComponent<Platform::Collider2D>()->SetBox({w, h});
        content = mapObject->CreateChild("Content");
        content->Node().SetLocalScale(contentScale);
        drag = mapObject->AddComponent<DragScroll>();
        bounds = mapObject->AddComponent<SmoothBounds>();
        glide = mapObject->AddComponent<SmoothScroll>();
        drag->uiItem = Platform::Ref<Platform::TouchItem>(item);
        drag->map = Platform::Ref<Platform::SceneObject>(content);
        mapObject->SetActive(true);
        drag->ReleaseEvent.Subscribe([this](Vec3 v) { releases.push_back(v); });
        Frames(1);  // starts
    }

    Platform::Input& In() { return engine.GetInput(); }
    void Frames(int n) { engine.AdvanceFrames(n); }
    Vec3 Pos() const { return mapObject->Node().Position(); }
    float Dt() const { return 1.0f / 60.0f; }

    void Press(Vec2 at, int finger = 0) {
        In().InjectTouchBegin(finger, at);
        Frames(1);
    }
    // Moves finger 0 by `step` pixels a frame for `frames` frames.
    void DragBy(Vec2 step, int frames, Vec2& at) {
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            In().InjectTouchMove(0, at);
            Frames(1);
        }
    }
};

TEST_F(DragScrollTest, DragKeepsTheGrabbedPointUnderTheFinger) {
    Vec2 at = kCentre + Vec2{50, -30};
    Press(at);
    ASSERT_TRUE(drag->IsPressed());
    DragBy({10, 5}, 4, at);
    EXPECT_FLOAT_EQ(Pos().x, 40.0f);
    EXPECT_FLOAT_EQ(Pos().y, 20.0f);
    EXPECT_FLOAT_EQ(drag->LastDelta().x, 10.0f);
    In().InjectTouchEnd(0, at);
    Frames(1);
    EXPECT_FALSE(drag->IsPressed());
}

struct RestCase {
    int restFrames;  // frames the finger rests before it lifts
};
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.restFrames << " rest frames";
}

class DragScrollRestTest : public DragScrollTest, public ::testing::WithParamInterface<RestCase> {};

// The lift's own frame is one more rest frame: the release is routed after the components' update.
TEST_P(DragScrollRestTest, RestingFingerSlowsTheReleaseAndTheGlideDecaysToAStop) {
    const RestCase c = GetParam();
    Vec2 at = kCentre;
    Press(at);
    DragBy({20, 0}, 3, at);
    Frames(c.restFrames);
    In().InjectTouchEnd(0, at);
    Frames(1);
    ASSERT_EQ(releases.size(), 1u);
    const float velocity = 20.0f * std::pow(0.95f, static_cast<float>(c.restFrames + 1));
    EXPECT_NEAR(releases[0].x, velocity, 1e-3f);
    EXPECT_FLOAT_EQ(glide->direction.x, releases[0].x * 0.5f);

    // Each glide step is shorter than the one before by the same amount, until the second runs out.
    std::vector<float> steps;
    for (int i = 0; i < 70; ++i) {
        const float before = Pos().x;
        Frames(1);
        steps.push_back(Pos().x - before);
    }
    EXPECT_NEAR(steps[0], velocity * 0.5f, 1e-3f);
    EXPECT_NEAR(steps[0] - steps[1], velocity * 0.5f * Dt(), 1e-3f);
    EXPECT_NEAR(steps[30] - steps[31], velocity * 0.5f * Dt(), 1e-3f);
    EXPECT_GT(steps[58], 0.0f);
    for (int i = 61; i < 70; ++i) EXPECT_EQ(steps[i], 0.0f) << "frame " << i;
    EXPECT_LE(glide->secondsLeft, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rests, DragScrollRestTest, ::testing::Values(RestCase{0}, RestCase{3}, RestCase{20}));

TEST_F(DragScrollTest, NewPressStopsTheGlide) {
    Vec2 at = kCentre;
    Press(at);
    DragBy({20, 0}, 3, at);
    In().InjectTouchEnd(0, at);
    Frames(5);
    ASSERT_GT(glide->secondsLeft, 0.0f);
    Platform::LogCapture log;
    Press(at);
    EXPECT_EQ(glide->secondsLeft, 0.0f);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, "STOP");
    const float x = Pos().x;
    Frames(3);
    EXPECT_FLOAT_EQ(Pos().x, x);
}

struct EdgeCase {
    const char* name;
    Vec3 position;  // the map's centre; the box is 4000 x 4000, the screen half 360 x 640
    bool left, right, upper, lower;
    Vec3 newDelta;
    float percent;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class DragScrollEdgeTest : public DragScrollTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DragScrollEdgeTest, SideIsOutWhenTheEdgeComesInsideTheScreen) {
    const EdgeCase c = GetParam();
    mapObject->Node().SetPosition(c.position);
    EXPECT_EQ(bounds->IsLeftSideOut(), c.left);
    EXPECT_EQ(bounds->IsRightSideOut(), c.right);
    EXPECT_EQ(bounds->IsUpperSideOut(), c.upper);
    EXPECT_EQ(bounds->IsLowerSideOut(), c.lower);
    EXPECT_EQ(bounds->IsOutOfBounds(), c.left || c.right || c.upper || c.lower);
    EXPECT_NEAR(bounds->GetOutOfBoundsPercent(c.newDelta), c.percent, 1e-5f);
}

// Left: s = dx + (left edge + 360); right: s = dx + (360 - right edge); upper: s = dy + (640 - upper edge);
// lower: s = dy + (lower edge + 640); the first out side in that order decides.
INSTANTIATE_TEST_SUITE_P(
    Edges, DragScrollEdgeTest,
    ::testing::Values(
        EdgeCase{"inside", {0, 0, 0}, false, false, false, false, {30, 30, 0}, 0.0f},
        EdgeCase{"left edge on the screen edge", {1640, 0, 0}, false, false, false, false, {5, 0, 0}, 0},
        EdgeCase{"left", {1660, 0, 0}, true, false, false, false, {5, 0, 0}, 0.5f},
        EdgeCase{"left far", {1760, 0, 0}, true, false, false, false, {0, 0, 0}, 1.0f},
        EdgeCase{"right", {-1680, 0, 0}, false, true, false, false, {-15, 0, 0}, 0.5f},
        EdgeCase{"upper", {0, -1370, 0}, false, false, true, false, {0, 15, 0}, 0.5f},
        EdgeCase{"lower", {0, 1400, 0}, false, false, false, true, {0, -15, 0}, 0.5f},
        EdgeCase{"lower, pulled back past the edge", {0, 1400, 0}, false, false, false, true, {0, -60, 0}, 0.0f},
        EdgeCase{"left and upper: left decides", {1660, -1370, 0}, true, false, true, false, {0, 0, 0}, 0.4f}));

TEST_F(DragScrollTest, DragPastAnEdgeIsDampedAndThePushBackReturnsTheMapWithoutAGlide) {
    mapObject->Node().SetPosition({1630, 0, 0});  // the left edge 10 short of the screen's
    Vec2 at = kCentre;
    Press(at);
    DragBy({20, 0}, 1, at);
    EXPECT_FLOAT_EQ(Pos().x, 1650.0f);  // still inside when the step began: the whole step
    DragBy({20, 0}, 1, at);
    // Out by 10: s = 20 + 10, the step is scaled by lerp(0.5, 0, 0.6) = 0.2.
    EXPECT_NEAR(Pos().x, 1654.0f, 1e-3f);
    In().InjectTouchEnd(0, at);
    Frames(1);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_NE(releases[0].x, 0.0f);
    const float pulled = Pos().x;
    EXPECT_LT(pulled, 1650.0f + 40.0f);
    // No glide by the release velocity: the push back moves it left, ten units a frame.
    Frames(1);
    EXPECT_LT(Pos().x, pulled);
    EXPECT_NEAR(pulled - Pos().x, 10.0f, 0.5f);
    Frames(20);
    EXPECT_FALSE(bounds->IsOutOfBounds());
    const float home = Pos().x;
    EXPECT_GT(home, 1620.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(Pos().x, home);
}

struct PinchCase {
    const char* name;
    float startScale;
    float startDistance, endDistance;  // between the two fingers, in pixels
    float expectedScale;
};
void PrintTo(const PinchCase& c, std::ostream* os) {
    *os << c.name;
}

class DragScrollPinchTest : public DragScrollTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(DragScrollPinchTest, PinchScalesInsideTheLimitsAndKeepsItsCentre) {
    const PinchCase c = GetParam();
    content->Node().SetLocalScale(c.startScale);
    const Vec2 mid = kCentre + Vec2{100, 60};  // off the map's origin, so the centre has to be held
    In().InjectTouchBegin(0, mid - Vec2{c.startDistance * 0.5f, 0});
    In().InjectTouchBegin(1, mid + Vec2{c.startDistance * 0.5f, 0});
    Frames(1);
    ASSERT_TRUE(drag->IsPressed());
    In().InjectTouchMove(0, mid - Vec2{c.endDistance * 0.5f, 0});
    In().InjectTouchMove(1, mid + Vec2{c.endDistance * 0.5f, 0});
    Frames(1);
    ASSERT_NE(drag->Marker(), nullptr);
    EXPECT_FLOAT_EQ(content->Node().LocalScale().x, c.expectedScale);
    EXPECT_FLOAT_EQ(content->Node().LocalScale().y, c.expectedScale);
    const Vec3 markWorld = drag->Marker()->Node().Position();
    EXPECT_NEAR(markWorld.x, 100.0f, 1e-3f);
    EXPECT_NEAR(markWorld.y, 60.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pinches, DragScrollPinchTest,
                         ::testing::Values(PinchCase{"spread inside", 3.0f, 100, 120, 3.6f},
                                           PinchCase{"squeeze inside", 3.0f, 100, 80, 2.4f},
                                           PinchCase{"spread to exactly the upper limit", 3.0f, 96, 128, 3.0f},
                                           PinchCase{"spread past the upper limit", 3.0f, 100, 140, 3.0f},
                                           PinchCase{"squeeze to exactly the lower limit", 3.0f, 96, 64, 3.0f},
                                           PinchCase{"squeeze past the lower limit", 3.0f, 100, 60, 3.0f},
                                           PinchCase{"two fingers resting on one pixel", 3.0f, 0, 0, 3.0f}));

TEST_F(DragScrollTest, RefusedPinchFrameIsJudgedAgainNextFrameAndTheLastFingerCarriesOnTheDrag) {
    In().InjectTouchBegin(0, kCentre - Vec2{50, 0});
    In().InjectTouchBegin(1, kCentre + Vec2{50, 0});
    Frames(1);
    // 100 -> 150 would give 4.5: refused, nothing moves.
    In().InjectTouchMove(0, kCentre - Vec2{75, 0});
    In().InjectTouchMove(1, kCentre + Vec2{75, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(content->Node().LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(Pos().x, 0.0f);
    // 150 -> 120 from there: ratio 0.8, taken.
    In().InjectTouchMove(0, kCentre - Vec2{60, 0});
    In().InjectTouchMove(1, kCentre + Vec2{60, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(content->Node().LocalScale().x, 2.4f);

    // Finger 1 lifts: the marker goes once one touch is left, and the drag goes on from finger 0 without a jump.
    In().InjectTouchEnd(1, kCentre + Vec2{60, 0});
    Frames(2);
    EXPECT_EQ(drag->Marker(), nullptr);
    EXPECT_TRUE(drag->IsPressed());
    const Vec3 before = Pos();
    In().InjectTouchMove(0, kCentre - Vec2{40, 0});
    Frames(1);
    EXPECT_NEAR(Pos().x - before.x, 20.0f, 1e-3f);
}

TEST_F(DragScrollTest, TemplateWiresTheTouchAreaAndTheScaledNodeByPath) {
    Mirelock::UI::RegisterMetaComponentTypes();
    Platform::ComponentRegistry::Register<Platform::Collider2D>();
    Platform::ComponentRegistry::Register<Platform::TouchItem>();
    const auto t = Platform::ObjectTemplate::FromJson(Platform::Json::parse(R"({
        "name": "ZoneMap", "position": [0, 0, 0],
        "components": [{"type": "DragScroll", "uiItem": "Touch", "map": "Zones"},
                       {"type": "SmoothBounds"}, {"type": "SmoothScroll"}],
        "children": [{"name": "Area", "components": [{"type": "Collider2D", "shape": "box", "size": [3000, 3000]}]},
                     {"name": "Zones", "scale": [3, 3, 1]},
                     {"name": "Touch", "position": [0, 0, -50],
                      "components": [{"type": "TouchItem", "size": [3000, 3000]}]}]
    })"));
    Platform::SceneObject* made = engine.Instantiate(t);
    auto* fromTemplate = made->GetComponent<DragScroll>();
    ASSERT_NE(fromTemplate, nullptr);
    ASSERT_NE(fromTemplate->uiItem.Get(), nullptr);
    EXPECT_EQ(&fromTemplate->uiItem->Object(), made->FindChild("Touch"));
    EXPECT_EQ(fromTemplate->map.Get(), made->FindChild("Zones"));
    Frames(1);
    Vec2 at = kCentre;
    Press(at);
    ASSERT_TRUE(fromTemplate->IsPressed());
    DragBy({0, -25}, 2, at);
    // The touch area rides on the map, so the finger keeps hitting it; the whole map follows.
    EXPECT_FLOAT_EQ(made->Node().Position().y, -50.0f);
    EXPECT_TRUE(made->GetComponent<SmoothBounds>()->dragScroll.Get() == fromTemplate);
}

}  // namespace
}  // namespace MetaTest
