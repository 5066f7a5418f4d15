/*
 * Runs a real Engine frame by frame and checks the order in which components are woken, started,
 * updated, disabled and destroyed, along with lookups, messages, scene changes, time steps and
 * coroutine routines. The shared fixture owns a log and an engine; probes and routines append
 * short strings to that log, and the tests compare it whole or by position. Work happens either
 * inside a direct engine call or during RunFrame, so tests often clear the log just before the
 * step they want to examine. Routine tests add frame numbers to their entries, which pins a resume
 * to an exact frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {
namespace {

using Log_ = std::vector<std::string>;

// Records every lifecycle call as "tag:Hook".
class Probe : public SceneComponent {
    PLATFORM_TYPE(Probe, SceneComponent, "Tests.Probe")

public:
    // The log is borrowed, not owned, so it must outlive the probe. It may be null, which makes
    // the probe silent.
    Probe(std::string tag, Log_* log, int order = 0) : _tag(std::move(tag)), _log(log), _order(order) {}

    int ExecutionOrder() const override { return _order; }
    // The name is tested before the argument is unpacked, so a message with an empty argument is
    // refused without trouble. A "Ping" must carry exactly an int, since any_cast throws
    // std::bad_any_cast for another type.
    bool OnMessage(std::string_view name, const std::any& arg) override {
        if (name != "Ping") return false;
        Write("Ping(" + std::to_string(std::any_cast<int>(arg)) + ")");
        return true;
    }
    const std::string& Tag() const { return _tag; }
    // Counted apart from the log, so that a probe built with a null log can still report how many
    // fixed steps it got.
    int fixedSteps = 0;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        Write("FixedUpdate");
    }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

    void Write(const std::string& hook) {
        if (_log) _log->push_back(_tag + ":" + hook);
    }

private:
    std::string _tag;
    Log_* _log;
    int _order;
};

// A plain component with no recording, for type lookups.
class Marker : public SceneComponent {
    PLATFORM_TYPE(Marker, SceneComponent, "Tests.Marker")
};

// Runs a callback in its Update (creating or destroying things mid-frame).
class UpdateAction : public SceneComponent {
public:
    explicit UpdateAction(std::function<void()> action) : _action(std::move(action)) {}

protected:
    void Update() override {
        // The callback is taken out of the member before it is called, so it runs in the first
        // Update only. It also keeps the running callback in a temporary until it returns,
        // whatever happens to the member meanwhile.
        if (_action) std::exchange(_action, nullptr)();
    }

private:
    std::function<void()> _action;
};

// GoogleTest builds a new fixture object for each test, so each one begins with an empty log and
// its own engine, and frame numbers can be written as plain constants.
class SceneLifecycleTest : public ::testing::Test {
protected:
    Log_ log;  // outlives the engine: teardown still logs
    Engine engine;

    Probe* AddProbe(SceneObject* obj, const std::string& tag, int order = 0) {
        return obj->AddComponent<Probe>(tag, &log, order);
    }
    // Entries of one tag, without the tag.
    std::vector<std::string> HooksOf(const std::string& tag) const {
        // The colon is part of the prefix, so asking for tag "p" does not pick up entries of "p0".
        // Entries keep their log order.
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.rfind(tag + ":", 0) == 0) out.push_back(e.substr(tag.size() + 1));
        return out;
    }
    // Gives the first match only, or -1 when there is none. Since -1 is less than any real index,
    // a "comes before" check on a missing entry would pass, which is why callers first assert that
    // the index is at least 0.
    long IndexOf(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : static_cast<long>(it - log.begin());
    }
};

// --- creation -------------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, AddComponentWakesAndEnablesAtOnceAndStartsInTheNextFrame) {
    SceneObject* obj = engine.CreateObject("Obj");
    AddProbe(obj, "p");
    EXPECT_EQ(log, (Log_{"p:Awake", "p:OnEnable"}));

    engine.SetFrameDelta(0.02f);  // one fixed step per frame
    engine.RunFrame(0.02f);
    EXPECT_EQ(HooksOf("p"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
    engine.RunFrame(0.02f);
    // Counted over the whole log after two frames: a second Start in the later frame would make
    // this 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:Start"), 1);
}

TEST_F(SceneLifecycleTest, ComponentOnInactiveObjectSleepsUntilActivated) {
    SceneObject* obj = engine.CreateObject("Obj");
    obj->SetActive(false);
    Probe* p = AddProbe(obj, "p");
    engine.RunFrame(0.02f);
    // Not even Awake has run: adding a component to an inactive object leaves it asleep, and a
    // frame does not wake it.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(p->IsActiveAndEnabled());

    obj->SetActive(true);
    EXPECT_EQ(log, (Log_{"p:Awake", "p:OnEnable"}));
    EXPECT_TRUE(p->IsActiveAndEnabled());
}

TEST_F(SceneLifecycleTest, StartNeverRunsInsideTheCreatorsCallButBeforeTheNewComponentsFirstFrameCalls) {
    SceneObject* host = engine.CreateObject("Host");
    bool startSeenInsideCreator = false;
    // The lambda refers to locals of the test, which is fine because it runs inside the RunFrame
    // calls below.
    host->AddComponent<UpdateAction>([&] {
        SceneObject* made = engine.CreateObject("Made");
        AddProbe(made, "made");
        startSeenInsideCreator = IndexOf("made:Start") >= 0;
        log.push_back("creator-returns");
    });
    engine.RunFrame(0.02f);
    // Fixed steps come before Update within a frame, so an object made during Update gets its
    // first FixedUpdate only in the following frame. One frame would leave that entry missing and
    // fail the check below.
    engine.RunFrame(0.02f);

    EXPECT_FALSE(startSeenInsideCreator);
    const long start = IndexOf("made:Start");
    ASSERT_GE(start, 0);
    EXPECT_GT(start, IndexOf("creator-returns"));
    for (const char* hook : {"made:Update", "made:LateUpdate", "made:FixedUpdate"}) {
        const long first = IndexOf(hook);
        ASSERT_GE(first, 0) << hook;
        EXPECT_LT(start, first) << hook;
    }
}

TEST_F(SceneLifecycleTest, InstantiateBuildsTheWholeTreeBeforeAnythingWakes) {
    bool childBuiltBeforeRootWoke = false;
    struct RootProbe : Probe {
        using Probe::Probe;
        // Awake writes through this pointer without a null check, so it has to be set before the
        // component wakes.
        bool* seen = nullptr;
        void Awake() override {
            Probe::Awake();
            SceneObject* child = Object().FindChild("Child");
            *seen = child && child->GetComponent<Probe>() != nullptr;
        }
    };
    ObjectTemplate t("Thing", [&](SceneObject& root) {
        // The pointer is assigned after AddComponent has returned. That works only because
        // components added while a template is being built wake later; with CreateObject, Awake
        // would already have run with a null pointer.
        root.AddComponent<RootProbe>("root", &log)->seen = &childBuiltBeforeRootWoke;
        root.CreateChild("Child")->AddComponent<Probe>("child", &log);
    });

    SceneObject* obj = engine.Instantiate(t);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(childBuiltBeforeRootWoke);
    // Waking goes object by object from the top: the root is both awake and enabled before the
    // child's Awake.
    EXPECT_EQ(log, (Log_{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    EXPECT_EQ(obj->Name(), "Thing(Clone)");
    EXPECT_EQ(obj->TemplateName(), "Thing");
    EXPECT_EQ(obj->FindChild("Child")->Name(), "Child");
}

TEST_F(SceneLifecycleTest, InstantiateAtPositionPlacesUnderTheParentWithNoRotation) {
    SceneObject* parent = engine.CreateObject("Parent");
    parent->Node().SetLocalPosition(Vec3(10, 20, 0));
    ObjectTemplate t("Rotated", [](SceneObject& root) { root.Node().SetLocalRotationZ(45); });
    SceneObject* obj = engine.Instantiate(t, Vec3(1, 2, 3), parent);
    EXPECT_EQ(obj->Parent(), parent);
    // The position is in world space. With the parent at (10, 20, 0), treating (1, 2, 3) as a
    // local offset would give (11, 22, 3) here.
    EXPECT_EQ(obj->Node().Position(), Vec3(1, 2, 3));
    // The builder turned the root by 45 degrees, so zero shows that this form of Instantiate
    // replaces the template's rotation.
    EXPECT_EQ(obj->Node().RotationZ(), 0.0f);
}

// --- activation -----------------------------------------------------------------------------

FrameRoutine LogEachFrame(Log_* log, std::string tag) {
    // Never ends by itself, so it runs until it is stopped or its owner goes away. The wait comes
    // first, so starting it logs nothing and each later frame adds one tick.
    for (;;) {
        co_await WaitNextFrame();
        log->push_back(tag + ":tick");
    }
}

TEST_F(SceneLifecycleTest, DeactivationDisablesTheSubtreeAndStopsItsRoutinesReactivationEnablesAgain) {
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* child = root->CreateChild("Child");
    Probe* rp = AddProbe(root, "root");
    Probe* cp = AddProbe(child, "child");
    // The probe on the child owns the routine, while the test turns off the root, so the stop has
    // to travel down the tree.
    RoutineHandle routine = cp->StartRoutine(LogEachFrame(&log, "routine"));
    engine.RunFrame(0.02f);
    log.clear();

    root->SetActive(false);
    EXPECT_EQ(log, (Log_{"root:OnDisable", "child:OnDisable"}));
    EXPECT_FALSE(routine.IsRunning());
    // The child's own flag is untouched by its parent; only the combined state changes. That kept
    // flag is what lets the child come back when the root is activated again.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    log.clear();
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.empty()) << "no frame calls and no routine steps while inactive";

    root->SetActive(true);
    EXPECT_EQ(log, (Log_{"root:OnEnable", "child:OnEnable"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "root:Start"), 0) << "Start runs once per lifetime";
    EXPECT_EQ(std::count(log.begin(), log.end(), "routine:tick"), 0) << "a stopped routine stays stopped";
    EXPECT_TRUE(rp->IsActiveAndEnabled() && cp->IsActiveAndEnabled());
}

// Runs a callback in its OnDisable, as a token that hands its parts back to a pool when it goes.
class DisableAction : public SceneComponent {
public:
    explicit DisableAction(std::function<void()> action) : _action(std::move(action)) {}

protected:
    void OnDisable() override {
        // Unlike UpdateAction, the callback is kept, so it would run again on each further
        // OnDisable.
        if (_action) _action();
    }

private:
    std::function<void()> _action;
};

// A parent going inactive whose OnDisable turns a child off (and maybe moves it away) before the deactivation
// reaches that child: the child's hierarchy already reads inactive, yet its parts below must still be disabled.
TEST_F(SceneLifecycleTest, AChildTurnedOffInsideItsParentsDeactivationIsDisabledToo) {
    // Both rounds use the same engine, so each one destroys its objects at the end and clears the
    // log at the start.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved to an inactive holder" : "turned off in place");
        log.clear();
        SceneObject* holder = engine.CreateObject("Holder");
        holder->SetActive(false);
        SceneObject* root = engine.CreateObject("Root");
        SceneObject* part = root->CreateChild("Part");
        SceneObject* sprite = part->CreateChild("Sprite");
        AddProbe(sprite, "sprite");
        // Pointers and the flag are captured by value. The callback changes the tree while the
        // root's own deactivation is still walking it, which is the situation under test.
        root->AddComponent<DisableAction>([part, holder, moved] {
            part->SetActive(false);
            if (moved) part->SetParent(holder, false);
        });
        engine.RunFrame(0.02f);
        log.clear();

        root->SetActive(false);
        // The whole list is compared, so both a missed OnDisable and a repeated one fail: the
        // first when the walk skips a child that already reads inactive, the second when both the
        // inner and outer calls handle it.
        EXPECT_EQ(HooksOf("sprite"), (std::vector<std::string>{"OnDisable"}));
        log.clear();
        engine.RunFrame(0.02f);
        EXPECT_TRUE(log.empty()) << "no frame calls below an inactive object";

        // Freed with nothing left in the frame lists: the next frames would reach the freed parts.
        engine.DestroyNow(holder);
        // After the move, the part belongs to the holder and has already gone with it; otherwise
        // it goes here with the root. Destroying both covers either round.
        engine.DestroyNow(root);
        engine.RunFrame(0.02f);
        engine.RunFrame(0.02f);
        // At most one OnDestroy may appear. A second OnDisable or any frame call would make the
        // log differ from both accepted forms.
        EXPECT_TRUE(log.empty() || log == (Log_{"sprite:OnDestroy"}));
    }
}

TEST_F(SceneLifecycleTest, InactiveChildStaysDisabledWhenItsParentIsActivated) {
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* child = root->CreateChild("Child");
    AddProbe(child, "child");
    child->SetActive(false);
    // The child's own flag was cleared first, so the root going off and on again must not override
    // it.
    root->SetActive(false);
    log.clear();
    root->SetActive(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneLifecycleTest, DisabledComponentGetsNoFrameCallsButItsObjectStaysActive) {
    SceneObject* obj = engine.CreateObject("Obj");
    Probe* p = AddProbe(obj, "p");
    engine.RunFrame(0.02f);
    p->SetEnabled(false);
    log.clear();
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(obj->ActiveInHierarchy());
}

// --- destruction ----------------------------------------------------------------------------

FrameRoutine CheckAtEndOfFrame(Log_* log, Ref<SceneObject> watched) {
    // Suspends before the handle is read, so the entry shows whether the object was alive at the
    // end of the frame, not when the routine began.
    co_await WaitEndOfFrame();
    log->push_back(watched ? "eof:alive" : "eof:dead");
}

TEST_F(SceneLifecycleTest, DeferredDestroyTakesEffectAtTheEndOfTheFrameAndTheObjectAnswersUntilThen) {
    SceneObject* doomed = engine.CreateObject("Doomed");
    AddProbe(doomed, "doomed");
    SceneObject* host = engine.CreateObject("Host");
    Probe* watcher = AddProbe(host, "watcher");
    Ref<SceneObject> ref(doomed);
    engine.RunFrame(0.02f);
    // Added after the first frame, so the destroy request is made in the Update of the second
    // frame, the one whose entries are checked below.
    host->AddComponent<UpdateAction>([&] {
        engine.Destroy(doomed);
        // A requested destroy leaves the handle valid and only marks the object, so both
        // conditions must hold right after the call.
        log.push_back(ref && doomed->IsPendingDestroy() ? "destroy-requested" : "gone-too-early");
    });
    watcher->StartRoutine(CheckAtEndOfFrame(&log, ref));
    log.clear();
    engine.RunFrame(0.02f);

    EXPECT_FALSE(ref);
    const long requested = IndexOf("destroy-requested");
    ASSERT_GE(requested, 0);
    EXPECT_LT(requested, IndexOf("doomed:LateUpdate")) << "the doomed object still gets this frame's calls";
    EXPECT_GE(IndexOf("eof:alive"), 0);
    // End-of-frame routines run before the pending destroys are carried out, so a routine can
    // still use a doomed object at that point. A missing OnDisable gives -1 and fails this check
    // as well.
    EXPECT_LT(IndexOf("eof:alive"), IndexOf("doomed:OnDisable"));
    EXPECT_LT(IndexOf("doomed:OnDisable"), IndexOf("doomed:OnDestroy"));
    EXPECT_EQ(engine.Find("Doomed"), nullptr);
}

TEST_F(SceneLifecycleTest, DestroyNowRunsDisableAndDestroyAtOnceForTheWholeTree) {
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* child = root->CreateChild("Child");
    AddProbe(root, "root");
    AddProbe(child, "child");
    Ref<SceneObject> rootRef(root), childRef(child);
    Ref<Probe> probeRef(child->GetComponent<Probe>());
    log.clear();

    engine.DestroyNow(root);
    // Two passes over the tree, parents first: everything is disabled before anything is
    // destroyed, so no OnDestroy meets a sibling or child that is still enabled.
    EXPECT_EQ(log, (Log_{"root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(engine.Find("Root"), nullptr);
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

// A component that destroys other objects of its tree while the tree goes (a pool emptying itself): each object
// is disabled and destroyed once, in the order asked, every handle to them dies, and a later frame frees them all.
TEST_F(SceneLifecycleTest, ObjectsDestroyedWhileTheirTreeGoesDieOnceInTheOrderAsked) {
    class Emptier : public SceneComponent {
    public:
        std::vector<SceneObject*> targets;

    protected:
        void OnDestroy() override {
            // A nested DestroyNow while the outer one is still working through the same tree. The
            // pieces named here would also be reached by the outer call, which must then not
            // destroy them twice.
            for (SceneObject* t : targets) Engine::Instance().DestroyNow(t);
        }
    };
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* holder = root->CreateChild("Holder");
    auto* emptier = root->AddComponent<Emptier>();
    std::vector<Ref<SceneObject>> refs;
    for (int i = 0; i < 5; ++i) {
        SceneObject* piece = holder->CreateChild("Piece" + std::to_string(i));
        AddProbe(piece, "p" + std::to_string(i));
        refs.emplace_back(piece);
    }
    // Neither creation order nor its reverse, so the log can tell requested order from tree order.
    // Raw pointers are enough because the pieces are still alive when the root's OnDestroy uses
    // them.
    for (int i : {3, 0, 4}) emptier->targets.push_back(refs[static_cast<std::size_t>(i)].Get());
    log.clear();
    engine.DestroyNow(root);
    // The disable pass covers p0 to p4 before any destroy. The root's OnDestroy then takes 3, 0
    // and 4 as asked, and the outer destroy finishes with the remaining 1 and 2.
    EXPECT_EQ(log, (Log_{"p0:OnDisable", "p1:OnDisable", "p2:OnDisable", "p3:OnDisable", "p4:OnDisable", "p3:OnDestroy",
                         "p0:OnDestroy", "p4:OnDestroy", "p1:OnDestroy", "p2:OnDestroy"}));
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("Root"), nullptr);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

TEST_F(SceneLifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* obj = engine.CreateObject("Obj");
    Probe* p = AddProbe(obj, "p");
    obj->AddComponent<Marker>();
    Ref<Probe> ref(p);
    log.clear();
    engine.DestroyNow(p);
    // A component can go alone and still gets both calls, in the same order as when its whole
    // object is destroyed.
    EXPECT_EQ(log, (Log_{"p:OnDisable", "p:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);
    EXPECT_NE(obj->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneLifecycleTest, ComponentThatNeverWokeGetsNoDestroyCall) {
    SceneObject* obj = engine.CreateObject("Obj");
    obj->SetActive(false);
    AddProbe(obj, "p");
    engine.DestroyNow(obj);
    // OnDestroy is paired with Awake, and OnDisable with OnEnable. A component that had neither
    // opening call gets neither closing call.
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneLifecycleTest, DestroyChildrenKeepsTheParent) {
    SceneObject* root = engine.CreateObject("Root");
    Ref<SceneObject> a(root->CreateChild("A")), b(root->CreateChild("B"));
    engine.DestroyChildren(root);
    EXPECT_TRUE(a && b) << "deferred by default";
    engine.RunFrame(0.02f);
    // With "or" inside the negation, both handles must be dead; one surviving child would fail it.
    EXPECT_FALSE(a || b);
    EXPECT_EQ(root->ChildCount(), 0u);
}

// --- lookups --------------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, FindsByPathNameAndTypeAmongActiveObjects) {
    SceneObject* m3 = engine.CreateObject("M3");
    SceneObject* mech = m3->CreateChild("MECHANICS");
    SceneObject* hidden = m3->CreateChild("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(engine.Find("M3/MECHANICS"), mech);
    EXPECT_EQ(engine.Find("MECHANICS"), mech);
    EXPECT_EQ(m3->FindChild("MECHANICS"), mech);
    EXPECT_EQ(engine.Find("Hidden"), nullptr) << "a plain name sees active objects only";
    EXPECT_EQ(engine.Find("M3/Nope"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
    // The extra true includes inactive objects, which the plain search one line up left out.
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), hidden->GetComponent<Marker>());

    hidden->SetActive(true);
    EXPECT_EQ(engine.Find("Hidden"), hidden);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), hidden->GetComponent<Marker>());
    EXPECT_EQ(hidden->Path(), "M3/Hidden");
}

TEST_F(SceneLifecycleTest, FindsComponentsInChildrenAndParentsInComponentOrder) {
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* child = root->CreateChild("Child");
    Probe* a = AddProbe(root, "a");
    Probe* b = AddProbe(child, "b");
    Probe* c = AddProbe(child, "c");
    // The object's own components come first, then the child's, each in the order they were added.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{a, b, c}));
    EXPECT_EQ(child->GetComponentInParent<Marker>(), nullptr);
    // The search begins at the object itself, so the child's own first probe wins over the one on
    // the root. For Marker it has to climb, because the child has none.
    EXPECT_EQ(child->GetComponentInParent<Probe>(), b);
    root->AddComponent<Marker>();
    EXPECT_EQ(child->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
}

// Two mixed-in interfaces, so the interface parts sit at different places in each component class.
struct Named {
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};
struct Counted {
    virtual ~Counted() = default;
    virtual int Count() const = 0;
};
class Badge : public SceneComponent, public Named {
    PLATFORM_TYPE(Badge, SceneComponent, "Tests.Badge")

public:
    std::string Label() const override { return "badge"; }
};
// Named is the second base here in rank of interfaces but the first in Badge, so its offset within
// the object differs. A cast offset learnt from one class must not be reused for the other.
class Tally : public SceneComponent, public Counted, public Named {
    PLATFORM_TYPE(Tally, SceneComponent, "Tests.Tally")

public:
    explicit Tally(int n = 0) : n(n) {}
    std::string Label() const override { return "tally " + std::to_string(n); }
    int Count() const override { return n; }
    int n;
};

TEST_F(SceneLifecycleTest, InterfaceLookupsFindTheRightPartOfEveryComponentEveryTime) {
    SceneObject* root = engine.CreateObject("Root");
    SceneObject* off = root->CreateChild("Off");
    SceneObject* deep = off->CreateChild("Deep");
    SceneObject* on = root->CreateChild("On");
    root->AddComponent<Marker>();
    deep->AddComponent<Tally>(1);
    off->SetActive(false);
    Badge* badge = on->AddComponent<Badge>();
    Tally* tally = on->AddComponent<Tally>(2);
    // Asked twice: the second answers come from what the first casts learnt about each class.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(root->GetComponent<Named>(), nullptr);
        // The static_cast yields the address of the Named part, not of the whole component, so a
        // lookup that returned an unadjusted pointer would fail here. It is an assertion because
        // the next line uses the pointer.
        ASSERT_EQ(on->GetComponent<Named>(), static_cast<Named*>(badge));
        EXPECT_EQ(on->GetComponent<Named>()->Label(), "badge");
        ASSERT_EQ(on->GetComponent<Counted>(), static_cast<Counted*>(tally));
        EXPECT_EQ(on->GetComponent<Counted>()->Count(), 2);
        std::vector<std::string> labels;
        for (Named* n : root->GetComponentsInChildren<Named>()) labels.push_back(n->Label());
        EXPECT_EQ(labels, (std::vector<std::string>{"badge", "tally 2"})) << "the inactive branch is skipped";
        labels.clear();
        for (Named* n : root->GetComponentsInChildren<Named>(true)) labels.push_back(n->Label());
        // Tree order decides: "Off" was created before "On", so its deep Tally comes first once
        // inactive branches are included.
        EXPECT_EQ(labels, (std::vector<std::string>{"tally 1", "badge", "tally 2"}));
        EXPECT_EQ(root->GetComponentInChildren<Counted>()->Count(), 2);
        EXPECT_EQ(root->GetComponentInChildren<Counted>(true)->Count(), 1);
        EXPECT_EQ(off->GetComponentInChildren<Counted>(), nullptr) << "an inactive top finds nothing";
        EXPECT_EQ(deep->GetComponentInChildren<Counted>(), nullptr) << "nor does an object under it";
    }
    off->SetActive(true);
    // Same call as in the loop, new answer: with the branch active, Tally 1 comes before Tally 2.
    // What is remembered about classes must therefore not fix which object is found.
    EXPECT_EQ(root->GetComponentInChildren<Counted>()->Count(), 1);
}

// --- messages -------------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, SendMessageReachesEveryHandlingComponent) {
    SceneObject* obj = engine.CreateObject("Obj");
    AddProbe(obj, "a");
    obj->AddComponent<Marker>();
    AddProbe(obj, "b");
    log.clear();

    // The literal is stored as an int, the type the probe unpacks. The Marker between the probes
    // does not handle the message, and the call must carry on past it to reach "b".
    EXPECT_TRUE(obj->SendMessage("Ping", 7));
    EXPECT_EQ(log, (Log_{"a:Ping(7)", "b:Ping(7)"}));

    LogCapture capture;
    EXPECT_FALSE(obj->SendMessage("UpdateMechanicView"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "an optional message needs no receiver";
    // The argument is empty, which the probes never notice because they turn the name down first.
    // The final true is what makes a receiver required.
    EXPECT_FALSE(obj->SendMessage("Scroll", {}, true));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "a required message without receiver is an error";
}

// --- scenes ---------------------------------------------------------------------------------

class SceneLoadTest : public SceneLifecycleTest {
protected:
    void SetUp() override {
        // Registration is a static call and SetUp runs before each test, so the same name is
        // registered again for each new engine.
        SceneManager::Register("LifecycleTest.Next", [](Scene& s) { s.CreateObject("Fresh"); });
    }
};

TEST_F(SceneLoadTest, LoadSceneSwapsAtTheEndOfTheFrameAndDontDestroyOnLoadSurvives) {
    SceneObject* keeper = engine.CreateObject("Keeper");
    AddProbe(keeper, "keeper");
    keeper->DontDestroyOnLoad();
    SceneObject* local = engine.CreateObject("Local");
    AddProbe(local, "local");
    Ref<SceneObject> keeperRef(keeper), localRef(local);

    engine.Scenes().LoadScene("LifecycleTest.Next");
    EXPECT_TRUE(localRef) << "nothing changes before the end of the frame";
    engine.RunFrame(0.02f);

    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LifecycleTest.Next");
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(localRef);
    EXPECT_GE(IndexOf("local:OnDestroy"), 0);
    // Here -1 is the wanted answer: the keeper must not have been destroyed.
    EXPECT_LT(IndexOf("keeper:OnDestroy"), 0);
    EXPECT_NE(engine.Find("Fresh"), nullptr);
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    // Survival comes from living in a different scene: the keeper belongs to the persistent scene,
    // which the swap leaves alone. Find still sees it there.
    EXPECT_EQ(keeper->GetScene(), &engine.PersistentScene());

    log.clear();
    engine.RunFrame(0.02f);
    // No Awake, OnEnable or Start appears again, so the swap did not restart the keeper. The 0.02
    // s frame gives exactly one fixed step.
    EXPECT_EQ(log, (Log_{"keeper:FixedUpdate", "keeper:Update", "keeper:LateUpdate"})) << "a survivor keeps running";
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndIgnored) {
    LogCapture capture;
    engine.Scenes().LoadScene("LifecycleTest.Missing");
    engine.RunFrame(0.02f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // A failed load leaves the engine in its starting scene, which is named "Main".
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Main");
}

TEST_F(SceneLoadTest, AsyncLoadReportsRisingProgressAndSwapsWhenDone) {
    SceneObject* local = engine.CreateObject("Local");
    Ref<SceneObject> localRef(local);
    auto op = engine.Scenes().LoadSceneAsync("LifecycleTest.Next", 3);
    float last = op->Progress();
    int frames = 0;
    // The limit of ten frames keeps a load that never completes from hanging the test; the frame
    // count below would then fail.
    while (!op->IsDone() && frames < 10) {
        EXPECT_TRUE(localRef) << "the old scene lives until the swap";
        engine.RunFrame(0.02f);
        ++frames;
        // Checked only while loading, because the finished operation jumps to 1.0, above the 0.9
        // limit. With a length of 3, this covers the first two frames and the third does the swap.
        if (!op->IsDone()) {
            EXPECT_GT(op->Progress(), last);
            EXPECT_LE(op->Progress(), 0.9f);
        }
        last = op->Progress();
    }
    EXPECT_EQ(frames, 3);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(localRef);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LifecycleTest.Next");
}

// --- order and time -------------------------------------------------------------------------

TEST_F(SceneLifecycleTest, ExecutionOrderSortsStartsAndFrameCallsTiesKeepCreationOrder) {
    SceneObject* obj = engine.CreateObject("Obj");
    AddProbe(obj, "zeroA", 0);
    AddProbe(obj, "late", 5);
    AddProbe(obj, "early", -5);
    AddProbe(obj, "zeroB", 0);
    log.clear();
    // With no frame time no fixed step falls due, yet Start, Update and LateUpdate still run once
    // each.
    engine.RunFrame(0.0f);

    // The colon keeps "Update" from matching "early:LateUpdate". For "early:Start" the length is
    // 11 - 5 - 1 = 5, which leaves "early".
    auto tagsOf = [&](const std::string& hook) {
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.ends_with(":" + hook)) out.push_back(e.substr(0, e.size() - hook.size() - 1));
        return out;
    };
    // Orders -5, 0, 0 and 5. The probes were added as zeroA, late, early, zeroB, so only the two
    // zeros keep their relative order.
    const std::vector<std::string> expected{"early", "zeroA", "zeroB", "late"};
    EXPECT_EQ(tagsOf("Start"), expected);
    EXPECT_EQ(tagsOf("Update"), expected);
    EXPECT_EQ(tagsOf("LateUpdate"), expected);
}

struct FixedStepCase {
    float frameDelta;
    int frames;
    int expectedSteps;
};
// GoogleTest finds this by argument type when it prints a parameter, so it must stay in the same
// namespace as the struct.
void PrintTo(const FixedStepCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.frameDelta << " s";
}

// The base already is a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FixedStepTest : public SceneLifecycleTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepTest, RunsOneFixedStepPerTwentyMillisecondsOfFrameTime) {
    const FixedStepCase c = GetParam();
    SceneObject* obj = engine.CreateObject("Obj");
    // The null log keeps the probe from recording, as only the counter matters here.
    Probe* p = obj->AddComponent<Probe>("p", nullptr);
    for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frameDelta);
    EXPECT_EQ(p->fixedSteps, c.expectedSteps);
}

// The counts need leftover time to carry over between frames. At 0.05 s, the first frame runs two
// steps and keeps 0.01 s, so the next has 0.06 s and runs three: 25 steps in ten frames. Dropping
// the rest would give 20. The one-second frame would be 50 steps without the cap and gives 8.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(FixedStepCase{1.0f / 60.0f, 60, 50},  // one second at 60 fps
                                           FixedStepCase{0.05f, 10, 25},         // uneven: 2.5 steps a frame
                                           FixedStepCase{0.01f, 10, 5},          // a step every other frame
                                           FixedStepCase{0.02f, 7, 7},
                                           FixedStepCase{1.0f, 1, 8}));  // a long frame is capped

TEST_F(SceneLifecycleTest, DeltaTimeInsideAFixedStepIsTheFixedInterval) {
    float seen = -1;
    struct Reader : SceneComponent {
        float* out = nullptr;
        void FixedUpdate() override { *out = FrameClock::DeltaTime(); }
    };
    // The pointer must be set before the first fixed step, which writes through it. Nothing uses
    // it while the component wakes.
    engine.CreateObject("Obj")->AddComponent<Reader>()->out = &seen;
    engine.RunFrame(0.05f);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    // The fixed interval applies only during the step; after the frame the clock reads the frame's
    // own delta again.
    EXPECT_FLOAT_EQ(FrameClock::DeltaTime(), 0.05f);
}

TEST_F(SceneLifecycleTest, AdvanceRunsWholeFramesOfTheHeadlessDelta) {
    engine.Advance(1.0f);
    // One second in 60 frames means a headless delta of 1/60 s. FrameClock is read through static
    // calls, so the exact count also needs a new engine to start from frame zero.
    EXPECT_EQ(FrameClock::FrameCount(), 60);
    EXPECT_NEAR(FrameClock::Time(), 1.0f, 1e-4f);
}

// --- routines -------------------------------------------------------------------------------

FrameRoutine Record(Log_* log, RoutineWait wait) {
    // Runs inside StartRoutine, before any wait, so "begin" shows that the body was entered and
    // "end@N" tells in which frame it resumed.
    log->push_back("begin");
    co_await std::move(wait);
    log->push_back("end@" + std::to_string(FrameClock::FrameCount()));
}

class RoutineTest : public SceneLifecycleTest {
protected:
    void SetUp() override {
        host = engine.CreateObject("Host");
        // A Marker owns the routines because it writes nothing itself, so the log holds routine
        // entries only.
        owner = host->AddComponent<Marker>();
    }
    // The frame number of the "end@N" entry, or -1.
    long EndFrame() const {
        // The match is at the start only, so "child-end@4" is not taken for an "end@" entry. Four
        // characters are skipped: "end@7" gives 7.
        for (auto& e : log)
            if (e.rfind("end@", 0) == 0) return std::stol(e.substr(4));
        return -1;
    }
    SceneObject* host = nullptr;
    Marker* owner = nullptr;
};

TEST_F(RoutineTest, StartingRunsTheBodyUpToTheFirstWait) {
    RoutineHandle h = owner->StartRoutine(Record(&log, WaitNextFrame()));
    // The body has run as far as its wait without any frame having passed.
    EXPECT_EQ(log, (Log_{"begin"}));
    EXPECT_TRUE(h.IsRunning());
}

struct WaitCase {
    const char* name;
    float seconds;  // WaitSeconds when >= 0, else the next frame
    long expectedFrame;
};
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnTheFirstFrameWhoseElapsedTimeReachesTheWait) {
    const WaitCase c = GetParam();
    // Moves the clock to frame 1 before the wait begins, so the expected frames are 1 plus the
    // number of frames waited.
    engine.RunFrame(1.0f / 60.0f);
    log.clear();
    owner->StartRoutine(Record(&log, c.seconds >= 0 ? WaitSeconds(c.seconds) : WaitNextFrame()));
    // Twenty frames are about 0.33 s, well past the longest wait, so a late resume shows up as a
    // wrong number instead of -1.
    for (int i = 0; i < 20; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(EndFrame(), c.expectedFrame) << c.name;
}

// A tenth of a second is six frames of 1/60 s, so starting at frame 1 it ends in frame 7. Zero
// seconds still gives up the current frame and resumes in frame 2, just like the plain next-frame
// wait.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"next frame", -1, 2}, WaitCase{"zero seconds", 0, 2},
                                           WaitCase{"one frame of time", 1.0f / 60.0f, 2},
                                           WaitCase{"a tenth of a second", 0.1f, 7}));

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdateOfTheSameFrame) {
    struct Starter : Probe {
        using Probe::Probe;
        void Update() override {
            Probe::Update();
            // Started from within Update, so the wait begins in the middle of the frame it should
            // end in. The flag limits this to one routine.
            if (!started) StartRoutine(Record(_logPtr, WaitEndOfFrame()));
            started = true;
        }
        // Its own copy of the pointer, since the one in Probe is private.
        Log_* _logPtr = nullptr;
        bool started = false;
    };
    auto* s = host->AddComponent<Starter>("s", &log);
    s->_logPtr = &log;
    engine.RunFrame(0.02f);
    // A resume in the next frame would log "end@2", leaving this entry missing and failing the
    // assertion.
    const long end = IndexOf("end@1");
    ASSERT_GE(end, 0);
    EXPECT_GT(end, IndexOf("s:LateUpdate"));
}

TEST_F(RoutineTest, UntilIsPolledEveryFrame) {
    int polls = 0;
    bool open = true;
    owner->StartRoutine(Record(&log, WaitUntil([&] {
        ++polls;
        // The wait ends when this returns true, so it holds as long as open is true. The captured
        // locals outlive the routine's polling, as all frames are run within this test.
        return !open;
    })));
    engine.AdvanceFrames(5);
    EXPECT_EQ(EndFrame(), -1);
    // Four polls in five frames are enough, which leaves open whether the condition is also tested
    // at the start or in the first frame.
    EXPECT_GE(polls, 4);
    open = false;
    engine.AdvanceFrames(1);
    // Five frames have passed, so the resume falls in the very next one after the condition
    // changes.
    EXPECT_EQ(EndFrame(), 6);
}

FrameRoutine Child(Log_* log, int frames) {
    // With zero frames the loop never waits and the routine finishes without giving up control.
    for (int i = 0; i < frames; ++i) co_await WaitNextFrame();
    log->push_back("child-end@" + std::to_string(FrameClock::FrameCount()));
}

FrameRoutine Parent(Log_* log, int childFrames) {
    log->push_back("parent-begin");
    // The parent stays suspended until the nested routine has run to its end; it then logs the
    // frame it continues in.
    co_await Child(log, childFrames);
    log->push_back("parent-resume@" + std::to_string(FrameClock::FrameCount()));
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsNestedRoutineEnds) {
    engine.RunFrame(0.02f);
    owner->StartRoutine(Parent(&log, 3));
    engine.AdvanceFrames(6);
    // Started in frame 1, the child waits through frames 2, 3 and 4. The parent goes on in that
    // same frame 4, so nesting costs no extra frame.
    EXPECT_EQ(log, (Log_{"parent-begin", "child-end@4", "parent-resume@4"}));
}

TEST_F(RoutineTest, NestedRoutineWithoutWaitsLetsTheParentGoOnAtOnce) {
    owner->StartRoutine(Parent(&log, 0));
    // Frame number 0 shows that no frame has run: child and parent both finish inside
    // StartRoutine.
    EXPECT_EQ(log, (Log_{"parent-begin", "child-end@0", "parent-resume@0"}));
}

FrameRoutine AwaitHandle(Log_* log, RoutineHandle other) {
    co_await other;
    log->push_back("waiter@" + std::to_string(FrameClock::FrameCount()));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutineAndANoneHandleDoesNotWait) {
    engine.RunFrame(0.02f);
    RoutineHandle child = owner->StartRoutine(Child(&log, 2));
    owner->StartRoutine(AwaitHandle(&log, child));
    owner->StartRoutine(AwaitHandle(&log, RoutineHandle{}));
    // This entry comes from the routine started last. The empty handle gives it nothing to wait
    // for, while the first waiter is still held by the child.
    EXPECT_EQ(log, (Log_{"waiter@1"}));
    engine.AdvanceFrames(4);
    // The child starts in frame 1 and waits twice, ending in frame 3, and its waiter resumes in
    // that frame right after it.
    EXPECT_EQ(log, (Log_{"waiter@1", "child-end@3", "waiter@3"}));
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutine) {
    RoutineHandle a = owner->StartRoutine(LogEachFrame(&log, "a"));
    RoutineHandle b = owner->StartRoutine(LogEachFrame(&log, "b"));
    engine.AdvanceFrames(2);
    owner->StopRoutine(a);
    log.clear();
    engine.AdvanceFrames(2);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Two frames and two ticks, from "b" alone: stopping one routine leaves others of the same
    // owner running.
    EXPECT_EQ(log, (Log_{"b:tick", "b:tick"}));
    owner->StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, RoutineEndsWhenItsOwnerIsDestroyedOrDeactivated) {
    SceneObject* other = engine.CreateObject("Other");
    Marker* otherOwner = other->AddComponent<Marker>();
    RoutineHandle onHost = owner->StartRoutine(LogEachFrame(&log, "host"));
    RoutineHandle onOther = otherOwner->StartRoutine(LogEachFrame(&log, "other"));

    // Deactivation stops the routine at once, before any frame, so "host" never ticks. Destroy is
    // deferred, so the other routine may still take one step.
    host->SetActive(false);
    engine.Destroy(other);
    engine.AdvanceFrames(2);
    EXPECT_FALSE(onHost.IsRunning());
    EXPECT_FALSE(onOther.IsRunning());
    EXPECT_LE(std::count(log.begin(), log.end(), "other:tick"), 1) << "at most the step before the end of frame";
    EXPECT_EQ(std::count(log.begin(), log.end(), "host:tick"), 0);
}

// --- scene singleton ------------------------------------------------------------------------

class Core : public SceneSingleton<Core> {
    PLATFORM_TYPE(Core, SceneComponent, "Tests.Core")
};

TEST_F(SceneLifecycleTest, SceneSingletonFindsCachesAndRefindsAfterDestruction) {
    // An early miss must not stick: the same call has to find a Core that is added later.
    EXPECT_EQ(Core::Instance(), nullptr);

    SceneObject* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Core>();
    EXPECT_EQ(Core::Instance(), nullptr) << "inactive objects do not count";

    Core* first = engine.CreateObject("First")->AddComponent<Core>();
    Core* second = engine.CreateObject("Second")->AddComponent<Core>();
    EXPECT_EQ(Core::Instance(), first);
    // Asked again so that a remembered answer is checked as well as the first search.
    EXPECT_EQ(Core::Instance(), first);

    engine.DestroyNow(&first->Object());
    // The remembered instance has just died, so the lookup must notice that and search again
    // instead of returning a dangling pointer.
    EXPECT_EQ(Core::Instance(), second);
    engine.DestroyNow(&second->Object());
    EXPECT_EQ(Core::Instance(), nullptr);
}

TEST_F(SceneLifecycleTest, LazySingletonIsCreatedOnceOnItsOwnObject) {
    Marker* a = FindOrCreateSingleton<Marker>("[Marker]*lazy");
    Marker* b = FindOrCreateSingleton<Marker>("[Marker]*lazy");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Object().Name(), "[Marker]*lazy");
    // A single root shows that the second call reused the first object and did not build another.
    EXPECT_EQ(engine.ActiveScene().Roots().size(), 1u);
    engine.DestroyNow(&a->Object());
    Marker* c = FindOrCreateSingleton<Marker>("[Marker]*lazy");
    ASSERT_NE(c, nullptr);
    // The new instance is not compared with the old pointer, since freed memory may be handed out
    // again at the same address. Being alive is what counts.
    EXPECT_TRUE(c->IsAlive());
}

}  // namespace
}  // namespace Platform
