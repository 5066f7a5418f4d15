/*
 * Keeps the object tree, its ownership and its active state in step with the scene's lists and the
 * component lifecycle. Moving an object hands its owning pointer from one child or root list to
 * another, carrying the whole subtree along. Calls that can change activity compare
 * ActiveInHierarchy before and after, and let Lifecycle act on the difference. Component code may
 * run inside such calls, so Attach and SendMessage hold weak references across it.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

namespace Platform {
namespace {
// Shared by all scenes, so components keep their relative creation order when their object moves
// to another scene. The first one attached gets 1.
unsigned long long g_componentSerial = 0;
}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _node(*this) {}

SceneObject::~SceneObject() {
    // Children and components go first so their anchors die before ours.
    _children.clear();
    _components.clear();
}

// Tests one entry from the front and one from the back per round. In a list of five, the last
// entry is found on the second comparison; a middle one costs about a full scan.
SceneObject::OwnedList::iterator SceneObject::FindOwned(OwnedList& list, const SceneObject* obj) {
    std::size_t front = 0, back = list.size();
    while (front < back) {
        if (list[front].get() == obj) return list.begin() + static_cast<std::ptrdiff_t>(front);
        --back;
        if (list[back].get() == obj) return list.begin() + static_cast<std::ptrdiff_t>(back);
        ++front;
    }
    return list.end();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: a parent cannot move under its own child (" + _name + ")");
        return;
    }
    // Activity and world placement depend on the parent chain, so they must be read before the
    // object is relinked.
    const bool wasActive = ActiveInHierarchy();
    const Vec3 worldPos = _node.Position();
    const float worldRot = _node.RotationZ();
    const Vec3 worldScale = _node.LossyScale();

    // Holds ownership while the object is in neither list; without it, erasing the old entry would
    // delete the object.
    std::unique_ptr<SceneObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = FindOwned(siblings, this);
        self = std::move(*it);
        siblings.erase(it);
    } else if (_scene) {
        self = _scene->DetachRoot(this);
    }
    if (!self) return;

    _parent = parent;
    if (parent) {
        if (parent->_scene != _scene) SetSceneRecursive(parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _scene->AddRoot(std::move(self));
    }
    if (keepWorldPlacement) {
        _node.SetPosition(worldPos);
        _node.SetRotationZ(worldRot);
        // World scale 6 under a parent of scale 2 becomes local 3. An axis on which the parent's
        // scale is 0 gets 0, as no local value could restore it.
        const Vec3 ps = _parent ? _parent->_node.LossyScale() : Vec3(1, 1, 1);
        _node.SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                 ps.z != 0 ? worldScale.z / ps.z : 0));
    }
    const bool isActive = ActiveInHierarchy();
    if (wasActive && !isActive) Lifecycle::DeactivateTree(*this);
    if (!wasActive && isActive) Lifecycle::ActivateTree(*this);
    if (!wasActive && !isActive) Lifecycle::DisableLiveTree(*this);
}

std::vector<SceneObject*> SceneObject::ActiveChildren() const {
    std::vector<SceneObject*> out;
    for (auto& c : _children)
        if (c->_activeSelf) out.push_back(c.get());
    return out;
}

// Each round takes the text up to the next slash and descends one level: "A/B" finds A here, then
// B under A. Inactive children match too. An empty path or a missing step gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->_children)
            if (c->_name == part && !c->_pendingDestroy) {
                next = c.get();
                break;
            }
        // A child waiting for destruction is taken only when no other has the name, so a fresh
        // replacement wins over the one it replaces.
        if (!next)
            for (auto& c : cur->_children)
                if (c->_name == part) {
                    next = c.get();
                    break;
                }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (auto& c : _children) {
        if (c->_name == name) return c.get();
        if (auto* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

SceneObject* SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = child.get();
    raw->_parent = this;
    raw->_scene = _scene;
    _children.push_back(std::move(child));
    return raw;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

// An ancestor still being built counts as inactive, which holds back the lifecycle of everything
// below it.
bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf || o->_constructing) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    const bool now = ActiveInHierarchy();
    if (was && !now) Lifecycle::DeactivateTree(*this);
    if (!was && now) Lifecycle::ActivateTree(*this);
    // Reached when an ancestor or a running build already made the object inactive, so neither
    // transition above applies. Switching the flag on in that state only records it.
    if (!was && !active) Lifecycle::DisableLiveTree(*this);
}

void SceneObject::Attach(std::unique_ptr<SceneComponent> component) {
    SceneComponent* c = component.get();
    c->_object = this;
    c->_serial = ++g_componentSerial;
    // Listed before waking, so code run by the wake step can already find the component on this
    // object.
    _components.push_back(std::move(component));
    if (ActiveInHierarchy()) {
        Ref<SceneComponent> guard(c);
        Lifecycle::Wake(*c);
        // Waking may destroy the component or deactivate the object, so both are checked again
        // before enabling. On an inactive object neither step runs here.
        if (guard && ActiveInHierarchy()) Lifecycle::Enable(*c);
    }
}

bool SceneObject::SendMessage(std::string_view name, const std::any& arg, bool requireReceiver) {
    // Handlers may add or remove components, which would invalidate a loop over the list itself.
    // Components added meanwhile miss this message, and destroyed ones are skipped.
    std::vector<Ref<SceneComponent>> snapshot;
    snapshot.reserve(_components.size());
    for (auto& c : _components) snapshot.emplace_back(c.get());
    bool handled = false;
    // The call stands left of the "or", so later components still get the message after one has
    // handled it.
    for (auto& ref : snapshot)
        if (auto* c = ref.Get(); c && !c->_destroyed) handled = c->OnMessage(name, arg) || handled;
    if (!handled && requireReceiver) Log::Error("SendMessage " + std::string(name) + " has no receiver on " + Path());
    return handled;
}

void SceneObject::DontDestroyOnLoad() {
    if (!Engine::Exists()) return;
    Scene& persistent = Engine::Instance().PersistentScene();
    if (_scene == &persistent) return;
    if (_parent) {
        SetParent(nullptr, true);  // only root objects survive a load
    }
    if (!_scene) return;
    auto self = _scene->DetachRoot(this);
    if (!self) return;
    SetSceneRecursive(&persistent);
    persistent.AddRoot(std::move(self));
}

// Live components must leave the old scene's lists while _scene still points there, and join the
// new ones after the switch. Those not live are in no need of either step and just follow the
// pointer.
void SceneObject::SetSceneRecursive(Scene* scene) {
    const bool moveLive = _scene && _scene != scene;
    if (moveLive) {
        for (auto& c : _components)
            if (c->_live) _scene->UnregisterLive(c.get());
    }
    Scene* old = _scene;
    _scene = scene;
    if (moveLive) {
        for (auto& c : _components)
            if (c->_live) scene->RegisterLive(c.get());
    }
    (void)old;
    for (auto& ch : _children) ch->SetSceneRecursive(scene);
}

}  // namespace Platform
