/*
 * Owns the game's scenes and services and drives them one frame at a time. The constructor
 * registers the single instance in g_engine, through which FrameClock and Instance reach it.
 * RunFrame does the work of a frame; the loops and the headless helpers around it differ in the
 * delta they feed it and in when they stop. New objects go into the active scene or under a given
 * parent, and Destroy queues them on their scene until the frame's end.
 */
#include "platform/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/app/AppHost.h"
#include "platform/async/Task.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/draw/PresentationComponents.h"
#include "platform/input/Input.h"
#include "platform/loop/SceneManager.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {
namespace {
Engine* g_engine = nullptr;
}

// Gives the fixed delta inside a fixed step, so the same movement code works in Update and
// FixedUpdate. Between frames it keeps the last frame's value.
float FrameClock::DeltaTime() {
    if (!g_engine) return 0;
    return g_engine->_inFixedStep ? g_engine->_options.fixedDelta : g_engine->_delta;
}
float FrameClock::UnscaledDeltaTime() {
    return g_engine ? g_engine->_delta : 0;
}
float FrameClock::FixedDeltaTime() {
    return g_engine ? g_engine->_options.fixedDelta : 0;
}
// Advances once at the start of a frame, so the fixed steps of one frame all read the same time.
float FrameClock::Time() {
    return g_engine ? g_engine->_time : 0;
}
long long FrameClock::FrameCount() {
    return g_engine ? g_engine->_frameCount : 0;
}

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
    if (g_engine) throw std::logic_error("only one Engine may exist at a time");
    g_engine = this;
    RegisterPresentationComponents();  // JSON templates name drawing, sound and UI components
    _backend = _options.backend ? std::move(_options.backend) : std::make_unique<HeadlessBackend>();
    _routines = std::make_unique<RoutineScheduler>();
    _tweens = std::make_unique<TweenEngine>();
    _input = std::make_unique<Input>();
    _scenes = std::make_unique<SceneManager>(*this);
    _active = std::make_unique<Scene>("Main");
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
    // Running tweens and routines go first, silently: their callbacks may point into the scenes. Fresh,
    // empty services stay in place while the scenes die, since OnDestroy handlers may still call them.
    _tweens = std::make_unique<TweenEngine>();
    _routines->StopAll();
    Async::Reset();  // tasks of this engine's world, and what workers handed back for them
    _active.reset();
    _persistent.reset();
    Lifecycle::ReleaseGraveyard();
    _tweens.reset();
    _routines.reset();
    // Cleared last, so handlers that run while the scenes die can still reach the engine through
    // Instance.
    g_engine = nullptr;
}

Engine& Engine::Instance() {
    if (!g_engine) throw std::logic_error("no Engine exists");
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

Scene& Engine::ActiveScene() {
    return *_active;
}
Scene& Engine::PersistentScene() {
    return *_persistent;
}
RoutineScheduler& Engine::Routines() {
    return *_routines;
}
TweenEngine& Engine::Tweens() {
    return *_tweens;
}
Input& Engine::GetInput() {
    return *_input;
}
IBackend& Engine::Backend() {
    return *_backend;
}
SceneManager& Engine::Scenes() {
    return *_scenes;
}

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    return _active->CreateObject(std::move(name), parent);
}

SceneObject* Engine::Instantiate(const ObjectTemplate& t, SceneObject* parent) {
    return InstantiateImpl(t, parent, nullptr);
}

SceneObject* Engine::Instantiate(const ObjectTemplate& t, const Vec3& position, SceneObject* parent) {
    return InstantiateImpl(t, parent, &position);
}

SceneObject* Engine::InstantiateImpl(const ObjectTemplate& t, SceneObject* parent, const Vec3* position) {
    if (!t) {
        Log::Error("Instantiate: missing template");
        return nullptr;
    }
    SceneObject* obj = parent ? parent->CreateChild(t.Name() + "(Clone)") : _active->CreateObject(t.Name() + "(Clone)");
    obj->_templateName = t.Name();
    // The tree is built asleep, then woken as a whole before the call returns.
    obj->_constructing = true;
    t.Build(*obj);
    // Comes after Build, so a given position overrides what the template set, and the rotation is
    // zeroed with it. Without one, the placement Build left stays.
    if (position) {
        obj->Node().SetPosition(*position);
        obj->Node().SetRotationZ(0);
    }
    obj->_constructing = false;
    // An object that is switched off, or sits under an inactive parent, is returned without being
    // woken here.
    if (obj->ActiveInHierarchy()) Lifecycle::ActivateTree(*obj);
    return obj;
}

SceneObject* Engine::InstantiateCopy(const SceneObject& source, SceneObject* parent) {
    if (!source.IsAlive()) {
        Log::Error("InstantiateCopy: the source is gone");
        return nullptr;
    }
    SceneObject* obj =
        parent ? parent->CreateChild(source.Name() + "(Clone)") : _active->CreateObject(source.Name() + "(Clone)");
    obj->_constructing = true;
    CopyObjectInto(source, *obj, *obj);
    obj->_constructing = false;
    if (obj->ActiveInHierarchy()) Lifecycle::ActivateTree(*obj);
    return obj;
}

