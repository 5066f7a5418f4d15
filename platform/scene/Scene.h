// A loaded scene: its root objects and the bookkeeping of live components, pending starts and
// deferred destroys. Owned by the Engine; objects never outlive their scene unless moved to the
// persistent scene by DontDestroyOnLoad.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

    // "A/B/C" is a path from a root object; a plain name finds the first active object anywhere.
    SceneObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : _roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : _roots) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    std::size_t LiveComponentCount() const;

private:
    friend class SceneObject;
    friend class SceneComponent;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneManager;

    struct Live {
        int order;
        unsigned long long serial;
        SceneComponent* component;
    };

    static constexpr int kPhases = 3;
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    void AddRoot(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* obj);
    void RegisterLive(SceneComponent* c);
    void UnregisterLive(SceneComponent* c);
    // One frame phase of every component live at the start of the pass, in execution order; components
    // enabled during the pass wait for the next one, components disabled during it are skipped.
    enum class Phase { FixedUpdate, Update, LateUpdate };
    void RunPhase(Phase phase);
    // Drops the emptied places of a phase's list and restores the execution order.
    void CompactPhase(int phase);
    void RunPendingStarts();
    void QueueDestroy(SceneObject* obj);
    void QueueDestroy(SceneComponent* c);
    void FlushDestroys();
    void DestroyAllNow();

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    // Per frame phase, the live components taking part in it: a component whose class leaves a phase empty
    // leaves that list, so a pass costs what the components really do.
    std::vector<Live> _live[kPhases];
    bool _liveSorted[kPhases] = {true, true, true};
    std::size_t _liveSortedEnd[kPhases] = {0, 0, 0};  // the list's length at its last compaction: that part is in order
    std::size_t _liveCount = 0;
    int _iterating = 0;
    std::vector<Ref<SceneComponent>> _pendingStarts;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<Ref<SceneComponent>> _componentDestroyQueue;
};

}  // namespace Platform
