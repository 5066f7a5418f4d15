// Base of every behaviour attached to a scene object. The engine calls the lifecycle hooks in
// this order: Awake, OnEnable, Start (deferred, once), FixedUpdate/Update/LateUpdate, OnDisable, OnDestroy.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/json/JsonFwd.h"

namespace Platform {

class SceneObject;
class SceneNode;
class Scene;
class FrameRoutine;
struct RoutineHandle;

class SceneComponent : public Anchored {
public:
    SceneComponent() = default;
    SceneComponent(const SceneComponent&) = delete;
    SceneComponent& operator=(const SceneComponent&) = delete;
    ~SceneComponent() override;

    static const TypeInfo& StaticType() {
        static const TypeInfo info{"SceneComponent", "Platform.SceneComponent", nullptr};
        return info;
    }
    virtual const TypeInfo& Type() const { return StaticType(); }
    std::string_view TypeName() const { return Type().name; }

    SceneObject& Object() const { return *_object; }
    SceneNode& Node() const;
    Scene* GetScene() const;

    // The component's own flag; it acts only while enabled and its object is active in the hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }

    // Which part the component plays in the frame's draw walk, known without a type test: the walk visits
    // every component of every frame it collects.
    enum class DrawRole : std::uint8_t { None, Draws, Clips };
    DrawRole GetDrawRole() const { return _drawRole; }

    // Lower numbers run first within a phase (like script execution order); ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Frame routines owned by this component stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(FrameRoutine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Named message from SceneObject::SendMessage; return true when handled.
    virtual bool OnMessage(std::string_view name, const std::any& arg);
    // Fields of a JSON object template, applied right after construction, before Awake.
    virtual void Configure(const Json& description);
    // A fresh copy of this component's own state for Engine::InstantiateCopy, not yet attached; none (the
    // default) when the kind does not copy, and the object copy then leaves it out.
    virtual std::unique_ptr<SceneComponent> CloneComponent() const;

protected:
    // Set once by the drawing and clipping bases.
    void SetDrawRole(DrawRole role) { _drawRole = role; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults do nothing and tell the scene so: it stops calling a frame phase the component's class
    // leaves as it is (an override that calls these defaults would be skipped too).
    virtual void Update() { _phasesLeftOut |= kUpdatePhase; }
    virtual void FixedUpdate() { _phasesLeftOut |= kFixedUpdatePhase; }
    virtual void LateUpdate() { _phasesLeftOut |= kLateUpdatePhase; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;       // OnEnable ran and OnDisable has not
    bool _destroyed = false;  // OnDestroy ran
    bool _pendingDestroy = false;
    DrawRole _drawRole = DrawRole::None;
    static constexpr std::uint8_t kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4;
    std::uint8_t _phasesLeftOut = 0;  // frame phases found empty for this component
    bool _inLiveLists = false;
    std::uint32_t _liveSlots[3] = {};  // its place in the scene's list of each frame phase
    unsigned long long _serial = 0;    // creation order, for stable phase ordering
};

}  // namespace Platform