// Copies an object's own state and components, then recurses into its children. The placement is
// copied in local terms, so under another parent the copy can land elsewhere in the world.
void Engine::CopyObjectInto(const SceneObject& source, SceneObject& target, const SceneObject& copyRoot) {
    target._templateName = source._templateName;
    target._activeSelf = source._activeSelf;
    SceneNode& node = target.Node();
    node.SetLocalPosition(source.Node().LocalPosition());
    node.SetLocalScale(source.Node().LocalScale());
    node.SetLocalRotationZ(source.Node().LocalRotationZ());
    for (const auto& c : source._components) {
        // Components destroyed or about to be are left out, as are those whose CloneComponent
        // returns null.
        if (c->_destroyed || c->_pendingDestroy) continue;
        std::unique_ptr<SceneComponent> copy = c->CloneComponent();
        if (!copy) continue;
        copy->_enabled = c->_enabled;
        target.Attach(std::move(copy));
    }
    // Walked from a snapshot, and never into the copy itself, when the copy is made inside its own source.
    std::vector<const SceneObject*> children;
    for (const auto& ch : source._children)
        if (ch.get() != &copyRoot && !ch->_pendingDestroy) children.push_back(ch.get());
    for (const SceneObject* ch : children) CopyObjectInto(*ch, *target.CreateChild(ch->Name()), copyRoot);
}

// Only queues: the object stays in its scene until the flush late in RunFrame. Null, dead or
// sceneless objects are ignored.
void Engine::Destroy(SceneObject* obj) {
    if (!obj || !obj->IsAlive() || !obj->GetScene()) return;
    obj->GetScene()->QueueDestroy(obj);
}

void Engine::Destroy(SceneComponent* component) {
    if (!component || !component->IsAlive() || !component->GetScene()) return;
    component->GetScene()->QueueDestroy(component);
}

void Engine::DestroyNow(SceneObject* obj) {
    if (obj && obj->IsAlive()) Lifecycle::DestroyObjectNow(*obj);
}

void Engine::DestroyNow(SceneComponent* component) {
    if (component && component->IsAlive()) Lifecycle::DestroyComponentNow(*component);
}

void Engine::DestroyChildren(SceneObject* obj, bool now) {
    if (!obj) return;
    // Held as Refs, not raw pointers: an immediate destroy changes the child list, and its
    // handlers may remove siblings, which then test false below.
    std::vector<Ref<SceneObject>> children;
    for (auto& c : obj->Children()) children.emplace_back(c.get());
    for (auto& ref : children) {
        if (!ref) continue;
        if (now)
            DestroyNow(ref.Get());
        else
            Destroy(ref.Get());
    }
}

SceneObject* Engine::Find(std::string_view nameOrPath) {
    if (auto* o = _active->Find(nameOrPath)) return o;
    return _persistent->Find(nameOrPath);
}

// The name is matched in every phase, not just the given one. Each Hook sits behind a pointer, so
// a running one does not move when the list grows.
void Engine::AddPhaseHook(Phase phase, std::string name, std::function<void(float)> hook) {
    RemovePhaseHook(name);
    _hooks.push_back(std::make_unique<Hook>(Hook{phase, std::move(name), std::move(hook)}));
}

// Only marks while a pass is running, since RunPhase walks the list by index and holds a reference
// to the current hook.
void Engine::RemovePhaseHook(std::string_view name) {
    for (auto& h : _hooks)
        if (h->removedInPass == 0 && h->name == name) h->removedInPass = _hookPasses;
    if (_hookDepth == 0) std::erase_if(_hooks, [](const auto& h) { return h->removedInPass != 0; });
}

void Engine::RunPhase(Phase phase, float dt) {
    const long long pass = ++_hookPasses;
    ++_hookDepth;
    // Counted up front, so hooks added during the pass wait for the next one.
    const std::size_t registered = _hooks.size();
    for (std::size_t i = 0; i < registered; ++i) {
        Hook& h = *_hooks[i];
        // A hook removed during this pass still gets its call in it. Removed in pass 7, it is
        // reached by pass 7, as 7 >= 7, but skipped by a pass 8 nested inside, as 7 < 8.
        if (h.phase == phase && (h.removedInPass == 0 || h.removedInPass >= pass)) h.fn(dt);
    }
    // Erasing in a nested pass would shift the indexes the outer loop is using, so the outermost
    // one does it.
    if (--_hookDepth == 0) std::erase_if(_hooks, [](const auto& h) { return h->removedInPass != 0; });
}

