// The frame's phase order and the routine timing rules the rest of the engine builds on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

// Points at the running test's log, and is null outside a test so that Note() drops whatever is
// reported then.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Writes "tag.Phase" to the shared log for each lifecycle call, so a test can compare a whole
// frame as one list of strings. The execution order is fixed at construction.
class Recorder : public SceneComponent {
    PLATFORM_TYPE(Recorder, SceneComponent, "Tests.Recorder")
public:
    explicit Recorder(std::string tag = "r", int order = 0) : _tag(std::move(tag)), _order(order) {}
    int ExecutionOrder() const override { return _order; }
    int fixedSteps = 0;

protected:
    void Awake() override { Note(_tag + ".Awake"); }
    void OnEnable() override { Note(_tag + ".OnEnable"); }
    void Start() override { Note(_tag + ".Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        Note(_tag + ".FixedUpdate");
    }
    void Update() override { Note(_tag + ".Update"); }
    void LateUpdate() override { Note(_tag + ".LateUpdate"); }
    void OnDisable() override { Note(_tag + ".OnDisable"); }
    void OnDestroy() override { Note(_tag + ".OnDestroy"); }

private:
    std::string _tag;
    int _order;
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // The engine member is destroyed only after TearDown, so callbacks that its teardown triggers
    // find a null log and are not recorded.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

// Leaves one mark before its first wait and one after each wait, to show where in the frame
// routines resume. The tag is taken by value because a coroutine copies its parameters into its
// own frame; a reference to the caller's temporary would dangle after the first wait.
FrameRoutine Ticker(std::string tag) {
    Note(tag + ".begin");
    co_await WaitNextFrame();
    Note(tag + ".frame");
    co_await WaitEndOfFrame();
    Note(tag + ".end");
}

}  // namespace

TEST_F(LoopTest, FirstFrameRunsStartBeforeFixedStepThenPhasesInOrder) {
    SceneObject* o = engine.CreateObject("o");
    auto* r = o->AddComponent<Recorder>("r");
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // Start is never inside the creator's call
    log.clear();
    r->StartRoutine(Ticker("t"));
    EXPECT_EQ(log, (std::vector<std::string>{"t.begin"}));  // runs at once up to the first wait
    log.clear();
    // 0.02 s is exactly one fixed step, so FixedUpdate appears once. The next-frame wait resumes
    // between Update and LateUpdate, and the end-of-frame wait after LateUpdate.
    engine.RunFrame(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "t.frame", "r.LateUpdate", "t.end"}));
}

TEST_F(LoopTest, ExecutionOrderSortsEachPhaseAndTiesKeepCreationOrder) {
    SceneObject* o = engine.CreateObject("o");
    o->AddComponent<Recorder>("b", 0);
    o->AddComponent<Recorder>("a", -10);
    o->AddComponent<Recorder>("c", 0);
    // This frame uses up the Start calls, so the log of the next one holds only the repeating
    // phases. With a delta of 0 no fixed step runs.
    engine.RunFrame(0.0f);
    log.clear();
    engine.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                             "c.LateUpdate"}));
}

TEST_F(LoopTest, FixedStepsFollowElapsedTime) {
    auto* r = engine.CreateObject("o")->AddComponent<Recorder>();
    engine.SetFrameDelta(1.0f / 60.0f);
    engine.Advance(1.0f);  // 60 frames of 1/60 s = 50 steps of 0.02 s
    // One frame of about 0.0167 s is shorter than a step, so the count comes to 50 only if unused
    // time is carried over to later frames.
    EXPECT_EQ(r->fixedSteps, 50);
    EXPECT_NEAR(FrameClock::Time(), 1.0f, 1e-4f);
}

TEST_F(LoopTest, DeferredDestroyAnswersUntilEndOfFrame) {
    SceneObject* o = engine.CreateObject("doomed");
    o->AddComponent<Recorder>("r");
    Ref<SceneObject> ref(o);
    engine.RunFrame(0.0f);
    log.clear();
    // Destroy only schedules the removal. The reference and the lookup by name go on working until
    // the end of the next frame run.
    engine.Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.Find("doomed"), o);
    engine.RunFrame(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("doomed"), nullptr);
    // Both teardown calls come after the last LateUpdate, OnDisable first and then OnDestroy.
    EXPECT_EQ(log.back(), "r.OnDestroy");
    EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
}

TEST_F(LoopTest, SecondsWaitResumesOnFirstFrameWhereElapsedReachesIt) {
    auto* r = engine.CreateObject("o")->AddComponent<Recorder>();
    int resumedAtFrame = -1;
    // A coroutine lambda keeps its captures in the closure object, not in the coroutine frame. The
    // closure therefore has to be a named local that outlives each resume.
    auto routine = [&]() -> FrameRoutine {
        co_await WaitSeconds(0.1f);
        resumedAtFrame = static_cast<int>(FrameClock::FrameCount());
    };
    engine.RunFrame(0.05f);  // frame 1: started below after it
    r->StartRoutine(routine());
    engine.RunFrame(0.05f);  // frame 2: 0.05
    EXPECT_EQ(resumedAtFrame, -1);
    engine.RunFrame(0.05f);  // frame 3: 0.10
    // Time before the routine started does not count, otherwise it would resume in frame 2. The
    // exact number also relies on frame counting starting afresh with each engine.
    EXPECT_EQ(resumedAtFrame, 3);
}

TEST_F(LoopTest, ZeroSecondWaitStillWaitsOneFrame) {
    auto* r = engine.CreateObject("o")->AddComponent<Recorder>();
    bool resumed = false;
    auto routine = [&]() -> FrameRoutine {
        co_await WaitSeconds(0);
        resumed = true;
    };
    r->StartRoutine(routine());
    // The wait must suspend even at zero seconds; going straight on would already have set the
    // flag inside StartRoutine.
    EXPECT_FALSE(resumed);
    engine.RunFrame(0.016f);
    EXPECT_TRUE(resumed);
}

