/*
 * Checks contacts between 2D colliders by moving objects through an engine and reading a shared
 * log in which each object writes whom it met and left. A collider is swept from its last position
 * to the new one, so a fast mover meets what lies in between, unless ResetSweep turns the move
 * into a jump. A contact needs at least one trigger, and both objects hear it while they are
 * active. Point queries by layer and setup from JSON are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/TriggerWorld.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Moves its object every frame, as a shot does.
class Mover : public SceneComponent {
public:
    // In world units per second; Update scales it by the frame time.
    Vec3 velocity;

protected:
    void Update() override { Node().Translate(velocity * FrameClock::DeltaTime()); }
};

// Writes the contacts its object hears, and can switch its own object off at the first enter.
class ContactLog : public SceneComponent, public ITriggerListener2D {
public:
    // Not owned, and written without a null check, so it has to be set before the first contact.
    // Make does this for the objects it creates.
    std::vector<std::string>* log = nullptr;
    bool stopAtFirstEnter = false;

    // An enter is written as "listener+other" and an exit with a minus sign, so one contact
    // between two logged objects gives two entries with the names swapped.
    void OnTriggerEnter2D(Collider2D& other) override {
        log->push_back(Object().Name() + "+" + other.Object().Name());
        // Switches the object off from inside the contact callback, while the step is still
        // handing out contacts.
        if (stopAtFirstEnter) Object().SetActive(false);
    }
    void OnTriggerExit2D(Collider2D& other) override { log->push_back(Object().Name() + "-" + other.Object().Name()); }
};

class TriggerWorldTest : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> log;

    // For a circle, size.x is the radius and size.y is ignored, so {20, 20} is a circle 40 units
    // across, whereas the same box is only 20 wide.
    Collider2D* Make(const std::string& name, Vec3 at, bool trigger, bool circle, Vec2 size) {
        SceneObject* obj = engine.CreateObject(name);
        obj->Node().SetLocalPosition(at);
        auto* c = obj->AddComponent<Collider2D>();
        if (circle)
            c->SetCircle(size.x);
        else
            c->SetBox(size);
        c->SetTrigger(trigger);
        obj->AddComponent<ContactLog>()->log = &log;
        return c;
    }
    // A shot flying right at 2000 units per second, about 33 units a frame.
    Collider2D* Shot(Vec3 at, bool circle = false, Vec3 velocity = {2000, 0, 0}) {
        Collider2D* c = Make("shot", at, true, circle, circle ? Vec2{4, 4} : Vec2{8, 4});
        c->Object().AddComponent<Mover>()->velocity = velocity;
        return c;
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

// A thin target between two steps' positions is still met, once, whatever the shapes.
TEST_F(TriggerWorldTest, FastShotMeetsThinTargetsOnceWithoutTunnelling) {
    struct Case {
        const char* name;
        bool shotCircle;
        bool targetCircle;
        Vec2 targetSize;
        // Degrees around z: the {40, 2} box turned by 90 stands 2 wide and 40 tall in the shot's
        // path.
        float targetTurn;
    };
    const Case cases[] = {
        {"thin box", false, false, {2, 40}, 0},
        {"small circle", false, true, {1, 1}, 0},
        {"circle shot, thin box", true, false, {1, 30}, 0},
        {"circle shot, small circle", true, true, {1, 1}, 0},
        {"turned thin box", false, false, {40, 2}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Collider2D* target = Make("target", {300, 1, 0}, false, c.targetCircle, c.targetSize);
        target->Node().SetLocalRotationZ(c.targetTurn);
        Collider2D* shot = Shot({0, 0, 0}, c.shotCircle);
        // Half a second at 2000 units per second is about 1000 units, well past the target at 300.
        // One step is longer than the shot itself, so comparing end positions alone could skip a
        // thin target.
        engine.Advance(0.5f);  // past the target and far beyond
        // Both objects hear it, in the order their colliders were enabled.
        EXPECT_EQ(log, (std::vector<std::string>{"target+shot", "shot+target", "target-shot", "shot-target"}));
        // Both objects must go before the next case, or its shot would also meet the old target.
        engine.DestroyNow(&shot->Object());
        engine.DestroyNow(&target->Object());
    }
}

// The two solids overlap and log nothing. The second pair stands about 500 units away, so the
// groups cannot mix.
TEST_F(TriggerWorldTest, TwoTriggersTouchTwoSolidsNever) {
    Make("a", {0, 0, 0}, false, false, {50, 50});
    Make("b", {10, 0, 0}, false, true, {20, 20});
    Make("zone", {500, 0, 0}, true, false, {50, 50});
    Make("area", {510, 0, 0}, true, true, {20, 20});
    engine.AdvanceFrames(3);
    // Both triggers: they touch.
    EXPECT_EQ(log, (std::vector<std::string>{"zone+area", "area+zone"}));
}

// The nearer target is met first; a shot that stops there never reaches the farther one in the same step.
TEST_F(TriggerWorldTest, EntersOfOneStepComeInSweepOrder) {
    // The far target is created first, so creation order alone would give the wrong result. The
    // shot's front edge starts at -1 and one step carries it to about 32, past the near edges of
    // both targets at 10 and 28.
    Make("far", {30, 0, 0}, false, false, {4, 40});
    Make("near", {12, 0, 0}, false, false, {4, 40});
    Collider2D* shot = Shot({-5, 0, 0});
    shot->Object().GetComponent<ContactLog>()->stopAtFirstEnter = true;
    engine.AdvanceFrames(4);
    // The shot switches itself off in its own enter, so only the near target hears the exit and
    // the far one is never reported.
    EXPECT_EQ(log, (std::vector<std::string>{"near+shot", "shot+near", "near-shot"}));
}

TEST_F(TriggerWorldTest, ReentryCountsAgainAndADisabledColliderEndsItsContacts) {
    Collider2D* zone = Make("zone", {0, 0, 0}, true, false, {100, 100});
    Collider2D* unit = Make("unit", {0, 0, 0}, false, false, {10, 10});
    engine.AdvanceFrames(2);
    unit->Node().SetLocalPosition({500, 0, 0});
    // The unit is placed at its new position and not swept there, so the contact ends because the
    // shapes no longer overlap.
    unit->ResetSweep();
    engine.AdvanceFrames(2);
    unit->Node().SetLocalPosition({0, 0, 0});
    unit->ResetSweep();
    engine.AdvanceFrames(2);
    EXPECT_EQ(Count("zone+unit"), 2);
    EXPECT_EQ(Count("zone-unit"), 1);
    EXPECT_TRUE(TriggerWorld::InContact(*zone, *unit));

    unit->Object().SetActive(false);
    engine.AdvanceFrames(2);
    EXPECT_EQ(Count("zone-unit"), 2);  // only the side still there hears it
    // The 1 is from the earlier move away; the switched-off unit hears no second exit.
    EXPECT_EQ(Count("unit-zone"), 1);
    // The unit has not moved, but coming back while inside the zone counts as a new enter.
    unit->Object().SetActive(true);
    engine.AdvanceFrames(2);
    EXPECT_EQ(Count("zone+unit"), 3);
}

TEST_F(TriggerWorldTest, AJumpWithAFreshSweepCrossesNothing) {
    Make("wall", {100, 0, 0}, false, false, {10, 400});
    // Made without a Mover, so it changes position only where the test moves it.
    Collider2D* shot = Make("shot", {0, 0, 0}, true, false, {4, 4});
    engine.AdvanceFrames(2);
    shot->Node().SetLocalPosition({200, 0, 0});
    // Without the reset the path from 0 to 200 would cross the wall at 95 to 105 and log a
    // contact.
    shot->ResetSweep();
    engine.AdvanceFrames(2);
    EXPECT_TRUE(log.empty());
    shot->Node().SetLocalPosition({0, 0, 0});  // no reset: the way back sweeps through the wall
    engine.AdvanceFrames(2);
    EXPECT_EQ(Count("shot+wall"), 1);
}

TEST_F(TriggerWorldTest, PointQueriesSeeOnlyTheirLayerAndLiveShapes) {
    Collider2D* hero = Make("hero", {0, 0, 0}, false, false, {100, 100});
    hero->SetLayer("Heroes");
    Collider2D* round = Make("round", {300, 0, 0}, false, true, {40, 40});
    round->SetLayer("Heroes");
    // Stays on the default layer in the same place as the hero, so a query that ignored layers
    // could return the wrong collider.
    Make("enemy", {0, 0, 0}, false, false, {100, 100});
    struct Case {
        Vec2 point;
        const char* layer;
        Collider2D* expected;
    };
    const Case cases[] = {
        {{40, -40}, "Heroes", hero},    {{60, 0}, "Heroes", nullptr}, {{330, 0}, "Heroes", round},
        {{330, 30}, "Heroes", nullptr}, {{0, 0}, "Enemies", nullptr},
    };
    // The circle has radius 40: (330, 0) is 30 from its centre and hits, while (330, 30) is about
    // 42.4 away and misses, though a box of that reach would contain it. No collider is on the
    // "Enemies" layer, so that query finds nothing.
    for (const Case& c : cases) EXPECT_EQ(TriggerWorld::OverlapPoint(c.point, c.layer), c.expected);
    EXPECT_EQ(TriggerWorld::OverlapPointAll({0, 0}, "Default").size(), 1u);
    hero->SetEnabled(false);
    EXPECT_EQ(TriggerWorld::OverlapPoint({0, 0}, "Heroes"), nullptr);
}

TEST_F(TriggerWorldTest, ATemplateSetsTheShapeTriggerAndLayer) {
    // The collider belongs to no object or engine; Configure only fills in its shape data.
    Collider2D c;
    c.Configure(Json::parse(R"({"shape": "circle", "radius": 18, "offset": [1, 2], "isTrigger": true,
                                "layer": "Shots"})"));
    EXPECT_EQ(c.Shape().kind, ShapeKind::Circle);
    EXPECT_FLOAT_EQ(c.Shape().radius, 18.0f);
    EXPECT_FLOAT_EQ(c.Shape().offset.y, 2.0f);
    EXPECT_TRUE(c.Shape().isTrigger);
    EXPECT_EQ(c.Shape().layer, "Shots");
    // A second Configure on the same collider replaces the circle with a box.
    c.Configure(Json::parse(R"({"shape": "box", "size": [30, 40], "enabled": false})"));
    EXPECT_EQ(c.Shape().kind, ShapeKind::Box);
    EXPECT_FLOAT_EQ(c.Shape().size.y, 40.0f);
    EXPECT_FALSE(c.Shape().enabled);
}

}  // namespace
}  // namespace Platform
