/*
 * Turns changes of a component's enabled flag into lifecycle steps and passes its routine calls to
 * the engine, with the component as owner. Steps run only while the object is active in the
 * hierarchy. The virtual hooks here are defaults: they leave messages unhandled, ignore the JSON
 * and give no copy.
 */
#include "platform/scene/SceneComponent.h"

#include "platform/loop/Engine.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

SceneComponent::~SceneComponent() = default;

SceneNode& SceneComponent::Node() const {
    return _object->Node();
}

Scene* SceneComponent::GetScene() const {
    return _object ? _object->GetScene() : nullptr;
}

void SceneComponent::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, so a component switched while detached or inactive keeps the
    // choice without any hook running now.
    if (!_object || _destroyed || !_object->ActiveInHierarchy()) return;
    if (enabled) {
        Lifecycle::Wake(*this);
        Lifecycle::Enable(*this);
    } else {
        Lifecycle::Disable(*this);
    }
}

RoutineHandle SceneComponent::StartRoutine(FrameRoutine routine) {
    return Engine::Instance().Routines().Start(this, std::move(routine));
}

void SceneComponent::StopRoutine(const RoutineHandle& handle) {
    if (Engine::Exists()) Engine::Instance().Routines().Stop(handle);
}

void SceneComponent::StopAllRoutines() {
    if (Engine::Exists()) Engine::Instance().Routines().StopAllOwnedBy(this);
}

bool SceneComponent::OnMessage(std::string_view, const std::any&) {
    return false;
}

void SceneComponent::Configure(const Json&) {}

std::unique_ptr<SceneComponent> SceneComponent::CloneComponent() const {
    return nullptr;
}

}  // namespace Platform
