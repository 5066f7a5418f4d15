/*
 * Drives components through their lives and runs the frame phases of a scene. Enabling a component
 * puts it in the scene's live lists and queues its Start; RunPendingStarts calls Start, and
 * RunPhase updates only components that have started. Destroys are queued, carried out by
 * FlushDestroys, and leave the objects in graveyards until ReleaseGraveyard frees them. Callbacks
 * can change the tree or the lists at nearly any step, so the walks use copied references, flags
 * are set before callbacks, and live entries are blanked rather than erased.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/Lifecycle.h"

namespace Platform {

// --- lifecycle -------------------------------------------------------------------------------
namespace {
// Shared by all scenes, so one release frees whatever any of them has detached.
std::vector<std::unique_ptr<SceneObject>>& ObjectGraveyard() {
    static std::vector<std::unique_ptr<SceneObject>> g;
    return g;
}
std::vector<std::unique_ptr<SceneComponent>>& ComponentGraveyard() {
    static std::vector<std::unique_ptr<SceneComponent>> g;
    return g;
}

// A copy of the list, because the callbacks made while walking it may add or remove components.
// Callers check each reference, as its target may be gone by the time it is reached.
std::vector<Ref<SceneComponent>> ComponentsOf(const SceneObject& o) {
    std::vector<Ref<SceneComponent>> out;
    out.reserve(o.Components().size());
    for (auto& c : o.Components()) out.emplace_back(c.get());
    return out;
}

std::vector<Ref<SceneObject>> ChildrenOf(const SceneObject& o) {
    std::vector<Ref<SceneObject>> out;
    out.reserve(o.ChildCount());
    for (auto& c : o.Children()) out.emplace_back(c.get());
    return out;
}

}  // namespace

// Parents are told before their children. The _destroyed flag is set before the callback, so a
// nested destroy does not call OnDestroy twice, and a component that never woke gets no OnDestroy.
void Lifecycle::CallOnDestroy(SceneObject& o) {
    for (auto& ref : ComponentsOf(o)) {
        SceneComponent* c = ref.Get();
        if (!c || c->_destroyed) continue;
        c->_destroyed = true;
        if (Engine::Exists()) Engine::Instance().Routines().StopAllOwnedBy(c);
        if (c->_awoken) c->OnDestroy();
    }
    for (auto& ref : ChildrenOf(o))
        if (auto* ch = ref.Get()) CallOnDestroy(*ch);
}

// Runs after CallOnDestroy has finished the whole tree, so this step marks nothing dead while
// handlers in the tree are still being called.
void Lifecycle::MarkTreeDead(SceneObject& o) {
    for (auto& c : o._components) c->MarkDead();
    for (auto& ch : o._children) MarkTreeDead(*ch);
    o.MarkDead();
}

void Lifecycle::Wake(SceneComponent& c) {
    if (c._awoken || c._destroyed) return;
    // Set before Awake, so a callback that leads back here does not wake the component again.
    c._awoken = true;
    c.Awake();
}

void Lifecycle::Enable(SceneComponent& c) {
    if (c._live || !c._enabled || c._destroyed || !c._awoken) return;
    Scene* scene = c._object->GetScene();
    // Live and registered before OnEnable, so that if OnEnable turns the component off, Disable
    // finds it live and undoes both.
    c._live = true;
    if (scene) scene->RegisterLive(&c);
    c.OnEnable();
    // _live is read again because OnEnable may have disabled the component. Enabling twice before
    // Start can queue it twice; RunPendingStarts skips the second entry.
    if (!c._started && scene && c._live) scene->_pendingStarts.emplace_back(&c);
}

void Lifecycle::Disable(SceneComponent& c) {
    if (!c._live) return;
    // Cleared first, so a Disable reached from OnDisable returns at once.
    c._live = false;
    if (Scene* scene = c._object->GetScene()) scene->UnregisterLive(&c);
    c.OnDisable();
}

// Each Awake or OnEnable may deactivate or destroy this object, so its state is checked again
// before every step and the walk stops once it is no longer active.
void Lifecycle::ActivateTree(SceneObject& o) {
    Ref<SceneObject> self(&o);
    for (auto& ref : ComponentsOf(o)) {
        SceneComponent* c = ref.Get();
        if (!c || !self || !o.ActiveInHierarchy()) return;
        Wake(*c);
        // Awake alone can destroy the component or turn its object off, in which case it must not
        // be enabled.
        if (ref && o.ActiveInHierarchy()) Enable(*c);
    }
    for (auto& ref : ChildrenOf(o)) {
        if (!self || !o.ActiveInHierarchy()) return;
        // A child switched off by itself stays asleep until it is activated.
        if (auto* ch = ref.Get(); ch && ch->_activeSelf) ActivateTree(*ch);
    }
}

void Lifecycle::DeactivateTree(SceneObject& o) {
    for (auto& ref : ComponentsOf(o)) {
        SceneComponent* c = ref.Get();
        if (!c) continue;
        Disable(*c);
        // Outside Disable on purpose: a component can own routines without being live, and Disable
        // returns early for it.
        if (Engine::Exists()) Engine::Instance().Routines().StopAllOwnedBy(c);
    }
    for (auto& ref : ChildrenOf(o))
        if (auto* ch = ref.Get(); ch && ch->_activeSelf) DeactivateTree(*ch);
}

// Unlike DeactivateTree, it does not trust the active flags: it goes into children that are
// switched off too and picks components by _live alone.
void Lifecycle::DisableLiveTree(SceneObject& o) {
    for (auto& ref : ComponentsOf(o)) {
        SceneComponent* c = ref.Get();
        if (!c || !c->_live) continue;
        Disable(*c);
        if (Engine::Exists()) Engine::Instance().Routines().StopAllOwnedBy(c);
    }
    for (auto& ref : ChildrenOf(o))
        if (auto* ch = ref.Get()) DisableLiveTree(*ch);
}

void Lifecycle::DestroyObjectNow(SceneObject& o) {
    if (!o.IsAlive()) return;
    if (o._dying) return;
    // Guards against callbacks that destroy this object again, and tells destroys further down the
    // tree that an ancestor is already on its way out.
    o._dying = true;
    if (o.ActiveInHierarchy())
        DeactivateTree(o);
    else
        DisableLiveTree(o);
    CallOnDestroy(o);
    MarkTreeDead(o);
    // Inside a tree that is being destroyed as a whole, the dead object stays in its parent's list and goes with
    // the tree: a pool destroying thousands of objects under one parent would otherwise shift that list for each.
    for (const SceneObject* a = o._parent; a; a = a->_parent)
        if (a->_dying) return;
    // Detach now so lookups no longer see it; free the memory later, when no handler can be
    // running on it any more.
    std::unique_ptr<SceneObject> owned;
    // The owning pointer sits in the parent's list, or in the scene's roots for an object without
    // a parent; it is moved out before the slot is erased so the object is not freed here.
    if (SceneObject* parent = o._parent) {
        auto& siblings = parent->_children;
        auto it = SceneObject::FindOwned(siblings, &o);
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (Scene* scene = o._scene) {
        owned = scene->DetachRoot(&o);
    }
    if (owned) ObjectGraveyard().push_back(std::move(owned));
}

void Lifecycle::DestroyComponentNow(SceneComponent& c) {
    if (!c.IsAlive() || c._destroyed) return;
    Disable(c);
    c._destroyed = true;
    if (Engine::Exists()) Engine::Instance().Routines().StopAllOwnedBy(&c);
    if (c._awoken) c.OnDestroy();
    c.MarkDead();
    auto& list = c._object->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // The call may come from one of this component's own methods, so its memory must outlast
        // the call.
        ComponentGraveyard().push_back(std::move(*it));
        list.erase(it);
    }
}

void Lifecycle::ReleaseGraveyard() {
    // Freeing can run destructors that destroy more; loop until quiet.
    while (!ObjectGraveyard().empty() || !ComponentGraveyard().empty()) {
        // Taken out before freeing, so destructors that destroy more add to the emptied graveyards
        // and not to the vectors being cleared; the outer loop then picks those up.
        auto objects = std::move(ObjectGraveyard());
        auto components = std::move(ComponentGraveyard());
        ObjectGraveyard().clear();
        ComponentGraveyard().clear();
        // Components go first, so one destroyed separately from its object is freed while an
        // object in the same batch still exists.
        components.clear();
        objects.clear();
    }
}

// --- scene -----------------------------------------------------------------------------------

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    DestroyAllNow();
    Lifecycle::ReleaseGraveyard();
}

// The returned pointer does not own the object; the parent or the root list does.
SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    raw->_scene = this;
    _roots.push_back(std::move(obj));
    return raw;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view root = nameOrPath.substr(0, slash);
        // For "A/B/C" it looks under each root named "A" for the path "B/C" and goes on to the
        // next such root if that fails. Unlike the plain name search, it does not ask whether the
        // root is active.
        for (auto& r : _roots)
            if (r->Name() == root && !r->IsPendingDestroy())
                if (auto* found = r->FindChild(nameOrPath.substr(slash + 1))) return found;
        return nullptr;
    }
    // Depth first over active objects only.
    std::vector<SceneObject*> stack;
    // Pushed in reverse so the first root is popped first; children are pushed the same way, which
    // gives depth-first order from top to bottom.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping here leaves the children unpushed, so an inactive object hides its whole
        // subtree.
        if (!o->ActiveSelf()) continue;
        if (o->Name() == nameOrPath) return o;
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

std::size_t Scene::LiveComponentCount() const {
    return _liveCount;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> obj) {
    obj->_parent = nullptr;
    obj->_scene = this;
    _roots.push_back(std::move(obj));
}

// Hands ownership to the caller; null if the object is not a root of this scene.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* obj) {
    auto it = SceneObject::FindOwned(_roots, obj);
    if (it == _roots.end()) return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

namespace {
constexpr std::uint8_t PhaseBit(int phase) {
    return static_cast<std::uint8_t>(1u << phase);
}
}  // namespace

void Scene::RegisterLive(SceneComponent* c) {
    if (c->_inLiveLists) return;
    c->_inLiveLists = true;
    ++_liveCount;
    const int order = c->ExecutionOrder();
    for (int p = 0; p < kPhases; ++p) {
        c->_liveSlots[p] = kNoSlot;
        // The component has no method of its own for this phase, as an earlier run showed, so it
        // takes no slot.
        if (c->_phasesLeftOut & PhaseBit(p)) continue;
        auto& list = _live[p];
        if (!list.empty()) {
            const Live& last = list.back();
            // Entries are appended, not inserted in order. Adding order 0 after order 10 marks the
            // list unsorted, and the next compaction puts it right.
            if (last.order > order || (last.order == order && last.serial > c->_serial)) _liveSorted[p] = false;
        }
        c->_liveSlots[p] = static_cast<std::uint32_t>(list.size());
        list.push_back(Live{order, c->_serial, c});
    }
}

void Scene::UnregisterLive(SceneComponent* c) {
    if (!c->_inLiveLists) return;
    c->_inLiveLists = false;
    --_liveCount;
    for (int p = 0; p < kPhases; ++p) {
        const std::uint32_t slot = c->_liveSlots[p];
        c->_liveSlots[p] = kNoSlot;
        // Blanked instead of erased, since RunPhase may be walking this list by index and erasing
        // would shift the entries after it. The component check makes sure the slot is still this
        // component's own.
        if (slot < _live[p].size() && _live[p][slot].component == c) _live[p][slot].component = nullptr;
    }
}

// Closes the gaps and restores order. Given A, blank, C from last time and D, blank added since,
// sortedEnd is 3; three entries are kept, keptSorted is 2, and sorting starts at D.
void Scene::CompactPhase(int phase) {
    auto& list = _live[phase];
    // What the last compaction left is in order still; only the entries added since need sorting, then a merge.
    // Order and serial together are unique, so this gives what a sort of the whole list would.
    const std::size_t sortedEnd = std::min(_liveSortedEnd[phase], list.size());
    std::size_t kept = 0;
    std::size_t keptSorted = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].component == nullptr) continue;
        if (i < sortedEnd) ++keptSorted;
        if (kept != i) list[kept] = list[i];
        ++kept;
    }
    list.resize(kept);
    if (!_liveSorted[phase]) {
        const auto before = [](const Live& a, const Live& b) {
            return a.order != b.order ? a.order < b.order : a.serial < b.serial;
        };
        const auto tail = list.begin() + static_cast<std::ptrdiff_t>(keptSorted);
        std::sort(tail, list.end(), before);
        std::inplace_merge(list.begin(), tail, list.end(), before);
        _liveSorted[phase] = true;
    }
    _liveSortedEnd[phase] = list.size();
    // Entries have moved, so each component must learn its new index or UnregisterLive would miss
    // it.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].component->_liveSlots[phase] = static_cast<std::uint32_t>(i);
}

void Scene::RunPhase(Phase phase) {
    static_assert(PhaseBit(0) == SceneComponent::kFixedUpdatePhase && PhaseBit(1) == SceneComponent::kUpdatePhase &&
                  PhaseBit(2) == SceneComponent::kLateUpdatePhase);
    const int p = static_cast<int>(phase);
    const std::uint8_t bit = PhaseBit(p);
    auto& list = _live[p];
    // Compacting moves entries, so it is done only when no phase is running; a phase started from
    // inside a callback uses the list as it stands.
    if (_iterating == 0) CompactPhase(p);
    ++_iterating;
    // Fixed before the loop: components enabled by a callback land beyond n and wait for the next
    // run. The loop uses indexes because such additions may reallocate the vector.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        SceneComponent* c = list[i].component;
        // Blank entries were disabled since the last compaction, and a live component gets no
        // update before its Start.
        if (!c || !c->_started) continue;
        switch (phase) {
            case Phase::FixedUpdate:
                c->FixedUpdate();
                break;
            case Phase::Update:
                c->Update();
                break;
            case Phase::LateUpdate:
                c->LateUpdate();
                break;
        }
        // The default ran: the component leaves this phase for good.
        if (list[i].component == c && (c->_phasesLeftOut & bit)) {
            list[i].component = nullptr;
            c->_liveSlots[p] = kNoSlot;
        }
    }
    --_iterating;
}

void Scene::RunPendingStarts() {
    // Start may enable other components, which queue their own starts; looping runs those in the
    // same call.
    while (!_pendingStarts.empty()) {
        auto batch = std::move(_pendingStarts);
        _pendingStarts.clear();
        // Stable, so components of equal order start in the order they were enabled: A with 5, B
        // with 0 and C with 5 start as B, A, C. A reference whose target is gone counts as 0 and
        // is skipped below.
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<SceneComponent>& a, const Ref<SceneComponent>& b) {
            const SceneComponent* x = a.Unchecked();
            const SceneComponent* y = b.Unchecked();
            const int ox = a ? x->ExecutionOrder() : 0, oy = b ? y->ExecutionOrder() : 0;
            return ox < oy;
        });
        for (auto& ref : batch) {
            SceneComponent* c = ref.Get();
            // One disabled before its turn is dropped here with _started still false, so enabling
            // it again queues it again.
            if (!c || c->_started || !c->_live) continue;
            c->_started = true;
            c->Start();
        }
    }
}

void Scene::QueueDestroy(SceneObject* obj) {
    // The flag keeps repeated requests from queuing the object twice. The queue holds a reference,
    // so an object destroyed sooner by other means is simply passed over.
    if (!obj || obj->_pendingDestroy) return;
    obj->_pendingDestroy = true;
    _destroyQueue.emplace_back(obj);
}

void Scene::QueueDestroy(SceneComponent* c) {
    if (!c || c->_pendingDestroy) return;
    c->_pendingDestroy = true;
    _componentDestroyQueue.emplace_back(c);
}

void Scene::FlushDestroys() {
    // Handlers may queue more destroys, so each queue is moved out before it is walked and the
    // loop runs until both are empty.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& ref : components)
            if (auto* c = ref.Get()) Lifecycle::DestroyComponentNow(*c);
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objects)
            if (auto* o = ref.Get()) Lifecycle::DestroyObjectNow(*o);
    }
}

void Scene::DestroyAllNow() {
    // An OnDestroy may create new root objects, so the roots are collected afresh until none
    // remain.
    while (!_roots.empty()) {
        std::vector<Ref<SceneObject>> roots;
        for (auto& r : _roots) roots.emplace_back(r.get());
        for (auto& ref : roots)
            if (auto* o = ref.Get()) Lifecycle::DestroyObjectNow(*o);
    }
    _destroyQueue.clear();
    _componentDestroyQueue.clear();
    _pendingStarts.clear();
}

}  // namespace Platform
