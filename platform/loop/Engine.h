// The engine: owns the scenes, the loop, time, routines, tweens, input and the backend.
// One instance per process (tests make one per test); reach it with Engine::Instance().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {

class Scene;
class SceneObject;
class SceneComponent;
class RoutineScheduler;
class TweenEngine;
class Input;
class SceneManager;

// Frame timing. Inside a fixed step DeltaTime() is the fixed interval.
class FrameClock {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float Time();  // seconds since the engine started (frame time)
    static long long FrameCount();
};

struct EngineOptions {
    float fixedDelta = 0.02f;  // fixed step interval
    float headlessFrameDelta = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 8;      // a long frame does not spiral
    std::unique_ptr<IBackend> backend;  // none: headless
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Instance();
    static bool Exists();

    Scene& ActiveScene();
    Scene& PersistentScene();
    RoutineScheduler& Routines();
    TweenEngine& Tweens();
    Input& GetInput();
    IBackend& Backend();
    SceneManager& Scenes();

    // --- objects -----------------------------------------------------------------------
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds a template: named "<template>(Clone)", awake (and enabled if active) before returning.
    SceneObject* Instantiate(const ObjectTemplate& t, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const ObjectTemplate& t, const Vec3& position, SceneObject* parent = nullptr);
    // Copies a live object: named "<name>(Clone)", its children under their own names, local transforms, active
    // flags and every component that copies itself (SceneComponent::CloneComponent); the rest are left out.
    // Awake (and enabled if active) before returning, like Instantiate.
    SceneObject* InstantiateCopy(const SceneObject& source, SceneObject* parent = nullptr);
    // Deferred: takes effect at the end of the frame; the object answers until then.
    void Destroy(SceneObject* obj);
    void Destroy(SceneComponent* component);
    // At once: OnDisable and OnDestroy run before returning.
    void DestroyNow(SceneObject* obj);
    void DestroyNow(SceneComponent* component);
    void DestroyChildren(SceneObject* obj, bool now = false);
    // First object by path or name (active scene, then the persistent one).
    SceneObject* Find(std::string_view nameOrPath);
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false);

    // --- loop ----------------------------------------------------------------------------
    // One frame: input, fixed steps, starts, Update, main-thread queue (async tasks, worker results) and due
    // notifications, routines, tweens, LateUpdate, render, end-of-frame routines, deferred destroys, scene swap.
    void RunFrame(float deltaSeconds);
    // Headless: runs whole frames of the headless frame delta until `seconds` have passed.
    void Advance(float seconds);
    void AdvanceFrames(int frames);
    // Runs frames until `condition` holds (checked before each frame) or `maxSeconds` passed.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);
    // Runs the backend's own loop until quit (desktop) or returns at once (headless).
    void RunMainLoop();
    // A window's frames until quit or until `afterFrame` (run after each) answers false.
    void RunWindowFrames(const std::function<bool()>& afterFrame = {});
    // The backend's measured time since the last frame, cut at 0.1 s so a stall is not played as one long step.
    float MeasuredFrameDelta();

    float FrameDelta() const { return _options.headlessFrameDelta; }
    void SetFrameDelta(float dt) { _options.headlessFrameDelta = dt; }
    float FixedDelta() const { return _options.fixedDelta; }
    void SetFixedDelta(float dt) { _options.fixedDelta = dt; }
    bool InFixedStep() const { return _inFixedStep; }

    // Extra per-phase work of engine services (pool, physics, audio); runs after the components.
    enum class Phase { FixedStep, Update, LateUpdate, Render, EndOfFrame };
    void AddPhaseHook(Phase phase, std::string name, std::function<void(float)> hook);
    void RemovePhaseHook(std::string_view name);

private:
    friend class FrameClock;
    friend class SceneManager;

    void RunPhase(Phase phase, float dt);
    SceneObject* InstantiateImpl(const ObjectTemplate& t, SceneObject* parent, const Vec3* position);
    static void CopyObjectInto(const SceneObject& source, SceneObject& target, const SceneObject& copyRoot);

    EngineOptions _options;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenEngine> _tweens;
    std::unique_ptr<Input> _input;
    std::unique_ptr<IBackend> _backend;
    std::unique_ptr<SceneManager> _scenes;
    struct Hook {
        Phase phase;
        std::string name;
        std::function<void(float)> fn;
        long long removedInPass = 0;  // the last pass it still takes part in; 0 while registered
    };
    // A pass runs the hooks registered when it starts, even those removed during it, as a copy of the list would;
    // removed hooks leave the list once no pass runs.
    std::vector<std::unique_ptr<Hook>> _hooks;
    long long _hookPasses = 0;
    int _hookDepth = 0;

    float _delta = 0;
    float _time = 0;
    float _fixedAccumulator = 0;
    long long _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace Platform

#include "platform/scene/Scene.h"

namespace Platform {
template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) {
    if (auto* t = ActiveScene().FindObjectOfType<T>(includeInactive)) return t;
    return PersistentScene().FindObjectOfType<T>(includeInactive);
}
}  // namespace Platform
