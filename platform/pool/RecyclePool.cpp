/*
 * Reuses scene objects per template: a bin tracks the spawned and parked objects of one template,
 * and the pool owns the bins. Spawn takes the top parked object, or instantiates one when none is
 * parked; Despawn deactivates it and puts it back on the stack. Two indexes avoid scans: the bin
 * maps an object to its slot in the spawned list, and the pool maps it to its bin. They must
 * change together with the lists. Activation and destruction can run handlers that call back into
 * the pool, which dictates the order of many steps.
 */
#include "platform/pool/RecyclePool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

int CountAlive(const std::vector<Ref<SceneObject>>& refs) {
    return static_cast<int>(std::count_if(refs.begin(), refs.end(), [](const Ref<SceneObject>& r) { return r.Get(); }));
}

bool ContainsObject(const std::vector<Ref<SceneObject>>& refs, const SceneObject* obj) {
    return obj && std::any_of(refs.begin(), refs.end(), [obj](const Ref<SceneObject>& r) { return r.Get() == obj; });
}

}  // namespace

// --- RecycleBin -------------------------------------------------------------------------------

int RecycleBin::SpawnedCount() const {
    return CountAlive(_spawned);
}

int RecycleBin::ParkedCount() const {
    return CountAlive(_parked);
}

bool RecycleBin::Holds(const SceneObject* obj) const {
    return ContainsObject(_spawned, obj) || ContainsObject(_parked, obj);
}

// The index is keyed by address, which a new object may reuse once the old one is destroyed, so
// the slot's reference must also still resolve to this object.
bool RecycleBin::IsSpawned(const SceneObject* obj) const {
    if (!obj) return false;
    const auto it = _spawnedAt.find(obj);
    return it != _spawnedAt.end() && _spawned[it->second].Get() == obj;
}

void RecycleBin::AddSpawned(SceneObject* obj) {
    _spawnedAt[obj] = _spawned.size();
    _spawned.emplace_back(obj);
}

bool RecycleBin::RemoveSpawned(const SceneObject* obj) {
    const auto it = _spawnedAt.find(obj);
    if (it == _spawnedAt.end()) return false;
    // The slot is emptied rather than erased, so the positions stored for other objects stay
    // right; Compact removes empty slots later.
    _spawned[it->second].Reset();
    _spawnedAt.erase(it);
    return true;
}

void RecycleBin::Compact(std::vector<const SceneObject*>& dropped) {
    // Only the top of the stack is ever taken, so only dead objects there need to go.
    while (!_parked.empty() && !_parked.back()) _parked.pop_back();
    // The rebuild waits for a threshold set from the last surviving count: 10 survivors give 2 *
    // 10 + 16 = 36, which spreads the cost over many spawns.
    if (_spawned.size() < _compactAt) return;
    for (const Ref<SceneObject>& r : _spawned)
        if (!r && r.Unchecked()) dropped.push_back(r.Unchecked());
    std::erase_if(_spawned, [](const Ref<SceneObject>& r) { return !r; });
    _spawnedAt.clear();
    for (std::size_t i = 0; i < _spawned.size(); ++i) _spawnedAt[_spawned[i].Unchecked()] = i;
    _compactAt = 2 * _spawned.size() + 16;
}

// --- RecyclePool ------------------------------------------------------------------------------

RecyclePool::~RecyclePool() = default;

RecycleBin* RecyclePool::FindBin(const ObjectTemplate& t) const {
    for (auto& bin : _bins)
        if (bin->_template == t) return bin.get();
    return nullptr;
}

RecycleBin* RecyclePool::BinOf(const SceneObject* obj) const {
    for (auto& bin : _bins)
        if (bin->Holds(obj)) return bin.get();
    return nullptr;
}

RecycleBin& RecyclePool::AddRecycleBin(const ObjectTemplate& t, int preload) {
    const int count = preload <= 0 ? RecycleBin::kDefaultPreload : preload;
    if (RecycleBin* existing = FindBin(t)) {
        existing->_notice = true;
        // A repeated call can raise the preload but not lower it. Going from 5 to 8 with a
        // TotalCount of 6 asks Fill for 2; Fill ignores zero or less.
        if (count > existing->_preload) {
            existing->_preload = count;
            Fill(*existing, count - existing->TotalCount());
        }
        return *existing;
    }
    return MakeBin(t, count, true);
}

RecycleBin& RecyclePool::MakeBin(const ObjectTemplate& t, int preload, bool notice) {
    // Bins are held by pointer, so growing the vector does not move them and the bin addresses
    // kept in _spawnedIn stay valid.
    _bins.push_back(std::unique_ptr<RecycleBin>(new RecycleBin(t, preload, notice)));
    RecycleBin& bin = *_bins.back();
    Fill(bin, preload);
    return bin;
}

void RecyclePool::Fill(RecycleBin& bin, int count) {
    if (count <= 0 || !bin._template || !GetScene()) return;
    // Built under an inactive holder so nothing wakes before its first spawn.
    Engine& engine = Engine::Instance();
    SceneObject* holder = GetScene()->CreateObject("RecyclePool staging");
    holder->SetActive(false);
    for (int i = 0; i < count; ++i) {
        SceneObject* obj = engine.Instantiate(bin._template, holder);
        if (!obj) break;
        // Made inactive itself before it leaves the inactive holder; otherwise the move under the
        // root could wake it.
        obj->SetActive(false);
        obj->SetParent(&Root(), false);
        bin._parked.emplace_back(obj);
    }
    engine.DestroyNow(holder);
}

