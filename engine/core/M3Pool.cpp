/*
 * Spawns and parks the board's objects through the platform's RecyclePool and passes despawns on
 * to their listeners. A bin added here forwards its own notice to OnDespawn, and Despawn calls
 * OnDespawn itself for bins without a notice, so a listener isn't told twice. _hooked remembers
 * the bins already subscribed and must lose a bin before that bin is removed.
 */
#include "engine/core/M3Pool.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/Capabilities.h"
#include "engine/core/M3Core.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

M3Pool::M3Pool() = default;
M3Pool::~M3Pool() = default;

Platform::SceneObject* M3Pool::Transform() const {
    return &Root();
}

Platform::SceneObject* M3Pool::Spawn(const Platform::ObjectTemplate& templ) {
    return RecyclePool::Spawn(templ);
}

void M3Pool::Despawn(Platform::SceneObject* instance) {
    if (!instance) return;
    if (M3Core::IsEditor()) {
        M3Core* core = M3Core::Instance();
        if (core && core->Board() && core->Board()->logger) core->Board()->logger->LogRemoveToken(&instance->Node());
        if (auto* token = instance->GetComponent<Quorvane::Match3::AbstractToken>(); token && token->IsMoving())
            Platform::Log::Warning("WT F ??? " + std::string(token->Type().fullName) + " " + std::to_string(token->id));
    }
    // Bins with the notice tell their listeners themselves (OnDespawn).
    const RecycleBin* bin = SpawnedBinOf(instance);
    const bool tell = bin && !bin->HasDespawnNotice();
    // If the base call destroys the object, the Ref turns false and the listener is not called on
    // a dead object.
    Platform::Ref<Platform::SceneObject> kept(instance);
    RecyclePool::Despawn(instance);
    if (tell && kept) OnDespawn(instance);
}

void M3Pool::OnDespawn(Platform::SceneObject* obj) {
    if (!obj) return;
    if (auto* listener = obj->GetComponent<Quorvane::Match3::IDespawnListener>()) listener->OnDespawn();
}

void M3Pool::AddRecycleBin(const Platform::ObjectTemplate& templ, std::vector<RecycleBin*>& bins, int preload) {
    if (!templ) return;
    RecycleBin& bin = RecyclePool::AddRecycleBin(templ, preload);
    // Adding the same template again can return a bin that is already hooked; a second
    // subscription would call the listener twice per despawn.
    if (std::find(_hooked.begin(), _hooked.end(), &bin) == _hooked.end()) {
        bin.OnDespawn.Subscribe([this](Platform::SceneObject& obj) { OnDespawn(&obj); });
        _hooked.push_back(&bin);
    }
    bins.push_back(&bin);
}

void M3Pool::ClearRecycleBins(std::vector<RecycleBin*>& bins) {
    if (!IsAlive()) return;
    for (RecycleBin* bin : bins) {
        // The pointer is compared before it is followed, so a bin already removed, or listed
        // twice, is skipped.
        if (std::none_of(Bins().begin(), Bins().end(), [bin](const auto& b) { return b.get() == bin; })) continue;
        _hooked.erase(std::remove(_hooked.begin(), _hooked.end(), bin), _hooked.end());
        // Copied, because the bin that holds the template goes away in RemoveBin.
        const Platform::ObjectTemplate templ = bin->Template();
        RemoveBin(templ);
    }
    bins.clear();
}

void M3Pool::PrintAll() const {
    for (const auto& [name, count] : _spawned) Platform::Log::Info(name + ": " + std::to_string(count));
}
