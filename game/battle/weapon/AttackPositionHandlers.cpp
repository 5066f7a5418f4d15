/*
 * Picks the cell from which a ranged attacker should hit an enemy cell. It collects the cells in
 * line with the enemy that the owner fits on and can reach, then takes the one nearest to the
 * owner.
 */
#include "game/battle/weapon/AttackPositionHandlers.h"

#include <limits>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/unit/AStarPathFinder.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/GameNodeFields.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon::AttackPosition {

using Platform::GridPoint;

void AttackPositionRangeHandler::Awake() {
    if (!veskWeapon) veskWeapon = Object().GetComponent<VeskWeapon>();
}

GridPoint AttackPositionRangeHandler::GetClosestAttackPosition(GridPoint enemyCell) const {
    const VeskWeapon* weapon = veskWeapon.Get();
    VeskKnight* owner = weapon ? weapon->owner.Get() : nullptr;
    // Without a weapon or an owner there is nothing to measure from, so the enemy cell itself is
    // returned.
    if (!owner) return enemyCell;
    const VeskKnightSize* footprint = owner->veskKnightSize.Get();
    auto* finder = owner->Object().GetComponent<AStarPathFinder>();
    std::vector<GridPoint> kept;
    // Nearer tiers come first and each tier runs N, E, S, W; this order settles ties below. A
    // range of 2 gives at most 8 candidates, a range of 0 none.
    for (int tier = 1; tier <= range; ++tier)
        for (const GridPoint& dir : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W}) {
            const GridPoint candidate = enemyCell + dir * tier;
            // A unit with a size component is tested with its whole footprint, otherwise the
            // single cell is asked of the board; with neither, the candidate is dropped.
            const bool fits = footprint ? footprint->IsAccessible(candidate)
                                        : (owner->board && owner->board->IsAccessible(candidate));
            if (!fits) continue;
            // The search also replaces the finder's stored path.
            if (finder && !finder->MakePathTo(candidate)) continue;
            kept.push_back(candidate);
        }
    // Returning the owner's own cell means it has nowhere better to go.
    if (kept.empty()) return owner->point;
    GridPoint best = kept.front();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const GridPoint& candidate : kept) {
        const float d = VeskBoard::DistanceBetween(candidate, owner->point);
        // The strict comparison keeps the earlier candidate when two are equally far.
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

void AttackPositionRangeHandler::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "range", range);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon::AttackPosition
