/*
 * Keeps the given root object by reference and answers GetStepsTarget with its node, or null when
 * there is none.
 */
#include "engine/goals_ui/DummyM3UIController.h"

#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::UI {

DummyM3UIController::DummyM3UIController(Platform::SceneObject* rootObject) : root(rootObject) {}

Platform::SceneNode* DummyM3UIController::GetStepsTarget() {
    Platform::SceneObject* object = root.Get();
    return object ? &object->Node() : nullptr;
}

}  // namespace Quorvane::Match3::UI
