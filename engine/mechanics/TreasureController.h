// The set of treasure cells of the running board: the idol and rocket treasures whose level is above 0.
// Owned by the board mechanics (the treasure feature's controller); rebuilt whenever a treasure's level changes.
#pragma once

#include <memory>
#include <vector>

namespace Quorvane::Match3 {

class IMechanic;
class TreasureCellIntMechanicBase;

class TreasureController {
public:
    /// The board's one controller.
    static TreasureController& Instance();

    /// Empties the set, then adds the first treasure mechanic of every cell whose treasure level is above 0, in the
    /// order of the core's cell map. Without a running board the set stays empty.
    void UpdateAll();
    /// Empties the set.
    void Clear() { _treasureCells.clear(); }
    /// The treasures of the set that are still attached to their cells, in set order.
    std::vector<TreasureCellIntMechanicBase*> TreasureCells() const;

private:
    // Cells and their mechanics come and go with the board; the set never keeps one alive.
    std::vector<std::weak_ptr<IMechanic>> _treasureCells;
};

}  // namespace Quorvane::Match3
