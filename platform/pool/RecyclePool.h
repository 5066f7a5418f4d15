// Pool of reusable scene objects, one recycle bin per object template (tokens, cells, effects).
// A component on the pool's scene object, which is the root of every object the pool owns.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class SceneObject;
class RecyclePool;

// The objects of one template: the spawned ones and the parked (inactive) ones waiting for reuse.
class RecycleBin {
public:
    static constexpr int kDefaultPreload = 5;

    const ObjectTemplate& Template() const { return _template; }
    int Preload() const { return _preload; }
    /// Bins made by AddRecycleBin raise OnDespawn; bins made on demand by Spawn do not.
    bool HasDespawnNotice() const { return _notice; }

    int SpawnedCount() const;
    int ParkedCount() const;
    int TotalCount() const { return SpawnedCount() + ParkedCount(); }
    bool Holds(const SceneObject* obj) const;
    bool IsSpawned(const SceneObject* obj) const;

    /// Raised after an object of this bin was deactivated and parked. Handlers may spawn and despawn again.
    Event<SceneObject&> OnDespawn;

private:
    friend class RecyclePool;
    RecycleBin(ObjectTemplate t, int preload, bool notice)
        : _template(std::move(t)), _preload(preload), _notice(notice) {}
    void AddSpawned(SceneObject* obj);
    // Empties the object's place in the spawned list; false when it is not spawned here.
    bool RemoveSpawned(const SceneObject* obj);
    // Drops the emptied places and dead objects once the list has doubled since the last time (so each spawn pays
    // a constant share), and dead parked objects on top of the stack. The dead spawned objects dropped are added to
    // `dropped`.
    void Compact(std::vector<const SceneObject*>& dropped);

    ObjectTemplate _template;
    int _preload;
    bool _notice;
    // In spawn order; a despawned object's place is emptied, so despawning does not search or shift the list.
    std::vector<Ref<SceneObject>> _spawned;
    std::unordered_map<const SceneObject*, std::size_t> _spawnedAt;  // place in _spawned
    std::size_t _compactAt = 16;
    std::vector<Ref<SceneObject>> _parked;  // reused last in, first out
};

// Spawned objects are named like instances ("<template>(Clone)"), placed at the world origin with no rotation
// under the pool root and activated. They keep their state between uses, and Start runs once per object.
class RecyclePool : public SceneComponent {
    PLATFORM_TYPE(RecyclePool, SceneComponent, "Platform.RecyclePool")

public:
    RecyclePool() = default;
    ~RecyclePool() override;

    SceneObject& Root() const { return Object(); }

    /// The template's bin with `preload` parked objects made now (5 when preload <= 0). A template that already
    /// has a bin keeps it: it gains the despawn notice and is topped up to the larger preload.
    RecycleBin& AddRecycleBin(const ObjectTemplate& t, int preload);
    bool HasBin(const ObjectTemplate& t) const { return FindBin(t) != nullptr; }
    RecycleBin* FindBin(const ObjectTemplate& t) const;
    /// The bin holding the object (spawned or parked), or none.
    RecycleBin* BinOf(const SceneObject* obj) const;
    const std::vector<std::unique_ptr<RecycleBin>>& Bins() const { return _bins; }

    /// An object of the template, from its bin (made on demand, without preload or notice, when missing).
    /// None for an invalid template.
    SceneObject* Spawn(const ObjectTemplate& t);
    /// Deactivates the object and parks it under the root. Objects this pool did not spawn are left alone
    /// (with a warning).
    void Despawn(SceneObject* obj);
    void DespawnAll();
    bool IsSpawned(const SceneObject* obj) const;
    /// The bin the object is spawned from, or none; one lookup, however many bins there are.
    RecycleBin* SpawnedBinOf(const SceneObject* obj) const;

    /// Destroys (at once) every object of the template's bin and forgets the bin.
    void RemoveBin(const ObjectTemplate& t);
    void RemoveAllBins();

    int SpawnedCount(const ObjectTemplate& t) const;
    int ParkedCount(const ObjectTemplate& t) const;

protected:
    // Derived pools calling these must call the base.
    void OnDestroy() override;

private:
    RecycleBin& MakeBin(const ObjectTemplate& t, int preload, bool notice);
    void Fill(RecycleBin& bin, int count);
    void DestroyObjects(RecycleBin& bin);
    void ForgetBin(const RecycleBin& bin);

    std::vector<std::unique_ptr<RecycleBin>> _bins;
    // Which bin spawned each object; an entry is trusted only when that bin still holds the object as spawned
    // (an object destroyed while spawned leaves its entry until its bin compacts or its address is reused).
    std::unordered_map<const SceneObject*, RecycleBin*> _spawnedIn;
    std::vector<const SceneObject*> _dropped;  // scratch for Compact
};

}  // namespace Platform
