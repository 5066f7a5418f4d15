// The treasures of the running board: the idol and rocket treasures whose level is above 0, and the reveal check
// that runs when grass is lost. Owned by the treasure node (one per enabled node); rebuilt whenever a treasure's
// level changes and after a legacy level's treasures are converted.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/OrderedSet.h"
#include "platform/grid/GridPoint.h"

class M3Core;

namespace Quorvane::Match3 {

class IMechanic;
class TreasureCellIntMechanicBase;

class TreasureController {
public:
    TreasureController() = default;
    explicit TreasureController(M3Core* core) : _m3Core(core) {}

    /// The running treasure node's controller; an empty one when there is no node.
    static TreasureController& Instance();

    /// Empties the set, then adds the first treasure mechanic of every cell whose treasure level is above 0, in the
    /// order of the core's cell map. Without a running board the set stays empty.
    void UpdateAll();
    /// Reveals every treasure whose footprint holds the first trigger point (any treasure without triggers) and
    /// whose every footprint cell exists without grass.
    void RevealTreasure(const std::optional<std::vector<Platform::GridPoint>>& triggers);
    void RevealOne(const std::optional<std::vector<Platform::GridPoint>>& triggers,
                   const Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& footprint,
                   TreasureCellIntMechanicBase& treasure);
    /// The footprint cells that still carry grass, over every treasure: where the Treasures goal is worked on.
    std::vector<Platform::GridPoint> GetTargetPoints() const;
    /// Empties the set.
    void Clear() { _treasureCells.clear(); }
    /// The treasures of the set that are still attached to their cells, in set order.
    std::vector<TreasureCellIntMechanicBase*> TreasureCells() const;

private:
    M3Core* _m3Core = nullptr;
    // Cells and their mechanics come and go with the board; the set never keeps one alive.
    std::vector<std::weak_ptr<IMechanic>> _treasureCells;
};

}  // namespace Quorvane::Match3
