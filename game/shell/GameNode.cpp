/*
 * Turns a type name into a live node object and ties nodes to the scene's recycle pool. Templates
 * are tried by candidate name until one loads, and the header's Instance then takes the component
 * from the object. Bins made for a node live in the pool, while the node keeps plain pointers to
 * them for later removal.
 */
#include "game/shell/GameNode.h"

#include "engine/core/MechanicNode.h"
#include "platform/scene/SceneSingleton.h"

namespace Mirelock::App::Node {

Platform::SceneObject* InstantiateGameNodeTemplate(const std::string& typeName) {
    // Component types have to be registered before a template that names them is instantiated.
    RegisterShellComponentTypes();
    // The same three places the engine's nodes are looked for; game nodes stay where they are made.
    for (const std::string& candidate : Quorvane::Match3::AbstractMechanicBehaviour::NodeResourceCandidates(typeName)) {
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(candidate);
        if (!templ) continue;
        Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(templ);
        obj->SetName("[" + typeName + "]*mono");
        return obj;
    }
    Platform::Log::Error("No such view in Resources directory: " + typeName);
    return nullptr;
}

Platform::RecyclePool* MY_CUSTOM_AbstractMechanicBehaviour::ScenePool() {
    if (auto* pool = Platform::FindInLoadedScenes<Platform::RecyclePool>()) return pool;
    if (!Platform::Engine::Exists()) return nullptr;
    return Platform::FindOrCreateSingleton<Platform::RecyclePool>("[RecyclePool]");
}

void MY_CUSTOM_AbstractMechanicBehaviour::MY_AddRecycleBin(const Platform::ObjectTemplate& value,
                                                           std::vector<Platform::RecycleBin*>& bins, int preload) {
    if (!value) return;
    Platform::RecyclePool* pool = ScenePool();
    if (!pool) return;
    bins.push_back(&pool->AddRecycleBin(value, preload <= 0 ? Platform::RecycleBin::kDefaultPreload : preload));
}

void MY_CUSTOM_AbstractMechanicBehaviour::AddRecycleBin(const Platform::ObjectTemplate& value, int preload) {
    MY_AddRecycleBin(value, _recycleBins, preload);
}

void MY_CUSTOM_AbstractMechanicBehaviour::AddRecycleBin(const std::vector<Platform::ObjectTemplate>& value,
                                                        int preload) {
    for (const auto& templ : value) MY_AddRecycleBin(templ, _recycleBins, preload);
}

void MY_CUSTOM_AbstractMechanicBehaviour::ClearRecycleBins() {
    // Looks for an existing pool instead of calling ScenePool, which would create one just to
    // empty it.
    Platform::RecyclePool* pool = Platform::FindInLoadedScenes<Platform::RecyclePool>();
    if (!pool) return;
    for (Platform::RecycleBin* bin : _recycleBins) {
        for (const auto& owned : pool->Bins()) {
            // The stored pointer is compared with the pool's own bins before it is read, so an
            // entry that matches none is skipped without being dereferenced.
            if (owned.get() != bin) continue;
            pool->RemoveBin(Platform::ObjectTemplate(bin->Template()));
            // Leaves the loop straight after the removal, as the list being walked may have
            // changed.
            break;
        }
    }
}

}  // namespace Mirelock::App::Node
