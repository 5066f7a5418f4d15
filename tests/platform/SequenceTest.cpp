/*
 * Pins down the timing rules of tween sequences by feeding chosen time steps to the tween engine
 * and comparing logged events. Callbacks append names to a log while Step moves time, so one list
 * shows both what fired and in which order. A large table covers how items are placed on a
 * timeline; the later tests cover easing, loops, killing, completion and what happens to children.
 * Sequences must be fully built before the first step, because items are refused afterwards. The
 * last test runs whole engine frames instead, since it also needs a coroutine to resume.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Platform {
namespace {

using Strings = std::vector<std::string>;
constexpr float kEps = 1e-4f;

// Logs "name@time" where time is the end of the update in which the event fired.
struct Recorder {
    // The stepped run raises this before each update, so a callback inside the update reads its
    // end time. The single-update run leaves it at 0 and compares names only.
    float now = 0;
    Strings log;

    void Mark(const std::string& name) {
        std::ostringstream out;
        out << name << "@" << now;
        log.push_back(out.str());
    }
    // The callback keeps a pointer to this recorder, so the recorder has to outlive every tween
    // that may still fire.
    TweenCallback C(std::string name) {
        return [this, name] { Mark(name); };
    }
    // A tween of its own value that logs its completion.
    Tween T(std::string name, float duration) {
        // Getter and setter share one float, which lives as long as either lambda does, so the
        // tween needs no scene object.
        auto value = std::make_shared<float>(0.0f);
        return Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, duration)
            .OnComplete(C(std::move(name)));
    }
};

Strings Names(const Strings& events) {
    Strings out;
    for (const std::string& e : events) out.push_back(e.substr(0, e.find('@')));
    return out;
}

class SequenceTest : public ::testing::Test {
protected:
    // Updates tweens alone, without running a frame, so a test decides exactly how much time
    // passes.
    void Step(float dt) { engine.Tweens().Update(dt); }

    // Must stay the first of these members: obj and node are initialised from it in declaration
    // order.
    Engine engine;
    SceneObject* obj = engine.CreateObject("Obj");
    SceneNode& node = obj->Node();
    Strings log;
    TweenCallback Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
};

struct TimelineCase {
    const char* name;
    std::function<Sequence(Recorder&)> build;
    float duration;  // all loops, delay excluded
    // Events in firing order; the closing "done" comes from the test loop, not from the builder.
    Strings expected;
};

// Every timeline is built and played twice, in quarter-second updates and in one huge update, and
// both runs must give the same order of events.
TEST_F(SequenceTest, TimelinesFireInTimeOrderWhateverTheUpdateSize) {
    const TimelineCase cases[] = {
        {"append runs items one after another",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // A takes 0 to 1 and B 1 to 1.5, so the callback lands at 1.5, just ahead of the
             // sequence's own completion.
             s.Append(r.T("A", 1)).Append(r.T("B", 0.5f)).AppendCallback(r.C("c"));
             return s;
         },
         1.5f,
         {"A@1", "B@1.5", "c@1.5", "done@1.5"}},
        {"join starts with the appended item",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             s.Append(r.T("A", 1)).Join(r.T("B", 0.5f));
             return s;
         },
         1.0f,
         {"B@0.5", "A@1", "done@1"}},
        {"join after two appends joins the second",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // C starts where B starts, at 1, and ends at 1.5, before B ends at 2.
             s.Append(r.T("A", 1)).Append(r.T("B", 1)).Join(r.T("C", 0.5f));
             return s;
         },
         2.0f,
         {"A@1", "C@1.5", "B@2", "done@2"}},
        {"joins do not move the join point",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Both joins start at 0 with A; had B become the join point by its end, C would end
             // at 1.25.
             s.Append(r.T("A", 1)).Join(r.T("B", 0.5f)).Join(r.T("C", 0.75f));
             return s;
         },
         1.0f,
         {"B@0.5", "C@0.75", "A@1", "done@1"}},
        {"an interval counts as an item for join",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // A shares the interval's start and ends at 0.25, yet the callback still goes to the
             // end of the interval at 0.5.
             s.AppendInterval(0.5f).Join(r.T("A", 0.25f)).AppendCallback(r.C("c"));
             return s;
         },
         0.5f,
         {"A@0.25", "c@0.5", "done@0.5"}},
        {"join after a callback starts at the callback; tweens move before callbacks of the same instant",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // The callback at 0.5 is the latest appended item, so B runs from 0.5 to 1 rather
             // than alongside A.
             s.Append(r.T("A", 0.5f)).AppendCallback(r.C("c")).Join(r.T("B", 0.5f));
             return s;
         },
         1.0f,
         {"A@0.5", "c@0.5", "B@1", "done@1"}},
        {"insert at a time; append goes after the latest end",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // B runs from 0.75 to 1.25, leaving a gap after A, and the appended callback follows
             // B's end.
             s.Append(r.T("A", 0.5f)).Insert(0.75f, r.T("B", 0.5f)).AppendCallback(r.C("c"));
             return s;
         },
         1.25f,
         {"A@0.5", "B@1.25", "c@1.25", "done@1.25"}},
        {"insert moves the join point",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Join takes the start of the inserted B, 0.25, so C ends at 0.75 while A still sets
             // the duration of 1.
             s.Append(r.T("A", 1)).Insert(0.25f, r.T("B", 0.25f)).Join(r.T("C", 0.5f));
             return s;
         },
         1.0f,
         {"B@0.5", "C@0.75", "A@1", "done@1"}},
        {"callbacks fire in time order, not insertion order",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // The append position is 0.5, the latest time so far. There c1 and c3 share an
             // instant and fire in the order they were added.
             s.InsertCallback(0.5f, r.C("c1")).InsertCallback(0.25f, r.C("c2")).AppendCallback(r.C("c3"));
             return s;
         },
         0.5f,
         {"c2@0.25", "c1@0.5", "c3@0.5", "done@0.5"}},
        {"a callback at zero fires on the first update",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Nothing runs before the first update, so the callback due at 0 is logged with 0.25,
             // the end of that update.
             s.AppendCallback(r.C("c")).AppendInterval(0.5f);
             return s;
         },
         0.5f,
         {"c@0.25", "done@0.5"}},
        {"a callback at zero fires before a tween that ends in the same update",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             s.AppendCallback(r.C("c")).Append(r.T("A", 0.25f));
             return s;
         },
         0.25f,
         {"c@0.25", "A@0.25", "done@0.25"}},
        {"an item longer than the next appends sets the duration",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Appending goes by the latest end, which is B's 1, not by the end of the last
             // appended tween at 0.25.
             s.Append(r.T("A", 0.25f)).Join(r.T("B", 1)).AppendCallback(r.C("c"));
             return s;
         },
         1.0f,
         {"A@0.25", "B@1", "c@1", "done@1"}},
        {"a zero-length tween is an instant in item order",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Z starts and ends at 0.5, so its completion keeps its place between A's and the
             // callback.
             s.Append(r.T("A", 0.5f)).Append(r.T("Z", 0)).AppendCallback(r.C("c"));
             return s;
         },
         0.5f,
         {"A@0.5", "Z@0.5", "c@0.5", "done@0.5"}},
        {"nested: inner items run inside the outer timeline, inner first at a shared instant",
         [](Recorder& r) {
             Sequence inner = Tweens::NewSequence();
             inner.Append(r.T("A", 0.5f)).AppendCallback(r.C("ci"));
             Sequence s = Tweens::NewSequence();
             // Inner time is offset by the interval: A ends at 0.25 + 0.5 = 0.75, where the inner
             // and then the outer callback are also due.
             s.AppendInterval(0.25f).Append(inner).AppendCallback(r.C("co"));
             return s;
         },
         0.75f,
         {"A@0.75", "ci@0.75", "co@0.75", "done@0.75"}},
        {"nested sequence joined at a marker callback",
         [](Recorder& r) {
             Sequence inner = Tweens::NewSequence();
             inner.AppendInterval(0.25f).AppendCallback(r.C("ci")).Append(r.T("Y", 0.25f));
             Sequence s = Tweens::NewSequence();
             // The marker at 1 is the join point, so inner times 0.25 and 0.5 become 1.25 and 1.5,
             // which lengthens the outer sequence.
             s.Append(r.T("X", 1)).AppendCallback(r.C("m")).Join(inner);
             return s;
         },
         1.5f,
         {"X@1", "m@1", "ci@1.25", "Y@1.5", "done@1.5"}},
        {"nested sequences replay every loop; landing on a loop end enters the next loop",
         [](Recorder& r) {
             Sequence inner = Tweens::NewSequence();
             inner.AppendCallback(r.C("ci")).Append(r.T("A", 0.25f));
             Sequence s = Tweens::NewSequence();
             // One loop lasts 0.25. The first update ends loop one exactly and already enters loop
             // two, so the second "ci" also carries 0.25, while A's second end comes at 0.5.
             s.Append(inner).SetLoops(2).OnStepComplete(r.C("loop"));
             return s;
         },
         0.5f,
         {"ci@0.25", "A@0.25", "loop@0.25", "ci@0.25", "A@0.5", "loop@0.5", "done@0.5"}},
        {"a nested sequence's own delay",
         [](Recorder& r) {
             Sequence inner = Tweens::NewSequence();
             inner.SetDelay(0.25f).AppendCallback(r.C("ci"));
             Sequence s = Tweens::NewSequence();
             // The nested delay takes up room in the parent: the inner callback moves to 0.25 and
             // so does the one appended after it.
             s.Append(inner).AppendCallback(r.C("co"));
             return s;
         },
         0.25f,
         {"ci@0.25", "co@0.25", "done@0.25"}},
        {"whole-sequence delay",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Duration stays 0.5 because the delay is left out, but events come at 0.5 + 0.5 = 1.
             s.SetDelay(0.5f).Append(r.T("A", 0.5f)).AppendCallback(r.C("c"));
             return s;
         },
         0.5f,
         {"A@1", "c@1", "done@1"}},
        {"prepend moves everything later",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // A was placed at 0 to 0.5 and is shifted by B's length to 0.25 to 0.75.
             s.Append(r.T("A", 0.5f)).Prepend(r.T("B", 0.25f));
             return s;
         },
         0.75f,
         {"B@0.25", "A@0.75", "done@0.75"}},
        {"prepend interval; a join after it starts at zero",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // The interval pushes A to 0.25 and becomes the join point itself, so B runs from 0
             // to 0.25 beside it.
             s.Append(r.T("A", 0.5f)).PrependInterval(0.25f).Join(r.T("B", 0.25f));
             return s;
         },
         0.75f,
         {"B@0.25", "A@0.75", "done@0.75"}},
        {"counted restart loops replay everything",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             s.Append(r.T("A", 0.5f)).AppendCallback(r.C("c")).SetLoops(2).OnStepComplete(r.C("loop"));
             return s;
         },
         1.0f,
         {"A@0.5", "c@0.5", "loop@0.5", "A@1", "c@1", "loop@1", "done@1"}},
        {"yoyo loops play back silently",
         [](Recorder& r) {
             Sequence s = Tweens::NewSequence();
             // Loop two runs backwards from 0.5 to 1 and logs only its step. Loop three runs
             // forwards from 1, so the callback comes at 1.25 and A ends at 1.5.
             s.Append(r.T("A", 0.5f))
                 .InsertCallback(0.25f, r.C("c"))
                 .SetLoops(3, LoopType::Yoyo)
                 .OnStepComplete(r.C("loop"));
             return s;
         },
         1.5f,
         {"c@0.25", "A@0.5", "loop@0.5", "loop@1", "c@1.25", "A@1.5", "loop@1.5", "done@1.5"}},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Recorder r;
            Sequence s = c.build(r);
            s.OnComplete(r.C("done"));
            EXPECT_NEAR(s.Duration(), c.duration, 1e-6f);
            // The limit of 40 updates, ten seconds, makes a sequence that never ends fail the
            // comparison instead of hanging the test.
            for (int i = 0; i < 40 && s.IsActive(); ++i) {
                // Time moves first, so events of the coming update are stamped with its end.
                r.now += 0.25f;
                Step(0.25f);
            }
            EXPECT_EQ(r.log, c.expected);
        }
        {
            Recorder r;
            Sequence s = c.build(r);
            s.OnComplete(r.C("done"));
            // Far longer than any timeline in the table, delays included, so all events have to
            // fire inside this one update.
            Step(100.0f);
            EXPECT_EQ(Names(r.log), Names(c.expected)) << "in one update";
            EXPECT_FALSE(s.IsActive());
        }
    }
    // No sequence or child tween of any case may be left behind in the engine.
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

TEST_F(SequenceTest, NothingRunsWhileBuildingAndDueItemsLandOnTheFirstUpdate) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Note("first"))
        .Append(DOLocalMoveX(node, 5, 0).OnComplete(Note("move")))
        .AppendCallback(Note("last"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // Building a sequence has no side effects, even with every item due at time zero.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node.LocalPosition().x, 0.0f);
    EXPECT_EQ(s.Duration(), 0.0f);
    // All items have zero length, so an update of no time both starts and ends the sequence.
    Step(0);
    EXPECT_EQ(log, (Strings{"first", "move", "last", "complete", "kill"}));
    EXPECT_EQ(node.LocalPosition().x, 5.0f);
    EXPECT_FALSE(s.IsActive());

    // Even an update of no time starts what is due at zero.
    log.clear();
    Sequence t = Tweens::NewSequence();
    t.Append(DOLocalMoveY(node, 1, 1).OnStart(Note("start"))).AppendCallback(Note("end"));
    Step(0);
    // The one-second tween starts at 0, but the callback after it is due at 1 and must not fire
    // yet.
    EXPECT_EQ(log, Strings{"start"});
}

TEST_F(SequenceTest, AZeroLengthEndlessSequencePlaysOncePerUpdate) {
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    // A loop of no length uses up no time, so without a limit per update one Step would repeat it
    // forever.
    s.AppendCallback([&] { ++calls; }).SetLoops(-1);
    for (int i = 0; i < 3; ++i) Step(0.25f);
    EXPECT_EQ(calls, 3);
    // The endless sequence refers to the local counter, so it is ended before that counter goes
    // away.
    s.Kill();
}

TEST_F(SequenceTest, ChildrenBelongToTheSequence) {
    Tween move = DOLocalMoveX(node, 10, 1).SetEase(EaseKind::Linear);
    Sequence s = Tweens::NewSequence();
    // The move occupies the second from 1 to 2. After updates of 0.5 and 1.0 it is halfway, at 5.
    s.AppendInterval(1).Append(move).SetId(obj);
    EXPECT_TRUE(move.IsNested());
    Step(0.5f);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);  // not updated on its own
    // Target and id operations see the sequence, not its children; controls of a child are ignored.
    EXPECT_FALSE(engine.Tweens().IsTweening(&node));
    EXPECT_EQ(engine.Tweens().Kill(&node), 0);
    move.Pause();
    Step(1.0f);
    EXPECT_NEAR(node.LocalPosition().x, 5.0f, kEps);
    EXPECT_TRUE(engine.Tweens().IsTweening(obj));
    // The result counts the sequence alone, though its child ends along with it.
    EXPECT_EQ(engine.Tweens().Kill(obj), 1);
    EXPECT_FALSE(move.IsActive());
}

// A tween reads its start value when it begins, not when it is created. The second scale therefore
// goes from 1.1 to 1.0 and passes 1.05 at 0.75 s; a start value taken while building would leave
// it at 1.0 throughout.
TEST_F(SequenceTest, StartValuesChainFromStepToStep) {
    node.SetLocalScale(1.0f);
    Sequence s = Tweens::NewSequence();
    s.Append(DOScale(node, 1.1f, 0.5f).SetEase(EaseKind::Linear))
        .Append(DOScale(node, 1.0f, 0.5f).SetEase(EaseKind::Linear));
    Step(0.5f);
    EXPECT_NEAR(node.LocalScale().x, 1.1f, kEps);
    Step(0.25f);
    EXPECT_NEAR(node.LocalScale().x, 1.05f, kEps);
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndYoyoPlaysThemBack) {
    struct Case {
        LoopType type;
        std::vector<float> scales;  // after each 0.25 s update
    };
    // Both run two loops of 0.5 s. Landing on the first loop's end already enters the next loop,
    // so Restart shows 1.0 there, while Yoyo shows its turning point, 2.0. At the very end Restart
    // stays at 2.0 and Yoyo is back at 1.0.
    const Case cases[] = {
        {LoopType::Restart, {1.5f, 1.0f, 1.5f, 2.0f}},
        {LoopType::Yoyo, {1.5f, 2.0f, 1.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Both cases use the same node, so the scale left by the first must be reset.
        node.SetLocalScale(1.0f);
        Sequence s = Tweens::NewSequence();
        s.Append(DOScale(node, 2.0f, 0.5f).SetEase(EaseKind::Linear)).SetLoops(2, c.type);
        for (float expected : c.scales) {
            Step(0.25f);
            EXPECT_NEAR(node.LocalScale().x, expected, kEps);
        }
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, OneEaseShapesTheWholeSequence) {
    Sequence s = Tweens::NewSequence();
    s.Append(DOLocalMoveX(node, 1, 0.5f).SetEase(EaseKind::Linear))
        .Append(DOLocalMoveY(node, 1, 0.5f).SetEase(EaseKind::Linear))
        .SetEase(EaseKind::InQuad);
    Step(0.5f);  // eased time 0.25 of 1 s: halfway through the first move
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, kEps);
    // An exact zero: the second move has not begun, because its start lies at 0.5 of eased time.
    EXPECT_EQ(node.LocalPosition().y, 0.0f);
    Step(0.5f);
    EXPECT_NEAR(node.LocalPosition().y, 1.0f, kEps);
}

TEST_F(SequenceTest, AnOvershootingSequenceEaseFiresEachCallbackOncePerLoop) {
    // OutElastic swings around the end, so the playhead crosses the late callback several times.
    int late = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1).InsertCallback(0.95f, [&] { ++late; }).SetEase(EaseKind::OutElastic).SetLoops(2);
    // Forty updates of 0.05 s cover the two loops of one second each.
    for (int i = 0; i < 40; ++i) Step(0.05f);
    EXPECT_EQ(late, 2);
    EXPECT_FALSE(s.IsActive());
}

// Completion runs from the inside out, so inner completes before the outer sequence. OnKill runs
// the other way: the sequence first, then its children in order, with a nested sequence ahead of
// its own children.
TEST_F(SequenceTest, ChildrenGetOnKillAfterTheSequence) {
    struct Case {
        const char* name;
        std::function<void(Sequence&)> end;
        Strings expected;
    };
    const Case cases[] = {
        {"ends by itself",
         [this](Sequence&) { Step(10); },
         {"A.complete", "B.complete", "inner.complete", "seq.complete", "seq.kill", "A.kill", "inner.kill", "B.kill"}},
        {"killed", [](Sequence& s) { s.Kill(); }, {"seq.kill", "A.kill", "inner.kill", "B.kill"}},
        {"killed by KillAll",
         [this](Sequence&) { engine.Tweens().KillAll(); },
         {"seq.kill", "A.kill", "inner.kill", "B.kill"}},
        {"completed",
         [](Sequence& s) { s.Complete(); },
         {"A.complete", "B.complete", "inner.complete", "seq.complete", "seq.kill", "A.kill", "inner.kill", "B.kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Tween a = DOLocalMoveX(node, 1, 0.5f).OnComplete(Note("A.complete")).OnKill(Note("A.kill"));
        Tween b = DOLocalMoveY(node, 1, 0.5f).OnComplete(Note("B.complete")).OnKill(Note("B.kill"));
        Sequence inner = Tweens::NewSequence();
        inner.Append(b).OnComplete(Note("inner.complete")).OnKill(Note("inner.kill"));
        Sequence s = Tweens::NewSequence();
        s.Append(a).Append(inner).OnComplete(Note("seq.complete")).OnKill(Note("seq.kill"));
        // Stops in the middle of A, so the endings meet one child that has started and one, B,
        // that has not. B still gets its OnKill.
        Step(0.25f);
        c.end(s);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(a.IsActive());
        EXPECT_FALSE(inner.IsActive());
    }
}

TEST_F(SequenceTest, AFinishedChildStaysActiveAndCompleteUntilItsSequenceEnds) {
    Tween a = DOLocalMoveX(node, 1, 0.25f);
    Sequence s = Tweens::NewSequence();
    // The sequence lasts 1.25 s: at 0.5 the child is done but its parent is not, and at 1.5 both
    // have ended.
    s.Append(a).AppendInterval(1);
    Step(0.5f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(a.IsComplete());
    EXPECT_FALSE(a.IsPlaying());
    Step(1.0f);
    EXPECT_FALSE(a.IsActive());
}

TEST_F(SequenceTest, CallbacksMayKillTheirSequenceOrItsChildren) {
    // A callback kills its own sequence: nothing of it runs afterwards.
    {
        log.clear();
        Sequence s = Tweens::NewSequence();
        // The lambda captures the handle by reference and reads it when called, by which time the
        // sequence is built.
        s.AppendCallback([&] { s.Kill(); })
            .AppendCallback(Note("after"))
            .AppendInterval(0.25f)
            .Append(DOLocalMoveX(node, 1, 0.5f).OnStart(Note("A.start")).OnKill(Note("A.kill")))
            .OnComplete(Note("seq.complete"))
            .OnKill(Note("seq.kill"));
        Step(0.25f);
        // A second update shows that nothing resumes. The move never started, yet its OnKill was
        // still called.
        Step(1);
        EXPECT_EQ(log, (Strings{"seq.kill", "A.kill"}));
    }
    // A child's completion kills its parent.
    {
        log.clear();
        Sequence s = Tweens::NewSequence();
        s.Append(DOLocalMoveX(node, 1, 0.25f).OnComplete([&] { s.Kill(); }).OnKill(Note("A.kill")))
            .AppendCallback(Note("after"))
            .OnKill(Note("seq.kill"));
        // One update spans the whole timeline, so the kill has to stop the callback due at the
        // same instant within that update.
        Step(1);
        EXPECT_EQ(log, (Strings{"seq.kill", "A.kill"}));
    }
    // A callback kills a child that has not started: it fires OnKill, never starts, the timeline goes on.
    {
        log.clear();
        Tween b = DOLocalMoveY(node, 1, 0.5f).OnStart(Note("B.start")).OnKill(Note("B.kill"));
        Sequence s = Tweens::NewSequence();
        // The killing callback is inserted at 0.25 ahead of b, which is due at the same instant,
        // so b is gone before it can start. Its slot would end at 0.75, which the three updates
        // below reach.
        s.Append(DOLocalMoveX(node, 1, 0.5f).OnComplete(Note("A.complete")))
            .InsertCallback(0.25f, [&] { b.Kill(); })
            .Insert(0.25f, b)
            .OnComplete(Note("seq.complete"));
        Step(0.25f);
        EXPECT_EQ(log, Strings{"B.kill"});
        Step(0.25f);
        Step(0.25f);
        EXPECT_EQ(log, (Strings{"B.kill", "A.complete", "seq.complete"}));
    }
}

TEST_F(SequenceTest, AChildKilledOnItsOwnStopsWhereItIsAndTheParentKeepsItsTimeline) {
    node.SetLocalX(0);
    Tween move = DOLocalMoveX(node, 8, 1).SetEase(EaseKind::Linear).OnKill(Note("move.kill"));
    Sequence s = Tweens::NewSequence();
    s.Append(move).InsertCallback(0.75f, Note("marker")).OnComplete(Note("seq.complete")).OnKill(Note("seq.kill"));
    Step(0.25f);
    move.Kill();
    EXPECT_EQ(log, Strings{"move.kill"});
    // The move was killed at 0.25 with x at 8 * 0.25 = 2 and stays there, while the marker at 0.75
    // still fires.
    Step(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, kEps);
    EXPECT_EQ(log, (Strings{"move.kill", "marker"}));
    Step(0.25f);
    EXPECT_EQ(log, (Strings{"move.kill", "marker", "seq.complete", "seq.kill"}));  // no second move.kill
}

TEST_F(SequenceTest, CompletingPlaysTheRestInTimeOrder) {
    Sequence s = Tweens::NewSequence();
    s.InsertCallback(0.75f, Note("late"))
        .InsertCallback(0.25f, Note("early"))
        .Append(DOLocalMoveX(node, 4, 1).OnComplete(Note("move")))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(0.5f);
    EXPECT_EQ(log, Strings{"early"});
    // Called at 0.5: the callback at 0.75 and the move's end at 1 are still to come and fire in
    // that order, and "early" is not repeated.
    s.Complete();
    EXPECT_EQ(log, (Strings{"early", "late", "move", "complete", "kill"}));
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, kEps);
}

TEST_F(SequenceTest, EndlessSequenceLoopsUntilCompleted) {
    int ticks = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(DOLocalMoveX(node, 1, 0.25f)).AppendCallback([&] { ++ticks; }).SetLoops(-1).OnComplete(Note("complete"));
    // Each update finishes exactly one loop of 0.25 s, which gives ten ticks.
    for (int i = 0; i < 10; ++i) Step(0.25f);
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(s.IsActive());
    Step(0.125f);
    // The eleventh loop is half played. Complete plays it to its end, hence the eleventh tick, and
    // then starts no further loop.
    s.Complete();
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(log, Strings{"complete"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksMayStartSequencesThatRunFromTheNextUpdate) {
    Sequence second;
    Sequence first = Tweens::NewSequence();
    // The handle is declared outside the callback, so the new sequence can be assigned from within
    // the running update. It waits for the next Step, although it is already due at 0.
    first.AppendCallback([&] {
        second = Tweens::NewSequence();
        second.AppendCallback(Note("second"));
        log.push_back("first");
    });
    Step(0);
    EXPECT_EQ(log, Strings{"first"});
    Step(0);
    EXPECT_EQ(log, (Strings{"first", "second"}));
}

TEST_F(SequenceTest, ADestroyedTargetKillsOnlyThatChild) {
    LogCapture capture;
    SceneObject* doomed = engine.CreateObject("Doomed");
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f)
        .Append(DOScaleY(doomed->Node(), 2.0f, 0.5f).OnStart(Note("doomed.start")).OnKill(Note("doomed.kill")))
        .Join(DOLocalMoveX(node, 1, 0.5f).OnComplete(Note("move")))
        .OnComplete(Note("seq.complete"));
    Step(0.25f);
    // The object goes at 0.25, before its tween starts at 0.5, so OnStart is never logged. The
    // joined move still plays and the sequence ends at 1.
    engine.DestroyNow(doomed);
    for (int i = 0; i < 4; ++i) Step(0.25f);
    EXPECT_EQ(log, (Strings{"doomed.kill", "move", "seq.complete"}));
    // The logged message names the kind of tween that lost its target.
    EXPECT_TRUE(capture.Contains("DOScaleY"));
}

TEST_F(SequenceTest, BuildingRules) {
    LogCapture capture;
    // Items can be added only before the first update.
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1);
    Step(0.1f);
    s.AppendInterval(1).Append(DOLocalMoveX(node, 1, 1));
    // Both additions were refused, so the length is still that of the first interval.
    EXPECT_EQ(s.Duration(), 1.0f);
    // A tween that already played, one already nested, or the sequence itself cannot be added.
    Tween played = DOLocalMoveY(node, 1, 1);
    Step(0.1f);
    Tween spare = DOScale(node, 2.0f, 1);
    Sequence t = Tweens::NewSequence();
    Sequence u = Tweens::NewSequence();
    // Only spare is accepted here, giving a duration of 1; played has already run and t cannot
    // contain itself.
    t.Append(played).Append(spare).Append(t);
    u.Append(spare);
    EXPECT_EQ(t.Duration(), 1.0f);
    EXPECT_EQ(u.Duration(), 0.0f);
    // Two late additions to s, then played, t inside itself and spare offered to u, make five
    // refusals with an error each.
    EXPECT_GE(capture.Count(LogLevel::Error), 5);
    EXPECT_FALSE(played.IsNested());
    // An endless child plays its loop once.
    Tween endless = DOLocalMoveZ(node, 1, 0.5f).SetLoops(-1);
    Sequence v = Tweens::NewSequence();
    v.Append(endless);
    EXPECT_EQ(v.Duration(), 0.5f);
    // Appending changes the child's own loop count from -1 to 1, which gives the parent a finite
    // length.
    EXPECT_EQ(endless.Loops(), 1);
    EXPECT_EQ(endless.Duration(), 0.5f);
}

// An empty component, needed only as the owner on which a routine can be started.
class RoutineHost : public SceneComponent {};

// The handle is passed by value and so kept in the coroutine's frame; the log is a plain pointer
// and must outlive the routine.
FrameRoutine AwaitSequence(Sequence s, std::vector<std::string>* log) {
    co_await WaitForSequence(s);
    log->push_back("resumed");
}

TEST_F(SequenceTest, RoutinesCanAwaitASequence) {
    auto* host = obj->AddComponent<RoutineHost>();
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.05f).AppendCallback(Note("end"));
    host->StartRoutine(AwaitSequence(s, &log));
    // Ten frames last about 0.17 s, well past the sequence's 0.05 s. Whole frames are run because
    // updating tweens alone would not resume a routine.
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log, (Strings{"end", "resumed"}));
}

}  // namespace
}  // namespace Platform