TEST_F(LoopTest, NestedRoutineParentResumesInTheFrameTheChildEnds) {
    auto* r = engine.CreateObject("o")->AddComponent<Recorder>();
    std::vector<long long> frames;
    auto child = [&]() -> FrameRoutine {
        co_await WaitNextFrame();
        co_await WaitNextFrame();
        frames.push_back(FrameClock::FrameCount());
    };
    auto parent = [&]() -> FrameRoutine {
        co_await child();
        frames.push_back(FrameClock::FrameCount());
    };
    r->StartRoutine(parent());
    engine.AdvanceFrames(3);
    // The child starts at once, passes its two waits in frames 1 and 2 and records 2. The parent
    // then records 2 as well, not 3, so nesting costs no extra frame.
    EXPECT_EQ(frames, (std::vector<long long>{2, 2}));
}

TEST_F(LoopTest, RoutinesStopWithTheirOwnersObject) {
    SceneObject* o = engine.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    int ticks = 0;
    auto loop = [&]() -> FrameRoutine {
        for (;;) {
            ++ticks;
            co_await WaitNextFrame();
        }
    };
    RoutineHandle h = r->StartRoutine(loop());
    engine.AdvanceFrames(2);
    // One tick from the immediate start plus one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    o->SetActive(true);
    engine.AdvanceFrames(2);
    EXPECT_EQ(ticks, 3);  // deactivation ended it for good

    RoutineHandle h2 = r->StartRoutine(loop());
    engine.DestroyNow(o);
    // The handle may still be asked after its owner is gone, while o and r must no longer be used.
    EXPECT_FALSE(h2.IsRunning());
}

TEST_F(LoopTest, RoutineMayStopItselfAndDestroyItsOwner) {
    SceneObject* o = engine.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    bool after = false;
    auto self = [&]() -> FrameRoutine {
        co_await WaitNextFrame();
        // Destroys the owner while this routine is executing. The body still runs on to its next
        // wait, so its frame has to survive until then, but it is never resumed from there.
        engine.DestroyNow(o);
        co_await WaitNextFrame();
        after = true;
    };
    RoutineHandle h = r->StartRoutine(self());
    engine.AdvanceFrames(3);
    EXPECT_FALSE(after);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(LoopTest, AwaitingAHandleWaitsForThatRoutine) {
    auto* r = engine.CreateObject("o")->AddComponent<Recorder>();
    auto slow = [&]() -> FrameRoutine { co_await WaitSeconds(0.05f); };
    RoutineHandle h = r->StartRoutine(slow());
    long long doneAt = -1;
    // The handle is passed by value so that the coroutine holds its own copy across the wait.
    auto waiter = [&](RoutineHandle other) -> FrameRoutine {
        co_await other;
        doneAt = FrameClock::FrameCount();
    };
    r->StartRoutine(waiter(h));
    // The elapsed time goes 0.02, 0.04, 0.06, so the 0.05 s wait ends in frame 3.
    engine.SetFrameDelta(0.02f);
    engine.AdvanceFrames(5);
    EXPECT_EQ(doneAt, 3);  // slow ends in frame 3; the waiter sees it in the next frame's check at the latest
    bool none = false;
    auto noneWaiter = [&]() -> FrameRoutine {
        co_await RoutineHandle{};
        none = true;
    };
    r->StartRoutine(noneWaiter());
    EXPECT_TRUE(none);  // a none handle is no wait
}

// A pass runs the hooks registered when it began: one removed during the pass still runs in it, one added during
// it waits for the next pass, and a removed hook never runs again.
TEST_F(LoopTest, PhaseHooksRemovedOrAddedDuringAPassFollowTheListAsItBegan) {
    engine.AddPhaseHook(Engine::Phase::Update, "first", [&](float) {
        Note("first");
        engine.RemovePhaseHook("second");
        // In frame 1 this hook is added too late to run. In frame 2 it is replaced under the same
        // name while the pass is running, and the pass calls only the one it began with.
        engine.AddPhaseHook(Engine::Phase::Update, "third", [](float) { Note("third"); });
    });
    engine.AddPhaseHook(Engine::Phase::Update, "second", [](float) { Note("second"); });
    engine.AddPhaseHook(Engine::Phase::LateUpdate, "late", [&](float) {
        Note("late");
        engine.RemovePhaseHook("late");  // removes itself while running
    });
    engine.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "late"}));
    log.clear();
    engine.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"})) << "\"third\" was replaced, not run twice";
}

// A component whose class leaves a phase empty drops out of that phase only; re-enabled, it keeps its other
// phases in their order.
TEST_F(LoopTest, ComponentsLeaveOnlyThePhasesTheyDoNotImplement) {
    class UpdateOnly : public SceneComponent {
        PLATFORM_TYPE(UpdateOnly, SceneComponent, "Tests.UpdateOnly")
    protected:
        void Update() override { Note("u.Update"); }
    };
    SceneObject* o = engine.CreateObject("o");
    // Created before the recorder and with the same execution order, so its Update is expected
    // first.
    o->AddComponent<UpdateOnly>();
    o->AddComponent<Recorder>("r");
    engine.RunFrame(0.02f);
    log.clear();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.FixedUpdate", "u.Update", "r.Update", "r.LateUpdate"}));
    // Switching the object off and on takes both components out of the phases and puts them back,
    // which must not change their order. The log is cleared afterwards to drop the OnDisable and
    // OnEnable entries.
    o->SetActive(false);
    o->SetActive(true);
    log.clear();
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.FixedUpdate", "u.Update", "r.Update", "r.LateUpdate"}));
}
