// The boss part of an enemy: a health factor for its stats, and a memory of its current run of hits on one unit so
// that its target choice leaves out a unit it has hit twice in a row. A component on the boss's template.
#pragma once

#include <utility>
#include <vector>

#include "game/battle/enemy/HitReactions.h"
#include "game/battle/enemy/VeskInsect.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

class BossHandler : public HitCompleteListener, public BossHealthFactor {
    PLATFORM_TYPE(BossHandler, HitCompleteListener, "Mirelock.Battlefield.Board.Knight.Enemy.BossHandler")

public:
    float hpMultiplier = 1;
    /// The unit of the current run of consecutive hits and the run's length; at most one entry.
    std::vector<std::pair<Platform::Ref<VeskKnight>, int>> hitChain;

    float HealthMultiplier() const override { return hpMultiplier; }
    /// With two or more candidates: forgets destroyed units, and removes the unit hit more than once in a row (the
    /// run starts anew).
    void Filter(std::vector<VeskKnight*>& candidates);

    void Configure(const Platform::Json& description) override;

protected:
    /// Counts the hit on the unit's current target.
    void OnHitComplete(VeskKnight* actor, VeskKnight* victim) override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
