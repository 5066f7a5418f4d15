/*
 * Keeps a boss from settling on one unit. Completed hits lengthen a run on the current target, and
 * Filter uses that run up when it takes the unit out of the candidates.
 */
#include "game/battle/enemy/BossHandler.h"

#include <algorithm>
#include <string>

#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "platform/core/Log.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

void BossHandler::OnHitComplete(VeskKnight*, VeskKnight*) {
    VeskKnight* unit = veskKnight.Get();
    VeskKnight* target = unit ? unit->targetInstance.Get() : nullptr;
    if (!target) return;
    auto entry =
        std::find_if(hitChain.begin(), hitChain.end(), [target](const auto& e) { return e.first.Get() == target; });
    // A hit on another unit ends the old run: A, A, B leaves only B with 1.
    if (entry == hitChain.end()) {
        hitChain.clear();
        hitChain.emplace_back(target, 0);
        entry = hitChain.begin();
    }
    ++entry->second;
    Platform::Log::Info("[TARGET INC] " + target->knightName + ": " + std::to_string(entry->second));
}

void BossHandler::Filter(std::vector<VeskKnight*>& candidates) {
    Platform::Log::Info("[TRY FILTER]");
    // A lone candidate stays, so there is still someone to hit, and the run is kept.
    if (candidates.size() < 2) return;
    // Destroyed units go first, since the loop below uses the unit without a null check.
    std::erase_if(hitChain, [](const auto& e) { return !e.first.Get(); });
    for (const auto& [ref, count] : hitChain) {
        if (count <= 1) continue;
        VeskKnight* hit = ref.Get();
        Platform::Log::Info("[REMOVE TARGET] " + hit->knightName);
        std::erase(candidates, hit);
        // Clearing destroys the entry that ref and count refer to, so the loop must be left at
        // once.
        hitChain.clear();
        return;
    }
}

void BossHandler::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "hpMultiplier", hpMultiplier);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
