/*
 * Computes a reference size from the current screen and strips a copied object down to its drawing
 * components.
 */
#include "game/shell/ui/SceneUtils.h"

#include <algorithm>

#include "platform/draw/DrawComponent.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

Platform::Vec2 ScreenUtils::GetSize() {
    const Platform::Input& in = Platform::Input::Current();
    const float h = std::max(1920.0f, static_cast<float>(in.ScreenHeight()));
    // Dividing by the height ratio keeps the aspect: 600 x 800 gives 600 / (800 / 1920) = 1440, so
    // 1440 x 1920.
    const float w = static_cast<float>(in.ScreenWidth()) / (static_cast<float>(in.ScreenHeight()) / h);
    return {w, h};
}

void SceneObjectUtils::StripAllGameScripts(Platform::SceneObject& object) {
    Platform::Engine& engine = Platform::Engine::Instance();
    // Inactive children are not collected and keep their scripts.
    for (Platform::SceneComponent* component : object.GetComponentsInChildren<Platform::SceneComponent>(false))
        if (!dynamic_cast<Platform::DrawComponent*>(component)) engine.Destroy(component);
}

}  // namespace Mirelock::UI
