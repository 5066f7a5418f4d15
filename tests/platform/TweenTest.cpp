/*
 * Checks the tween engine through googletest: how tweens interpolate, which callbacks they fire
 * and in what order, and when their handles go dead. Most tests share a fixture that owns an
 * engine, one scene node and a log of callback names; they build tweens on that node, advance time
 * by hand and compare the node or the log with numbers worked out beforehand. Two ways of driving
 * time are used: Step updates only the tweens, while Engine::RunFrame runs a whole frame, which
 * deferred destruction and routines need. Tweens do nothing inside the call that builds them, so a
 * test has to step before it can see an effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Platform {
namespace {

// Absolute tolerance for float comparisons. Tests that read angles or positions along a path pass
// a wider one.
constexpr float kEps = 1e-4f;

// Uses the non-fatal EXPECT form, so one failing axis still lets the other two report. A failure
// points at these lines rather than at the caller, which is why the table-driven tests add a
// SCOPED_TRACE.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Each test gets a newly constructed fixture, so tweens left running by one test cannot reach the
// next.
class TweenTest : public ::testing::Test {
protected:
    // Advances the tweens alone, without a frame: no routines run and no deferred destruction
    // happens. The step sizes used with it, such as 0.25 and 0.5, are mostly exact in binary, so
    // they add up to a duration without rounding.
    void Step(float dt) { engine.Tweens().Update(dt); }
    // Records callbacks in the order they fire.
    Tween& Watch(Tween& t, const std::string& name) {
        // The name is copied into each lambda because the callbacks outlive this call, and this is
        // captured to reach log. Each setter holds one callback, so setting OnKill again after
        // Watch replaces the recorder, as the KillAll test does on purpose.
        t.OnStart([this, name] { log.push_back(name + ".start"); })
            .OnStepComplete([this, name] { log.push_back(name + ".step"); })
            .OnComplete([this, name] { log.push_back(name + ".complete"); })
            .OnKill([this, name] { log.push_back(name + ".kill"); });
        return t;
    }

    // The declaration order matters: obj is created from engine and node refers into obj, so
    // engine must be constructed first. In reverse, log is destroyed before engine, which relies
    // on an engine firing no callbacks as it goes; the last test checks that.
    Engine engine;
    SceneObject* obj = engine.CreateObject("Obj");
    SceneNode& node = obj->Node();
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

// Runs one tween kind per table row under a parent that is moved and turned, so that a mix-up of
// world and local space shows up as a wrong number.
TEST_F(TweenTest, NodeTweensInterpolateTheirPropertyAndLandExactly) {
    SceneObject* parent = engine.CreateObject("Parent");
    parent->Node().SetLocalPosition({100, 0, 0});
    parent->Node().SetLocalRotationZ(30);
    // One row: make builds the tween, read fetches the property it should change, and half and end
    // are the expected readings after 0.5 s and 1 s. Rotation rows pack their angles into a Vec3
    // so that one comparison serves all rows.
    struct Case {
        const char* name;
        std::function<Tween(SceneNode&)> make;
        std::function<Vec3(const SceneNode&)> read;
        Vec3 half;
        Vec3 end;
    };
    // The child starts at the parent's world position with no local rotation, so its local
    // position is zero while its world position is x 100 and its world angle 30. DOMoveX to 120
    // therefore passes 110, and DORotate to 120 passes a world angle of 75, which is 45 locally
    // once the parent's 30 is taken off.
    const Case cases[] = {
        {"DOMove",
         [](SceneNode& n) {
             return DOMove(n, {110, 20, -4}, 1);
         },
         [](const SceneNode& n) { return n.Position(); },
         {105, 10, -2},
         {110, 20, -4}},
        {"DOLocalMove",
         [](SceneNode& n) {
             return DOLocalMove(n, {10, 20, -4}, 1);
         },
         [](const SceneNode& n) { return n.LocalPosition(); },
         {5, 10, -2},
         {10, 20, -4}},
        {"DOMoveX keeps y and z",
         [](SceneNode& n) { return DOMoveX(n, 120, 1); },
         [](const SceneNode& n) { return n.Position(); },
         {110, 0, 0},
         {120, 0, 0}},
        {"DOLocalMoveY",
         [](SceneNode& n) { return DOLocalMoveY(n, -8, 1); },
         [](const SceneNode& n) { return n.LocalPosition(); },
         {0, -4, 0},
         {0, -8, 0}},
        {"DOScale uniform",
         [](SceneNode& n) { return DOScale(n, 3.0f, 1); },
         [](const SceneNode& n) { return n.LocalScale(); },
         {2, 2, 2},
         {3, 3, 3}},
        {"DOScaleX keeps y",
         [](SceneNode& n) { return DOScaleX(n, 0.0f, 1); },
         [](const SceneNode& n) { return n.LocalScale(); },
         {0.5f, 1, 1},
         {0, 1, 1}},
        {"DOScaleY",
         [](SceneNode& n) { return DOScaleY(n, 2.0f, 1); },
         [](const SceneNode& n) { return n.LocalScale(); },
         {1, 1.5f, 1},
         {1, 2, 1}},
        {"DOLocalRotate",
         [](SceneNode& n) { return DOLocalRotate(n, 90, 1); },
         [](const SceneNode& n) { return Vec3(n.LocalRotationZ(), 0, 0); },
         {45, 0, 0},
         {90, 0, 0}},
        {"DORotate is world",
         [](SceneNode& n) { return DORotate(n, 120, 1); },
         [](const SceneNode& n) { return Vec3(n.RotationZ(), n.LocalRotationZ(), 0); },
         {75, 45, 0},
         {120, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps the property changes of earlier rows out of the starting
        // values.
        SceneObject* o = engine.CreateObject(c.name, parent);
        o->Node().SetPosition({100, 0, 0});
        // Linear easing makes the value at half the time the midpoint, which is what the half
        // column holds.
        Tween t = c.make(o->Node()).SetEase(EaseKind::Linear);
        Step(0.5f);
        ExpectNear(c.read(o->Node()), c.half);
        Step(0.5f);
        ExpectNear(c.read(o->Node()), c.end);
        // A tween that reaches its end is killed automatically unless SetAutoKill(false) was
        // called, so the handle is dead here.
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, NewTweensUseTheLibraryDefaultEase) {
    DOLocalMoveX(node, 1.0f, 1.0f);
    Step(0.5f);
    // The move goes from 0 to 1 in one second, so the position is the eased progress itself and
    // can be compared directly with Evaluate.
    EXPECT_NEAR(node.LocalPosition().x, Evaluate(kDefaultEase, 0.5f), kEps);
}

// The start is sampled when the delay runs out. With 6 written during the delay, half of the way
// to 10 is 6 + 4 * 0.5 = 8; a start captured when the tween was made would give 5.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    node.SetLocalX(0);
    DOLocalMoveX(node, 10, 1).SetDelay(0.5f).SetEase(EaseKind::Linear);
    Step(0.25f);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);  // nothing moves during the delay
    node.SetLocalX(6);
    Step(0.25f);  // the delay ends: the start is read now
    Step(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 8.0f, kEps);
}

// The second step uses up the delay exactly, so the tween starts with no time elapsed and still
// counts as updated. The two steps after it cover the 0.5 s duration.
TEST_F(TweenTest, OnStartFiresAfterTheDelayAndCompletionCallbacksComeInOrder) {
    int updates = 0;
    Tween t = DOLocalMoveX(node, 1, 0.5f).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    Watch(t, "t");
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    Step(0.25f);
    EXPECT_EQ(log, Strings{"t.start"});
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(log, (Strings{"t.start", "t.step", "t.complete", "t.kill"}));
    EXPECT_EQ(updates, 3);  // the update that ended the delay, the middle one and the last one
}

// Even a zero duration waits for an update, which lets the caller attach callbacks after building
// the tween. An update of zero seconds is enough to run its whole life, from start to kill.
TEST_F(TweenTest, NothingRunsInsideTheBuildingCallAndZeroDurationLandsOnTheNextUpdate) {
    Tween t = DOLocalMove(node, {5, 5, 0}, 0.0f);
    Watch(t, "t");
    EXPECT_TRUE(log.empty());
    ExpectNear(node.LocalPosition(), {0, 0, 0});
    EXPECT_TRUE(t.IsActive());
    Step(0.0f);
    EXPECT_EQ(log, (Strings{"t.start", "t.step", "t.complete", "t.kill"}));
    ExpectNear(node.LocalPosition(), {5, 5, 0});
    EXPECT_FALSE(t.IsActive());
}

// Compares the ways to end a tween early. Plain kills leave the value where it is and fire only
// the kill callback; the completing forms jump to the end value and fire step and complete first.
TEST_F(TweenTest, KillCompleteAndKillWithCompletion) {
    // act ends the tween, expected is the whole log afterwards, and x is where the node must stay:
    // 10 * 0.25 = 2.5 when stopped in place, or 10 when completed.
    struct Case {
        const char* name;
        std::function<void(Tween&)> act;
        Strings expected;
        float x;
    };
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, {"t.start", "t.kill"}, 2.5f},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, {"t.start", "t.step", "t.complete", "t.kill"}, 10},
        {"Complete", [](Tween& t) { t.Complete(); }, {"t.start", "t.step", "t.complete", "t.kill"}, 10},
        {"engine Kill by target", [this](Tween&) { engine.Tweens().Kill(&node); }, {"t.start", "t.kill"}, 2.5f},
        {"engine Complete by target",
         [this](Tween&) { engine.Tweens().Complete(&node); },
         {"t.start", "t.step", "t.complete", "t.kill"},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The position is reset before each row because the tween reads its start from the node,
        // and the previous row left it at 2.5 or 10.
        node.SetLocalX(0);
        Tween t = DOLocalMoveX(node, 10, 1).SetEase(EaseKind::Linear);
        Watch(t, "t");
        Step(0.25f);
        // Acting through a copy shows that handles refer to a shared tween: ending it through the
        // copy also makes t inactive.
        Tween copy = t;
        c.act(copy);
        EXPECT_EQ(log, c.expected);
        EXPECT_NEAR(node.LocalPosition().x, c.x, kEps);
        EXPECT_FALSE(t.IsActive());
        Step(1.0f);  // a dead tween never moves or calls again
        EXPECT_EQ(log, c.expected);
        EXPECT_NEAR(node.LocalPosition().x, c.x, kEps);
    }
}

// OnKill runs while the tween is still readable, so a callback can tell a completed tween from one
// that was cut short. Only after the callback does the handle turn inactive.
TEST_F(TweenTest, StateIsReadableInsideOnKill) {
    // Both fields start out false, so a callback that did not run would fail the check on active.
    struct Seen {
        bool active = false;
        bool complete = false;
    };
    Seen killed, completed;
    Tween a = DOLocalMoveX(node, 1, 1);
    a.OnKill([&] { killed = {a.IsActive(), a.IsComplete()}; });
    // Half as long as the first tween, so the single step of 0.5 s completes this one and leaves
    // the other halfway, to be killed by hand.
    Tween b = DOLocalMoveY(node, 1, 0.5f);
    b.OnKill([&] { completed = {b.IsActive(), b.IsComplete()}; });
    Step(0.5f);
    a.Kill();
    EXPECT_TRUE(killed.active);
    EXPECT_FALSE(killed.complete);
    EXPECT_TRUE(completed.active);
    EXPECT_TRUE(completed.complete);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> xAfterEachQuarter;  // updates of 0.25 s on a 0.5 s tween from 0 to 4
    };
    // In the Incremental row each loop begins where the last one ended, so three loops of 4 reach
    // 12. Yoyo ends at the start after an even number of loops and at the far end after an odd
    // number. The end of the last loop shows that loop's own end value, as the final 4 of the
    // Restart row does.
    const Case cases[] = {
        {LoopType::Restart, 2, {2, 0, 2, 4}},  // landing on a loop boundary shows the next loop's start
        {LoopType::Yoyo, 2, {2, 4, 2, 0}},
        {LoopType::Yoyo, 3, {2, 4, 2, 0, 2, 4}},
        {LoopType::Incremental, 3, {2, 4, 6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        // Packs the loop type and the count into one number, so a failure names its row: the
        // type's value times ten plus the loops.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        log.clear();
        node.SetLocalX(0);
        Tween t = DOLocalMoveX(node, 4, 0.5f).SetEase(EaseKind::Linear).SetLoops(c.loops, c.type);
        Watch(t, "t");
        for (float x : c.xAfterEachQuarter) {
            Step(0.25f);
            EXPECT_NEAR(node.LocalPosition().x, x, kEps);
        }
        // Each loop fires a step, the last one included, while start, complete and kill fire once
        // for the whole tween.
        Strings expected{"t.start"};
        for (int i = 0; i < c.loops; ++i) expected.push_back("t.step");
        expected.push_back("t.complete");
        expected.push_back("t.kill");
        EXPECT_EQ(log, expected);
    }
}

// Forty steps of 0.25 s make 10 s, which is 20 loops of 0.5 s. Duration(true) covers all loops and
// is infinite here, while Duration(false) is the length of one loop.
TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCountTheirLoops) {
    Tween t = DOLocalMoveX(node, 4, 0.5f).SetLoops(-1);
    Watch(t, "t");
    for (int i = 0; i < 40; ++i) Step(0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_EQ(t.Duration(true), std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.Duration(false), 0.5f);
    // Complete ends it at the end of the loop it is in.
    Step(0.25f);
    t.Complete();
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, kEps);
    EXPECT_EQ(log.back(), "t.kill");
    EXPECT_EQ(log[log.size() - 2], "t.complete");
}

// With SetRelative the end value counts as an offset from the start, so x goes from 1 to 11 while
// y and z keep their values.
TEST_F(TweenTest, RelativeAndBlendableMovesAddUp) {
    node.SetLocalPosition({1, 2, 3});
    DOLocalMove(node, {10, 0, 0}, 1).SetRelative().SetEase(EaseKind::Linear);
    Step(1.0f);
    ExpectNear(node.LocalPosition(), {11, 2, 3});

    // Two overlapping blendable moves and a plain write in between: each adds only its own share.
    node.SetLocalPosition({0, 0, 0});
    // After 0.25 s the first move has added a quarter of 10 and the second half of -20, giving 2.5
    // and -10. An ordinary tween would write a whole position and wipe out the other's share,
    // along with the z written below.
    DOBlendableLocalMoveBy(node, {10, 0, 0}, 1).SetEase(EaseKind::Linear);
    DOBlendableLocalMoveBy(node, {0, -20, 0}, 0.5f).SetEase(EaseKind::Linear);
    Step(0.25f);
    ExpectNear(node.LocalPosition(), {2.5f, -10, 0});
    node.SetLocalZ(-7);
    Step(0.25f);
    ExpectNear(node.LocalPosition(), {5, -20, -7});
    Step(0.5f);
    ExpectNear(node.LocalPosition(), {10, -20, -7});

    SceneObject* parent = engine.CreateObject("P");
    // With the parent scaled by 2, a world offset of 4 is a local offset of 2, so adding the
    // offset in local space would show up as 8.
    parent->Node().SetLocalScale(2.0f);
    SceneObject* child = engine.CreateObject("C", parent);
    DOBlendableMoveBy(child->Node(), {4, 0, 0}, 0.5f);
    DOBlendableMoveBy(child->Node(), {0, 6, 0}, 0.5f);
    Step(0.5f);
    ExpectNear(child->Node().Position(), {4, 6, 0});  // world offsets, whatever the parent's scale
}

// Covers how the target angle is read. Fast takes the shorter way round, FastBeyond360 uses the
// raw numbers, and LocalAxisAdd and SetRelative add to the starting angle.
TEST_F(TweenTest, RotationModes) {
    struct Case {
        const char* name;
        float from;
        float to;
        RotateMode mode;
        bool relative;
        float half;
        float end;
    };
    // For example, 725 is 5 past two full turns, so the short way to 0 is 5 degrees back and the
    // halfway point is 722.5, equal to 2.5. In the add row 90 + 450 gives 540, and half of the way
    // there is 315.
    const Case cases[] = {
        {"shortest way over 0", 350, 10, RotateMode::Fast, false, 0, 10},
        {"shortest way backwards", 10, 350, RotateMode::Fast, false, 0, 350},
        {"shortest way from a wound angle", 725, 0, RotateMode::Fast, false, 2.5f, 0},
        {"beyond 360 keeps full turns", 0, 720, RotateMode::FastBeyond360, false, 360, 720},
        {"beyond 360 backwards", 90, -270, RotateMode::FastBeyond360, false, -90, -270},
        {"add", 90, 450, RotateMode::LocalAxisAdd, false, 315, 540},
        {"relative", 30, -60, RotateMode::Fast, true, 0, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node.SetLocalRotationZ(c.from);
        Tween t = DOLocalRotate(node, c.to, 1, c.mode).SetEase(EaseKind::Linear);
        if (c.relative) t.SetRelative();
        Step(0.5f);
        // The halfway angle is compared modulo a full turn, since going from 350 to 10 may read as
        // 360 or as 0 in the middle. Taking the smaller of off and 360 - off also accepts a
        // difference just under 360.
        const float off = std::fmod(std::fabs(node.LocalRotationZ() - c.half), 360.0f);
        EXPECT_LT(std::fmin(off, 360.0f - off), 1e-3f) << node.LocalRotationZ();
        Step(0.5f);
        // The end angle is compared without wrapping, so the wound result 720 must not collapse to
        // 0, and 350 to 10 must read 10 rather than 370.
        EXPECT_NEAR(node.LocalRotationZ(), c.end, 1e-3f);
    }
}

// Kill and IsTweening match a tween by its target or by its id. Only the first tween targets the
// node by construction; the second carries the node as its id, the fourth has it set as target,
// and the third shares only the other object and a text id.
TEST_F(TweenTest, EngineOperationsMatchTargetOrId) {
    SceneObject* other = engine.CreateObject("Other");
    int aKills = 0, bKills = 0, cKills = 0, dKills = 0;
    Tween a = DOLocalMoveX(node, 1, 1).OnKill([&] { ++aKills; });
    Tween b = DOLocalMoveX(other->Node(), 1, 1).SetId(&node).OnKill([&] { ++bKills; });
    Tween c = DOLocalMoveX(other->Node(), 1, 1).SetId("hint").OnKill([&] { ++cKills; });
    Tween d = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(&node).OnKill([&] { ++dKills; });
    EXPECT_TRUE(engine.Tweens().IsTweening(&node));
    EXPECT_TRUE(engine.Tweens().IsTweening("hint"));
    EXPECT_FALSE(engine.Tweens().IsTweening("other"));
    // A null key matches no tween, not even those without an id.
    EXPECT_EQ(engine.Tweens().Kill(nullptr), 0);
    EXPECT_EQ(engine.Tweens().Kill(&node), 3);  // a by target, b by id, d by target
    EXPECT_EQ((std::vector<int>{aKills, bKills, cKills, dKills}), (std::vector<int>{1, 1, 0, 1}));
    EXPECT_FALSE(a.IsActive() || b.IsActive() || d.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(engine.Tweens().IsTweening(&node));
    EXPECT_EQ(engine.Tweens().Kill("hint"), 1);
    EXPECT_EQ(cKills, 1);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

// KillAll covers the tweens that exist when it is called. The one made inside a kill callback is
// neither counted nor killed. Each tween runs through its whole ending before the next one begins,
// so the log is grouped by tween.
TEST_F(TweenTest, KillAllFiresEveryOnKillAndSparesTweensMadeByThem) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        log.clear();
        Tween a = DOLocalMoveX(node, 1, 1);
        Tween b = DOScale(node, 2.0f, 1);
        Watch(a, "a");
        Watch(b, "b");
        Tween late;
        // Replaces the recorder set by Watch, so it has to log the kill itself.
        a.OnKill([&] {
            log.push_back("a.kill");
            late = DOLocalMoveY(node, 1, 1);
        });
        Step(0.25f);
        EXPECT_EQ(engine.Tweens().KillAll(complete), 2);
        const Strings expected =
            complete ? Strings{"a.start", "b.start", "a.step", "a.complete", "a.kill", "b.step", "b.complete", "b.kill"}
                     : Strings{"a.start", "b.start", "a.kill", "b.kill"};
        EXPECT_EQ(log, expected);
        EXPECT_TRUE(late.IsActive());
        // Ends the surviving tween so that the second pass again finds exactly two tweens to kill.
        late.Kill();
    }
}

// Two tweens of the same kind lose their object. The next update kills both and fires their
// OnKill, but only one warning naming that kind is logged.
TEST_F(TweenTest, DestroyedObjectKillsItsTweensWithOneWarningPerKind) {
    LogCapture capture;
    int kills = 0;
    SceneObject* doomed = engine.CreateObject("Doomed");
    Tween a = DOLocalMoveZ(doomed->Node(), 1, 1).OnKill([&] { ++kills; });
    Tween b = DOLocalMoveZ(doomed->Node(), 2, 1).OnKill([&] { ++kills; });
    Step(0.25f);
    engine.DestroyNow(doomed);
    Step(0.25f);
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    int warnings = 0;
    for (const LogEntry& e : capture.Entries())
        if (e.level == LogLevel::Warning && e.text.find("DOLocalMoveZ") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// A getter and setter tween has no scene object of its own, so SetLink supplies the one whose
// destruction ends it. The value rises by 1 a second: it reaches 2 in the frame in which the owner
// is still alive, and the following frame kills the tween before it can write 3.
TEST_F(TweenTest, SetLinkTiesAnyTweenToAnObjectAndDeferredDestroyWaitsForTheFrameEnd) {
    float value = 0;
    int kills = 0;
    SceneObject* owner = engine.CreateObject("Owner");
    Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 10.0f)
                  .SetEase(EaseKind::Linear)
                  .SetLink(owner)
                  .OnKill([&] { ++kills; });
    engine.RunFrame(1.0f);
    EXPECT_NEAR(value, 1.0f, kEps);
    engine.Destroy(owner);  // deferred: the owner answers until the end of this frame
    EXPECT_TRUE(t.IsActive());
    engine.RunFrame(1.0f);
    EXPECT_NEAR(value, 2.0f, kEps);
    EXPECT_EQ(kills, 0);
    engine.RunFrame(1.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(value, 2.0f, kEps);
    EXPECT_FALSE(t.IsActive());
}

// Slots are reused, so a handle must recognise its own tween and not just its slot. Fifty finished
// tweens leave fifty stale handles, none of which may read or change the live one.
TEST_F(TweenTest, StaleHandlesReadInactiveAndControlNothing) {
    std::vector<Tween> old;
    for (int i = 0; i < 50; ++i) {
        Tween t = DOLocalMoveX(node, 1, 0);
        old.push_back(t);
        Step(0);  // completes and frees the slot for the next one
    }
    int liveKills = 0;
    Tween live = DOLocalMoveX(node, 5, 1).OnKill([&] { ++liveKills; });
    for (Tween& t : old) {
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        EXPECT_FALSE(t.IsComplete());
        EXPECT_EQ(t.Elapsed(), 0.0f);
        t.Kill();
        t.Complete();
        t.Pause();
        // If a stale handle reached the live tween, Loops() would read 3 and the kill count would
        // come to 100 rather than 1.
        t.SetLoops(3).OnKill([&] { liveKills += 100; });
    }
    EXPECT_TRUE(live.IsActive());
    EXPECT_TRUE(live.IsPlaying());
    EXPECT_EQ(live.Loops(), 1);
    live.Kill();
    EXPECT_EQ(liveKills, 1);
    EXPECT_FALSE(Tween().IsActive());
}

// Changes the set of tweens from inside their callbacks, while the engine is in the middle of an
// update. The blocks share one node and clear the log to stay independent.
TEST_F(TweenTest, CallbacksMayKillMakeAndDestroy) {
    // Kill itself while updating: no completion afterwards, one OnKill.
    {
        log.clear();
        Tween self = DOLocalMoveX(node, 1, 0.5f);
        Watch(self, "self");
        // The step of 1 s is longer than the 0.5 s duration, so this update would also have
        // completed the tween. OnUpdate runs before the completion callbacks, and its kill
        // suppresses them.
        self.OnUpdate([&] { self.Kill(); });
        Step(1.0f);
        EXPECT_EQ(log, (Strings{"self.start", "self.kill"}));
    }
    // Kill a tween that comes later in the same update: it never moves again.
    {
        log.clear();
        node.SetLocalY(0);
        // Declared before the first tween so that its callback can refer to it, but filled in
        // afterwards, which puts the victim later in the update order. It is killed before it
        // starts, so its log has no start entry.
        Tween victim;
        Tween first = DOLocalMoveX(node, 1, 1).OnUpdate([&] { victim.Kill(); });
        victim = DOLocalMoveY(node, 8, 1);
        Watch(victim, "victim");
        Step(0.5f);
        EXPECT_EQ(log, Strings{"victim.kill"});
        EXPECT_EQ(node.LocalPosition().y, 0.0f);
        // Ends the tween before the block closes, because its callback holds a reference to a
        // local of that block.
        first.Kill();
    }
    // A tween made inside a callback is first updated by the next update.
    {
        log.clear();
        Tween made;
        DOLocalMoveX(node, 1, 0).OnComplete([&] {
            made = DOLocalMoveY(node, 1, 0);
            Watch(made, "made");
        });
        Step(0);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(made.IsActive());
        Step(0);
        EXPECT_EQ(log, (Strings{"made.start", "made.step", "made.complete", "made.kill"}));
    }
    // Destroy the object another tween animates: that tween is killed before it writes again.
    {
        log.clear();
        SceneObject* doomed = engine.CreateObject("Doomed");
        // Clearing the pointer makes the destruction happen once, even if the callback runs again.
        // The second tween is killed within this same update, before its first write, so only its
        // kill is logged.
        Tween first = DOLocalMoveX(node, 1, 1).OnUpdate([&] {
            if (doomed) engine.DestroyNow(doomed);
            doomed = nullptr;
        });
        Tween second = DOLocalMoveX(doomed->Node(), 1, 1);
        Watch(second, "second");
        Step(0.5f);
        EXPECT_EQ(log, Strings{"second.kill"});
        first.Kill();
    }
}

// Follows one tween of 8 units per second through its controls. Paused time does not count: 0.25 s
// before the pause and 0.25 s after it make 0.5 s, so x is 4.
TEST_F(TweenTest, PausePlayRestartGotoAndAutoKill) {
    node.SetLocalX(0);
    Tween t = DOLocalMoveX(node, 8, 1).SetEase(EaseKind::Linear).SetAutoKill(false);
    Watch(t, "t");
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, kEps);
    t.Play();
    Step(0.25f);
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, kEps);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, kEps);

    t.Goto(0.75f);  // silent, and paused there
    EXPECT_NEAR(node.LocalPosition().x, 6.0f, kEps);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Only 0.25 s was left after the jump to 0.75, so the tween ends here. With auto kill off it
    // stays active and complete, which is what makes the restart below possible.
    Step(0.5f);
    EXPECT_EQ(log, (Strings{"t.start", "t.step", "t.complete"}));  // no auto kill
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_NEAR(node.LocalPosition().x, 8.0f, kEps);

    t.Restart();
    EXPECT_NEAR(node.LocalPosition().x, 0.0f, kEps);
    Step(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, kEps);
    EXPECT_EQ(log.back(), "t.start");  // a restart starts over, OnStart included
    t.Kill();
    EXPECT_EQ(log.back(), "t.kill");
}

// The first loop ends at 0.5 s with 0.25 s of the step still left over. Completing inside the
// callback must discard that remainder; carried into a second loop it would leave x at 2 instead
// of 4. Elapsed then reads the full three loops, 3 * 0.5 = 1.5.
TEST_F(TweenTest, CompletingFromInsideItsOwnCallbackEndsTheUpdate) {
    node.SetLocalX(0);
    int completions = 0;
    Tween t = DOLocalMoveX(node, 4, 0.5f).SetEase(EaseKind::Linear).SetLoops(3).SetAutoKill(false);
    t.OnStepComplete([&] { t.Complete(); }).OnComplete([&] { ++completions; });
    Step(0.75f);  // the first loop ends inside this update and completes the whole tween
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.CompletedLoops(), 3);
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, kEps);
    Step(0.25f);
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, kEps);
    EXPECT_NEAR(t.Elapsed(), 1.5f, kEps);
}

// SetSpeedBased turns the duration argument into units per second. The distance from 2 to 12 is
// 10, so at speed 5 the tween lasts 2 s and has reached 7 after the first second.
TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtTheStart) {
    node.SetLocalX(2);
    Tween t = DOLocalMoveX(node, 12, 5.0f).SetSpeedBased().SetEase(EaseKind::Linear);
    Step(1.0f);
    EXPECT_NEAR(t.Duration(), 2.0f, kEps);
    EXPECT_NEAR(node.LocalPosition().x, 7.0f, kEps);
    Step(1.0f);
    EXPECT_FALSE(t.IsActive());
}

// The same To call works for float, Vec2, Vec3 and colour through a getter and a setter. White to
// (0, 0, 1, 0) is at red 0.5, blue 1 and alpha 0.5 halfway; the last check asks for the exact end
// colour rather than a near one.
TEST_F(TweenTest, GenericValuesThroughGetterAndSetter) {
    float f = 1;
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    ColorRgba c = ColorRgba::White;
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, 3.0f, 1).SetEase(EaseKind::Linear);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(4, -2), 1).SetEase(EaseKind::Linear);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(3, 3, 3), 1).SetEase(EaseKind::Linear);
    Tweens::To([&] { return c; }, [&](ColorRgba v) { c = v; }, ColorRgba(0, 0, 1, 0), 1).SetEase(EaseKind::Linear);
    Step(0.5f);
    EXPECT_NEAR(f, 2.0f, kEps);
    EXPECT_NEAR(v2.x, 2.0f, kEps);
    EXPECT_NEAR(v2.y, -1.0f, kEps);
    ExpectNear(v3, {2, 2, 2});
    EXPECT_NEAR(c.r, 0.5f, kEps);
    EXPECT_NEAR(c.b, 1.0f, kEps);
    EXPECT_NEAR(c.a, 0.5f, kEps);
    Step(0.5f);
    EXPECT_EQ(c, ColorRgba(0, 0, 1, 0));
}

TEST_F(TweenTest, PunchSwingsAndComesBack) {
    node.SetLocalScale(1.0f);
    DOPunchScale(node, {0.2f, 0.2f, 0}, 1.0f, 0, 1.05f).SetEase(EaseKind::Linear);
    Step(0.5f);
    ExpectNear(node.LocalScale(), {1.2f, 1.2f, 1});  // one swing out, at its peak halfway
    Step(0.5f);
    ExpectNear(node.LocalScale(), {1, 1, 1});

    // With vibrato the swings alternate around the start and shrink.
    DOPunchPosition(node, {10, 0, 0}, 1.0f, 3, 1.0f).SetEase(EaseKind::Linear);
    // The samples fall 0.125 s apart, which puts indices 0, 2, 4 and 6 on the peaks. Each peak
    // changes sign and is 2.5 smaller than the one before: 10, -7.5, 5, -2.5. The last sample is
    // the end, back at the start position.
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Step(0.125f);
        xs.push_back(node.LocalPosition().x);
    }
    EXPECT_NEAR(xs[0], 10.0f, kEps);  // first half swing peak
    EXPECT_NEAR(xs[2], -7.5f, kEps);  // back past the start, smaller
    EXPECT_NEAR(xs[4], 5.0f, kEps);
    EXPECT_NEAR(xs[6], -2.5f, kEps);
    EXPECT_NEAR(xs[7], 0.0f, kEps);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtRest) {
    // Seeding before the shake is built makes the draws from this generator the same on each run.
    EngineRandom::Secondary().Seed(7);
    node.SetLocalPosition({5, 5, 0});
    DOShakePosition(node, 1.0f, Vec3(3, 2, 0), 20, 90, true).SetEase(EaseKind::Linear);
    // The limits below would also hold for a shake that did nothing, so this flag records that the
    // node really left its place.
    bool moved = false;
    for (int i = 0; i < 16; ++i) {
        Step(1.0f / 16);
        const Vec3 off = node.LocalPosition() - Vec3(5, 5, 0);
        EXPECT_LE(std::fabs(off.x), 3.0f + kEps);
        EXPECT_LE(std::fabs(off.y), 2.0f + kEps);
        moved = moved || off.Length() > 0.1f;
    }
    EXPECT_TRUE(moved);
    ExpectNear(node.LocalPosition(), {5, 5, 0});
}

// Progress is measured by distance along the path, not by waypoint, so uneven legs are run at the
// same speed.
TEST_F(TweenTest, PathsRunAtConstantSpeedAndCanFaceAlongThePath) {
    node.SetPosition({0, 0, 0});
    Tween line = DOPath(node, {{30, 0, 0}, {30, 40, 0}}, 1.0f, PathType::Linear).SetEase(EaseKind::Linear);
    // The length can be read before the first update. It counts the leg from the node to the first
    // point, 30 + 40 = 70; a tween that is not a path reports -1.
    EXPECT_NEAR(line.PathLength(), 70.0f, 1e-3f);
    EXPECT_EQ(DOLocalMoveX(node, 1, 1).PathLength(), -1.0f);
    // Removes both the path and the move made just above, which would otherwise write to the same
    // node during the steps below.
    engine.Tweens().Kill(&node);
    line = DOPath(node, {{30, 0, 0}, {30, 40, 0}}, 1.0f, PathType::Linear).SetEase(EaseKind::Linear).SetLookAt(0.01f);
    Step(0.25f);  // 17.5 units along the first leg, heading +x
    ExpectNear(node.Position(), {17.5f, 0, 0}, 1e-3f);
    // Moving along +x gives an angle of -90 and moving along +y gives 0, so the node's own +y side
    // is the one that faces along the path.
    EXPECT_NEAR(node.RotationZ(), -90.0f, 1e-2f);
    Step(0.5f);  // 52.5 units: 22.5 up the second leg, heading +y
    ExpectNear(node.Position(), {30, 22.5f, 0}, 1e-3f);
    EXPECT_NEAR(node.RotationZ(), 0.0f, 1e-2f);
    Step(0.25f);
    ExpectNear(node.Position(), {30, 40, 0}, 1e-3f);

    // Catmull-Rom passes through every waypoint; the path is longer than the straight legs.
    node.SetPosition({0, 0, 0});
    const std::vector<Vec3> pts{{50, 50, 0}, {100, 0, 0}, {150, 50, 0}};
    Tween curve = DOPath(node, pts, 1.0f, PathType::CatmullRom).SetEase(EaseKind::Linear);
    // Each straight leg covers 50 in x and 50 in y, so its length is the square root of 5000.
    // Three of them, about 212, are the least a path through these points can measure.
    EXPECT_GT(curve.PathLength(), 3 * std::sqrt(5000.0f));
    // Holds the smallest distance seen to each waypoint, starting out huge. One step covers a
    // little over half a unit, so a sample may fall beside a waypoint rather than on it, hence the
    // limit of 0.6.
    std::vector<float> closest(pts.size(), 1e9f);
    for (int i = 0; i < 400; ++i) {
        Step(1.0f / 400);
        for (std::size_t k = 0; k < pts.size(); ++k)
            closest[k] = std::fmin(closest[k], Distance(node.Position(), pts[k]));
    }
    for (float d : closest) EXPECT_LT(d, 0.6f);

    // Cubic Bezier: (end, control near start, control near end). Symmetric controls peak halfway.
    engine.Tweens().Kill(&node);
    node.SetPosition({0, 0, 0});
    // Halfway along a cubic the weights are 1, 3, 3 and 1 eighths. From the start at 0 that gives
    // x = (300 + 100) / 8 = 50 and y = (300 + 300) / 8 = 75.
    DOPath(node, {{100, 0, 0}, {0, 100, 0}, {100, 100, 0}}, 1.0f, PathType::CubicBezier).SetEase(EaseKind::Linear);
    Step(0.5f);
    ExpectNear(node.Position(), {50, 75, 0}, 0.5f);
    Step(0.5f);
    ExpectNear(node.Position(), {100, 0, 0}, 1e-3f);
}

// The waypoint is in the parent's space: local (10, 0, 0) under a parent at (100, 100, 0) lands at
// world (110, 100, 0).
TEST_F(TweenTest, LocalPathMovesTheLocalPosition) {
    SceneObject* parent = engine.CreateObject("P");
    parent->Node().SetLocalPosition({100, 100, 0});
    SceneObject* child = engine.CreateObject("C", parent);
    DOLocalPath(child->Node(), {{10, 0, 0}}, 1.0f).SetEase(EaseKind::Linear);
    Step(1.0f);
    ExpectNear(child->Node().LocalPosition(), {10, 0, 0});
    ExpectNear(child->Node().Position(), {110, 100, 0});
}

// A delay of zero still waits for an update rather than calling back at once. The 0.5 s call fires
// on the second step of 0.25 s, and afterwards both calls are gone from the engine.
TEST_F(TweenTest, DelayedCallsLandOnTheUpdateThatReachesThem) {
    int zero = 0, later = 0;
    DOVirtualDelayedCall(0, [&] { ++zero; });
    Tweens::DelayedCall(0.5f, [&] { ++later; });
    EXPECT_EQ(zero, 0);
    Step(0.25f);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(later, 0);
    Step(0.25f);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

// Adds nothing of its own; it is a component the test can start routines on.
class RoutineHost : public SceneComponent {};

// The handle is taken by value, so the coroutine keeps its own copy while suspended. resumedAt is
// a plain pointer, so the variable behind it must still exist when the routine resumes.
FrameRoutine AwaitTween(Tween t, long long* resumedAt) {
    co_await WaitForTween(t);
    *resumedAt = FrameClock::FrameCount();
}

TEST_F(TweenTest, RoutinesCanAwaitATweenEnd) {
    auto* host = obj->AddComponent<RoutineHost>();
    for (float duration : {0.0f, 0.05f}) {
        SCOPED_TRACE(duration);
        // Both start at -1, meaning not yet happened; the loop below also uses this to stop as
        // soon as the routine has resumed.
        long long endedAt = -1, resumedAt = -1;
        Tween t = DOLocalMoveX(node, 1, duration).OnKill([&] { endedAt = FrameClock::FrameCount(); });
        host->StartRoutine(AwaitTween(t, &resumedAt));
        // A duration of 0.05 s takes only a few frames at 1/60 s, so ten frames leave room without
        // letting a routine that does not resume hang the test.
        for (int i = 0; i < 10 && resumedAt < 0; ++i) engine.RunFrame(1.0f / 60);
        ASSERT_GE(endedAt, 0);
        EXPECT_EQ(resumedAt, endedAt + 1);  // the routine sees the end in the frame after the tweens ran
    }
    // A handle that is already dead (or none) does not hold the routine.
    long long resumedAt = -1;
    host->StartRoutine(AwaitTween(Tween(), &resumedAt));
    engine.RunFrame(1.0f / 60);
    EXPECT_GE(resumedAt, 0);
}

// Records and their callbacks are recycled: what a freed tween held must never reach the one that reuses it.
TEST_F(TweenTest, RecycledTweensNeverRunAnEarlierTweensCallbacks) {
    // The earlier tweens' callbacks and sequence calls, each killed or ended in a different way.
    Strings fired;
    std::vector<TweenHandle> earlier;
    Tween killed = DOLocalMoveX(node, 1, 1);
    killed.OnUpdate([&] { fired.push_back("killed.update"); }).OnKill([&] { fired.push_back("killed.kill"); });
    earlier.push_back(killed);
    Tween done = DOLocalMoveX(node, 1, 0).OnComplete([&] { fired.push_back("done.complete"); });
    earlier.push_back(done);
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(1).AppendCallback([&] { fired.push_back("seq.call"); });
    earlier.push_back(seq);
    Step(0.25f);
    killed.Kill();
    seq.Kill();
    Step(0);  // frees the three records
    // The sequence is killed after 0.25 s, before its call at 1 s, so seq.call must be missing
    // here and must not turn up later either.
    EXPECT_EQ(fired, (Strings{"killed.update", "done.complete", "killed.kill"}));

    // New tweens and sequences take those records and callbacks; only their own callbacks fire.
    fired.clear();
    Strings expected;
    std::vector<Tween> fresh;
    // Four tweens and a sequence are more than the three records freed above, so the reuse is not
    // limited to one of them. The name is captured by copy because it ends with each pass.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "new" + std::to_string(i);
        fresh.push_back(DOLocalMoveY(node, 1, 0.5f).OnComplete([&fired, name] { fired.push_back(name); }));
        expected.push_back(name);
    }
    Sequence later = Tweens::NewSequence();
    later.AppendInterval(0.5f).AppendCallback([&] { fired.push_back("later.call"); });
    expected.push_back("later.call");
    // Stale handles control nothing and take no callbacks onto the new records.
    for (TweenHandle& old : earlier) {
        EXPECT_FALSE(old.IsActive());
        old.Kill();
        old.Complete();
        old.Pause();
    }
    // Setting callbacks through a dead handle must have no effect; otherwise the stale names would
    // appear in the log of the tween that now holds the record.
    killed.OnComplete([&] { fired.push_back("stale.complete"); }).OnKill([&] { fired.push_back("stale.kill"); });
    Step(1);
    EXPECT_EQ(fired, expected);
    for (const Tween& t : fresh) EXPECT_FALSE(t.IsActive());
}

// Uses the count of a shared pointer to see when a callback's captures are released. The local
// variable itself accounts for 1, so each number above that is a callback still holding a copy.
TEST_F(TweenTest, CallbacksFreeTheirCapturesWhenTheirTweenGoesAndMayReplaceThemselves) {
    auto held = std::make_shared<int>(7);
    // A callback that replaces itself while it runs still reads its own captures to its end.
    std::vector<int> seen;
    Tween t = DOLocalMoveX(node, 1, 1);
    // Replacing the callback from within must not destroy the running one early, since it reads
    // held after the replacement. The first update therefore records 7 and the second, run by the
    // new callback, records 0.
    t.OnUpdate([&seen, &t, held] {
        t.OnUpdate([&seen] { seen.push_back(0); });
        seen.push_back(*held);
    });
    EXPECT_EQ(held.use_count(), 2);
    Step(0.25f);
    EXPECT_EQ(held.use_count(), 1);  // gone with the replaced callback, once it returned
    Step(0.25f);
    EXPECT_EQ(seen, (std::vector<int>{7, 0}));

    // Killed, ended or replaced from outside: the captures go when the tween's record is freed or the callback
    // is replaced, as a shared callback's did, and a record that takes the same place later holds nothing of it.
    Tween killed = DOLocalMoveY(node, 1, 1).OnKill([held] {});
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(1).AppendCallback([held] {});
    Tween replaced = DOLocalMoveY(node, 1, 1).OnComplete([held] {});
    // The local copy plus the kill callback, the sequence call and the completion callback make 4.
    // Replacing one of them drops its share at once, without an update.
    EXPECT_EQ(held.use_count(), 4);
    replaced.OnComplete([] {});
    EXPECT_EQ(held.use_count(), 3);
    killed.Kill();
    seq.Kill();
    t.Kill();
    replaced.Kill();
    EXPECT_EQ(held.use_count(), 1);
    // New tweens take over freed records and give their callbacks back. The count staying at 1
    // shows that the old captures are neither kept nor released a second time.
    for (int i = 0; i < 8; ++i) DOLocalMoveX(node, 1, 0).OnComplete([] {}).OnKill([] {});
    Step(0);
    EXPECT_EQ(held.use_count(), 1);
}

// Written without the fixture because it has to control when the engine is destroyed. The handle
// is declared outside the inner block so that it outlives its engine.
TEST(TweenEngineLifetimeTest, DestroyingTheEngineFiresNoCallbacksAndLeavesHandlesInactive) {
    int kills = 0;
    Tween t;
    {
        Engine engine;
        SceneObject* o = engine.CreateObject("O");
        t = DOLocalMoveX(o->Node(), 1, 1).OnKill([&] { ++kills; });
        // Called while a tween is already running, so its handle has to stay valid across the
        // reservation.
        engine.Tweens().Reserve(750, 312);
        engine.RunFrame(0.1f);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_EQ(kills, 0);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    EXPECT_EQ(kills, 0);
    // A new engine does not answer an old engine's handles, even for the same slot.
    Engine second;
    SceneObject* o = second.CreateObject("O");
    // The first tween of the new engine may take the same slot as the old one did. Killing through
    // the old handle must leave it running.
    Tween fresh = DOLocalMoveX(o->Node(), 1, 1);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace Platform
