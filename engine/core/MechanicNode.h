// Mechanic nodes: per-feature scene singletons that hold the feature's templates, sprites and sounds, give
// their marked templates recycle bins in the board's pool, and run the feature's board-wide logic.
// Owned by the match-3 core's mechanic framework; a node lives with its scene object under "M3/MECHANICS".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/M3Pool.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

// Registers the component types of the core's object templates (cells, tokens, nodes, counters) once.
void RegisterCoreComponentTypes();

// One designer field of a node: a template or a list of templates, optionally pooled.
struct NodeField {
    std::string_view name;
    Platform::ObjectTemplate* one = nullptr;
    std::vector<Platform::ObjectTemplate>* many = nullptr;
    std::optional<PoolIt> pool;
    Platform::SoundClip** sound = nullptr;  // a clip of the sound library, by name
};

class AbstractMechanicBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractMechanicBehaviour, Platform::SceneComponent,
                  "Quorvane.Match3.Mechanic.AbstractMechanicBehaviour")

public:
    std::vector<RecycleBin*> _recycleBins;
    std::map<std::string, Platform::SoundClip> _clips;  // the clips the sound fields point at

    // The node's designer fields in declared order (read from its template, pooled when marked).
    virtual std::vector<NodeField> Fields() { return {}; }

    // A template gets one bin, a list one bin per element; an empty value registers nothing.
    void AddRecycleBin(const Platform::ObjectTemplate& value, int preload);
    void AddRecycleBin(const std::vector<Platform::ObjectTemplate>& value, int preload);
    void AddArrayRecycleBin(const std::vector<Platform::ObjectTemplate>& value, int preload);
    void ClearRecycleBins();

    // Template fields: a text names a template resource, an object describes one inline, null leaves it empty;
    // sound fields name a clip of the sound library.
    void Configure(const Platform::Json& description) override;

    // Finds the resource of a node class (control's folder, "Mechanics/", bare name), instantiates it under
    // "M3/MECHANICS" as "[name]*mono"; logs and gives none when the resource is missing.
    static Platform::SceneObject* CreateNodeObject(std::string_view name);
    // The resource names tried for a node class, in order.
    static std::vector<std::string> NodeResourceCandidates(std::string_view name);

    /// The scene's node of the class named `name`: a live one, else one made from its resource when the class is
    /// registered. None, and nothing logged, when the class is not built: features that come later are asked
    /// for by name.
    static AbstractMechanicBehaviour* NodeByName(std::string_view name);
    /// The node's designer template field named `field` (element `index` of a list field); empty when the node, the
    /// field or the element is missing.
    static Platform::ObjectTemplate NodeTemplate(std::string_view node, std::string_view field, int index = 0);

protected:
    void OnDestroy() override;
    /// A node found or made by name becomes its class's scene instance (and loads, as Instance() would).
    virtual void AdoptAsInstance() {}
};

template <class T>
class AbstractMechanicNode : public AbstractMechanicBehaviour {
public:
    static inline Platform::Ref<T> _instance;

    virtual void OnMechanicLoaded() {}

    // The node of class T, found in the scene or created from resources; none when neither works.
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        if (!Platform::Engine::Exists()) return nullptr;
        T* node = Platform::Engine::Instance().FindObjectOfType<T>(true);
        if (!node) {
            const std::string name(T::StaticType().name);
            Platform::SceneObject* obj = CreateNodeObject(name);
            if (!obj) return nullptr;
            node = obj->GetComponent<T>();
            if (!node) {
                Platform::Log::Error("No ViewHandler component attached to the view: " + name);
                return nullptr;
            }
        }
        _instance = Platform::Ref<T>(node);
        node->OnMechanicLoaded();
        return node;
    }

protected:
    void AdoptAsInstance() override {
        if (_instance.Get() == this) return;
        _instance = Platform::Ref<T>(static_cast<T*>(this));
        OnMechanicLoaded();
    }
};

template <class T>
class MechanicNode : public AbstractMechanicNode<T> {
public:
    // Gives every pooled field its recycle bin.
    void OnMechanicLoaded() override {
        for (const NodeField& field : this->Fields()) {
            if (!field.pool) continue;
            if (field.one) this->AddRecycleBin(*field.one, field.pool->Preload);
            if (field.many) this->AddRecycleBin(*field.many, field.pool->Preload);
        }
    }
};

}  // namespace Quorvane::Match3