// The frame, in order:
//  1. poll input
//  2. pending starts, then as many fixed steps as the elapsed time needs (FixedUpdate)
//  3. pending starts of components made during the fixed steps
//  4. Update
//  5. the main-thread queue (async tasks, results of worker threads), then notifications that came due
//  6. frame routines
//  7. tweens
//  8. LateUpdate
//  9. render
// 10. end-of-frame routines
// 11. deferred destroys
// 12. scene swap
void Engine::RunFrame(float deltaSeconds) {
    _delta = std::max(0.0f, deltaSeconds);
    _time += _delta;
    ++_frameCount;

    _input->BeginFrame();
    // Quit is only a request here: this frame still runs to its end, and the loops check before
    // the next.
    if (!_backend->PollEvents(*_input)) AppHost::Quit();
    _input->ApplyPending();  // what the backend polled counts in this frame

    auto startPending = [this] {
        _persistent->RunPendingStarts();
        _active->RunPendingStarts();
    };

    startPending();
    _fixedAccumulator += _delta;
    int steps = 0;
    // The small tolerance keeps a step from slipping to the next frame when rounding leaves the
    // accumulator just under fixedDelta. The cap bounds the work after a long frame.
    while (_fixedAccumulator + 1e-6f >= _options.fixedDelta && steps < _options.maxFixedStepsPerFrame) {
        _fixedAccumulator -= _options.fixedDelta;
        ++steps;
        _inFixedStep = true;
        for (Scene* s : {_persistent.get(), _active.get()}) {
            s->RunPendingStarts();
            s->RunPhase(Scene::Phase::FixedUpdate);
        }
        RunPhase(Phase::FixedStep, _options.fixedDelta);
        _inFixedStep = false;
    }
    // Time the capped steps could not use is cut to one step, so a slow frame does not burden the
    // next ones. With a fixed delta of 0.02, a cap of 5 and a frame of 0.25, five steps use 0.1
    // and the remaining 0.15 becomes 0.02.
    if (steps == _options.maxFixedStepsPerFrame) _fixedAccumulator = std::min(_fixedAccumulator, _options.fixedDelta);

    startPending();
    _persistent->RunPhase(Scene::Phase::Update);
    _active->RunPhase(Scene::Phase::Update);
    RunPhase(Phase::Update, _delta);
    // Work handed back from worker threads and async tasks, then notifications that came due; before the
    // routines, so a routine waiting for a result sees it in the frame it arrives.
    MainThread::Pump(_delta);
    NotificationCenter::Poll();
    _routines->TickFrame(_delta);
    _tweens->Update(_delta);
    for (Scene* s : {_persistent.get(), _active.get()}) {
        // Components made since Update began get their start here, before LateUpdate runs.
        s->RunPendingStarts();
        s->RunPhase(Scene::Phase::LateUpdate);
    }
    RunPhase(Phase::LateUpdate, _delta);
    _backend->Render(*this);
    RunPhase(Phase::Render, _delta);
    _routines->TickEndOfFrame();
    RunPhase(Phase::EndOfFrame, _delta);
    // Queued destroys wait until rendering and the end-of-frame routines are done, so those still
    // find the objects.
    _persistent->FlushDestroys();
    _active->FlushDestroys();
    Lifecycle::ReleaseGraveyard();
    _scenes->EndOfFrame();
}

void Engine::Advance(float seconds) {
    const float dt = _options.headlessFrameDelta;
    // Rounds up to whole frames, less a little so that float noise does not add one: with a delta
    // of 0.02, 0.11 seconds is 5.5 and gives 6 frames, while a quotient of 5.00001 gives 5.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    AdvanceFrames(frames);
}

void Engine::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame(_options.headlessFrameDelta);
}

// Counts simulated time, not the clock. The condition is tested before the first frame and after
// the last: with a delta of 0.25 and a limit of 0.5, at most two frames run between three tests.
bool Engine::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    float elapsed = 0;
    while (!condition()) {
        if (elapsed >= maxSeconds) return false;
        RunFrame(_options.headlessFrameDelta);
        elapsed += _options.headlessFrameDelta;
    }
    return true;
}

void Engine::RunWindowFrames(const std::function<bool()>& afterFrame) {
    while (!AppHost::QuitRequested()) {
        RunFrame(MeasuredFrameDelta());
        if (afterFrame && !afterFrame()) break;
    }
}

// A stall of two seconds counts as 0.1, so the game does not leap ahead after it.
float Engine::MeasuredFrameDelta() {
    return std::min(_backend->MeasureFrameDelta(), 0.1f);
}

void Engine::RunMainLoop() {
    while (!AppHost::QuitRequested()) {
        float dt = _backend->MeasureFrameDelta();
        // Left negative, the delta would become zero in RunFrame and game time would stand still.
        if (dt < 0) dt = _options.headlessFrameDelta;
        RunFrame(std::min(dt, 0.1f));
        // A headless backend gets one frame per call; AdvanceFrames and RunUntil serve longer
        // headless runs.
        if (_backend->IsHeadless()) break;
    }
}

}  // namespace Platform
