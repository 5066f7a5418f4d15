// The board's scene-object pool: every token, cell, overlay part and effect object is spawned from it and
// despawned to it, one recycle bin per template. A thin layer over the platform's RecyclePool; one component on
// the board's object, reached as M3Core::Pool.
#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/pool/RecyclePool.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

using RecycleBin = Platform::RecycleBin;

class IPool {
public:
    virtual ~IPool() = default;
    virtual Platform::SceneObject* Spawn(const Platform::ObjectTemplate& templ) = 0;
    virtual void Despawn(Platform::SceneObject* instance) = 0;
    virtual void AddRecycleBin(const Platform::ObjectTemplate& templ, std::vector<RecycleBin*>& bins, int preload) = 0;
    virtual void ClearRecycleBins(std::vector<RecycleBin*>& bins) = 0;
    virtual Platform::SceneObject* Transform() const = 0;
};

// Marks a template field of a mechanic node for its own recycle bin; 0 preloads the default 5.
struct PoolIt {
    int Preload = 0;
};

class M3Pool : public Platform::RecyclePool, public IPool {
    PLATFORM_TYPE(M3Pool, Platform::RecyclePool, "Quorvane.Match3.Utils.Pool.M3Pool")

public:
    M3Pool();
    ~M3Pool() override;

    Platform::OrderedMap<std::string, int> _spawned;  // diagnostics only; the pool's own operations leave it

    // An instance at the origin under the pool root, active (the platform pool's reuse order).
    Platform::SceneObject* Spawn(const Platform::ObjectTemplate& templ) override;
    // In the editor, first reports to the board's logger (and warns about a token still moving). The object's
    // despawn listener is told whatever bin it came from: a token parked without the notice would keep its
    // mechanics listening and name parts that its bin's owner may destroy.
    void Despawn(Platform::SceneObject* instance) override;
    // A bin with `preload` objects (5 when <= 0), its despawn notice hooked to OnDespawn; appended to `bins`.
    void AddRecycleBin(const Platform::ObjectTemplate& templ, std::vector<RecycleBin*>& bins, int preload) override;
    // The same without keeping the bin in a list.
    void AddRecycleBin(const Platform::ObjectTemplate& templ, int preload) {
        std::vector<RecycleBin*> bins;
        AddRecycleBin(templ, bins, preload);
    }
    // Removes each bin with its objects; the list is emptied. Nothing once the pool is gone.
    void ClearRecycleBins(std::vector<RecycleBin*>& bins) override;
    Platform::SceneObject* Transform() const override;

    void OnDespawn(Platform::SceneObject* obj);
    void PrintAll() const;

private:
    std::vector<const RecycleBin*> _hooked;
};
