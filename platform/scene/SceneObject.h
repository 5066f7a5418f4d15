// One object of the scene graph: a name, an active flag, a transform node, components and children.
// A Scene owns its root objects; each object owns its components and children.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneNode.h"

namespace Platform {

class Scene;

class SceneObject : public Anchored {
public:
    explicit SceneObject(std::string name = "GameObject");
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Name of the template this object was made from ("" for plain objects).
    const std::string& TemplateName() const { return _templateName; }

    SceneNode& Node() { return _node; }
    const SceneNode& Node() const { return _node; }
    Scene* GetScene() const { return _scene; }

    // --- hierarchy -------------------------------------------------------------------
    SceneObject* Parent() const { return _parent; }
    // Moves this object under `parent` (nullptr: to the scene root). Keeps the world placement when asked.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(std::size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    std::vector<SceneObject*> ActiveChildren() const;
    // Direct child by name, or a path of names separated by "/" ("Center/New/Divider").
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // First descendant (depth first, any depth) with the name.
    SceneObject* FindDescendant(std::string_view name) const;
    SceneObject* CreateChild(std::string name);
    bool IsChildOf(const SceneObject& ancestor) const;
    std::string Path() const;  // "Root/Child/Leaf"

    // --- activation ------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Enables or disables every component below, recursively; deactivation stops owned routines.
    void SetActive(bool active);

    // --- components ------------------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    SceneComponent* AddComponentOwned(std::unique_ptr<SceneComponent> component) {
        SceneComponent* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        return out;
    }
    // This object first, then descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        return FindInTree<T>(includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneComponent>>& Components() const { return _components; }

    // Delivers a named message to every component of this object; true when one handled it.
    // With requireReceiver an unhandled message is logged as an error.
    bool SendMessage(std::string_view name, const std::any& arg = {}, bool requireReceiver = false);

    // Survives scene loads (moved to the engine's persistent scene).
    void DontDestroyOnLoad();
    bool IsPendingDestroy() const { return _pendingDestroy; }

private:
    friend class Scene;
    friend class Engine;
    friend class SceneComponent;
    friend class Lifecycle;

    void Attach(std::unique_ptr<SceneComponent> component);
    using OwnedList = std::vector<std::unique_ptr<SceneObject>>;
    // The entry owning `obj` in a child or root list (end() when absent), searched from both ends at once:
    // objects mostly leave near one end (the newest children on reuse, the oldest when a list is torn down).
    static OwnedList::iterator FindOwned(OwnedList& list, const SceneObject* obj);
    // A child of an object active in the hierarchy is active when it is itself: the searches below test the
    // whole parent chain once, at their top.
    bool ActiveBelowActiveParent() const { return _activeSelf && !_constructing; }
    template <typename T>
    T* FindInTree(bool includeInactive) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (includeInactive || ch->ActiveBelowActiveParent())
                if (auto* t = ch->FindInTree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        CollectInTree<T>(out, includeInactive);
    }
    template <typename T>
    void CollectInTree(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        for (auto& ch : _children)
            if (includeInactive || ch->ActiveBelowActiveParent()) ch->CollectInTree<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    std::string _templateName;
    SceneNode _node;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<SceneComponent>> _components;
    bool _activeSelf = true;
    bool _pendingDestroy = false;
    bool _dying = false;
    bool _constructing = false;  // inside a template build: lifecycle waits until it is done
};

}  // namespace Platform
