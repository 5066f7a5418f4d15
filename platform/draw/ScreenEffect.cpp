/*
 * Keeps one list of enabled effects, shared by the whole process, and turns those that belong to a
 * given engine into passes in its DrawList. Enabling appends to the list, while disabling and
 * destruction remove from it, so passes are added in the order of enabling.
 */
#include "platform/draw/ScreenEffect.h"

#include <algorithm>

#include "platform/draw/DrawList.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {
std::vector<ScreenEffect*>& Registry() {
    static std::vector<ScreenEffect*> live;
    return live;
}
}  // namespace

ScreenEffect::~ScreenEffect() {
    Unregister();
}

const std::vector<ScreenEffect*>& ScreenEffect::Live() {
    return Registry();
}

void ScreenEffect::OnEnable() {
    auto& live = Registry();
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void ScreenEffect::OnDisable() {
    Unregister();
}

void ScreenEffect::Unregister() {
    auto& live = Registry();
    // Does nothing when the effect is absent, so the destructor may follow OnDisable.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void CollectScreenPasses(Engine& engine, DrawList& list) {
    const Scene* persistent = &engine.PersistentScene();
    const Scene* active = &engine.ActiveScene();
    for (const ScreenEffect* effect : ScreenEffect::Live()) {
        const Scene* scene = effect->GetScene();
        // The list spans engines, so effects in another engine's scenes are skipped here.
        if (!effect->IsActiveAndEnabled() || (scene != persistent && scene != active)) continue;
        ScreenPass& pass = list.passes.emplace_back();
        pass.kind = std::string(effect->TypeName());
        pass.objectName = effect->Object().Name();
        pass.material = effect->PassMaterial();
        pass.camera = effect->Camera();
    }
}

}  // namespace Platform
