// The game's node bases: a feature node is one scene component per feature, found in the scene or made from a
// template in the app's resources on first use, holding the feature's templates, sounds and tuning. Owned by the
// node's scene object; nodes live as long as their scene (they are not parented under "M3/MECHANICS").
#pragma once

#include <string>
#include <vector>

#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFwd.h"
#include "platform/loop/Engine.h"
#include "platform/pool/RecyclePool.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::App::Node {

/// The node object "[<type>]*mono" from the first template found for the type (the active control's nodes folder,
/// "Mechanics/", the bare name), not parented; none (logged) when there is none.
Platform::SceneObject* InstantiateGameNodeTemplate(const std::string& typeName);

// A pooled template field of a node and its preload count (5 when 0 or less).
struct PooledField {
    const Platform::ObjectTemplate* one = nullptr;
    const std::vector<Platform::ObjectTemplate>* many = nullptr;
    int preload = 0;
};

class MY_CUSTOM_AbstractMechanicBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(MY_CUSTOM_AbstractMechanicBehaviour, Platform::SceneComponent,
                  "Mirelock.App.Node.MY_CUSTOM_AbstractMechanicBehaviour")

public:
    std::vector<Platform::RecycleBin*> _recycleBins;

    /// One bin per template (a list gives one per element); empty templates register nothing.
    void AddRecycleBin(const Platform::ObjectTemplate& value, int preload);
    void AddRecycleBin(const std::vector<Platform::ObjectTemplate>& value, int preload);
    void AddTransformRecycleBin(const Platform::ObjectTemplate& value, int preload) { AddRecycleBin(value, preload); }
    void AddArrayRecycleBin(const std::vector<Platform::ObjectTemplate>& value, int preload) {
        AddRecycleBin(value, preload);
    }
    /// A bin in the scene's pool with `preload` objects made now (5 when 0 or less), appended to `bins`.
    static void MY_AddRecycleBin(const Platform::ObjectTemplate& value, std::vector<Platform::RecycleBin*>& bins,
                                 int preload);
    /// Removes each registered bin from the pool with its objects, when the pool exists; the list stays as it was.
    void ClearRecycleBins();

    /// The scene's pool: the first one of the loaded scenes (the battle's board pool), else a new one.
    static Platform::RecyclePool* ScenePool();

    /// The node's pooled template fields, in declaration order.
    virtual std::vector<PooledField> PooledFields() { return {}; }
};

template <class T>
class MY_CUSTOM_AbstractMechanicNode : public MY_CUSTOM_AbstractMechanicBehaviour {
public:
    static inline Platform::Ref<T> _instance;

    virtual void OnMechanicLoaded() {}

    /// The node found in the scene, else made from the first template of the control's nodes folder, "Mechanics/"
    /// and the bare name; none (logged) when there is no template or it has no T. OnMechanicLoaded runs on every
    /// first access, a node found in the scene included.
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        if (!Platform::Engine::Exists()) return nullptr;
        T* node = Platform::Engine::Instance().FindObjectOfType<T>(true);
        if (!node) node = CreateFromResources<T>(std::string(T::StaticType().name));
        if (!node) return nullptr;
        _instance = Platform::Ref<T>(node);
        node->OnMechanicLoaded();
        return node;
    }

protected:
    template <class U>
    static U* CreateFromResources(const std::string& typeName) {
        Platform::SceneObject* obj = InstantiateGameNodeTemplate(typeName);
        if (!obj) return nullptr;
        U* node = obj->GetComponent<U>();
        if (!node) Platform::Log::Error("No ViewHandler component attached to the view: " + typeName);
        return node;
    }
};

// Base of the game nodes whose pooled fields get their recycle bins when the node loads.
template <class T>
class GMNode : public MY_CUSTOM_AbstractMechanicNode<T> {
public:
    /// Logs "<full type name> is loaded"; while playing, gives each pooled field its bins.
    void OnMechanicLoaded() override {
        Platform::Log::Info(std::string(T::StaticType().fullName) + " is loaded");
        if (!Platform::AppHost::IsPlaying()) return;
        for (const PooledField& field : this->PooledFields()) {
            if (field.one) this->AddRecycleBin(*field.one, field.preload);
            if (field.many) this->AddRecycleBin(*field.many, field.preload);
        }
    }
};

/// Registers the shell's component types for JSON templates (nodes, the entry object, energy, windows, the main
/// menu) once.
void RegisterShellComponentTypes();
/// The window, menu, label and layout types alone (part of the above).
void RegisterWindowAndMenuTypes();

}  // namespace Mirelock::App::Node