SceneObject* RecyclePool::Spawn(const ObjectTemplate& t) {
    if (!t) {
        Log::Error("RecyclePool: cannot spawn a missing template");
        return nullptr;
    }
    RecycleBin* bin = FindBin(t);
    // A bin made on demand starts empty and without despawn notices; a later AddRecycleBin turns
    // the notices on and can fill it.
    if (!bin) bin = &MakeBin(t, 0, false);
    _dropped.clear();
    bin->Compact(_dropped);
    for (const SceneObject* dead : _dropped)
        if (auto it = _spawnedIn.find(dead); it != _spawnedIn.end() && it->second == bin) _spawnedIn.erase(it);

    SceneObject* obj = nullptr;
    if (!bin->_parked.empty()) {
        // Compact has just popped dead references off the top, so this one resolves to a live
        // object.
        obj = bin->_parked.back().Get();
        bin->_parked.pop_back();
        if (obj->Parent() != &Root()) obj->SetParent(&Root(), false);
        obj->Node().SetPosition(Vec3::Zero);
        obj->Node().SetRotationZ(0);
        // Recorded before activation, so handlers that run on enable already see the object as
        // spawned.
        bin->AddSpawned(obj);
        _spawnedIn[obj] = bin;
        obj->SetActive(true);
    } else {
        obj = Engine::Instance().Instantiate(bin->_template, Vec3::Zero, &Root());
        if (!obj) return nullptr;
        bin->AddSpawned(obj);
        _spawnedIn[obj] = bin;
    }
    return obj;
}

void RecyclePool::Despawn(SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    RecycleBin* bin = SpawnedBinOf(obj);
    if (!bin) {
        Log::Warning("RecyclePool: " + obj->Name() + " is not a spawned object of this pool");
        return;
    }
    // Out of the spawned list first, so handlers of OnDisable already see it as despawned.
    bin->RemoveSpawned(obj);
    _spawnedIn.erase(obj);
    // Handlers run by the deactivation may destroy the object, so this reference is what tells
    // whether it can still be touched.
    Ref<SceneObject> ref(obj);
    obj->SetActive(false);
    if (!ref) return;
    if (obj->Parent() != &Root()) obj->SetParent(&Root(), false);
    // The handlers may have removed the bin; find it again by identity.
    auto it = std::find_if(_bins.begin(), _bins.end(), [bin](auto& b) { return b.get() == bin; });
    if (it == _bins.end()) return;
    // Parked only after the disable handlers have run, so a spawn made inside one cannot hand out
    // this same object. The notice comes last, when the object is ready for reuse.
    bin->_parked.push_back(ref);
    if (bin->_notice) bin->OnDespawn.Raise(*obj);
}

void RecyclePool::DespawnAll() {
    // Works on a copy because Despawn and its handlers change the lists; the IsSpawned check skips
    // objects that an earlier handler already returned.
    std::vector<Ref<SceneObject>> all;
    for (auto& bin : _bins) all.insert(all.end(), bin->_spawned.begin(), bin->_spawned.end());
    for (auto& ref : all)
        if (SceneObject* obj = ref.Get(); obj && IsSpawned(obj)) Despawn(obj);
}

bool RecyclePool::IsSpawned(const SceneObject* obj) const {
    return SpawnedBinOf(obj) != nullptr;
}

RecycleBin* RecyclePool::SpawnedBinOf(const SceneObject* obj) const {
    if (!obj) return nullptr;
    const auto it = _spawnedIn.find(obj);
    return it != _spawnedIn.end() && it->second->IsSpawned(obj) ? it->second : nullptr;
}

// Must run before a bin is freed, because SpawnedBinOf follows the stored bin pointers.
void RecyclePool::ForgetBin(const RecycleBin& bin) {
    std::erase_if(_spawnedIn, [&bin](const auto& entry) { return entry.second == &bin; });
}

void RecyclePool::DestroyObjects(RecycleBin& bin) {
    ForgetBin(bin);
    // The references are copied and the bin's lists cleared first, so destroy handlers that call
    // back do not disturb the loop.
    std::vector<Ref<SceneObject>> all = bin._spawned;
    all.insert(all.end(), bin._parked.begin(), bin._parked.end());
    bin._spawned.clear();
    bin._spawnedAt.clear();
    bin._parked.clear();
    if (!Engine::Exists()) return;
    for (auto& ref : all)
        if (SceneObject* obj = ref.Get()) Engine::Instance().DestroyNow(obj);
}

void RecyclePool::RemoveBin(const ObjectTemplate& t) {
    auto it = std::find_if(_bins.begin(), _bins.end(), [&](auto& b) { return b->_template == t; });
    if (it == _bins.end()) return;
    // Taken out of _bins before its objects are destroyed, so a handler that spawns the template
    // gets a new bin instead of this one.
    std::unique_ptr<RecycleBin> bin = std::move(*it);
    _bins.erase(it);
    DestroyObjects(*bin);
}

void RecyclePool::RemoveAllBins() {
    auto bins = std::move(_bins);
    _bins.clear();
    for (auto& bin : bins) DestroyObjects(*bin);
}

int RecyclePool::SpawnedCount(const ObjectTemplate& t) const {
    const RecycleBin* bin = FindBin(t);
    return bin ? bin->SpawnedCount() : 0;
}

int RecyclePool::ParkedCount(const ObjectTemplate& t) const {
    const RecycleBin* bin = FindBin(t);
    return bin ? bin->ParkedCount() : 0;
}

void RecyclePool::OnDestroy() {
    RemoveAllBins();
}

}  // namespace Platform
