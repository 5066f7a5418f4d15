// A hole in the board: a cell that holds no token and is not drawn as a playing cell, which tokens above fall
// through while there is room below. Owned by its cell's mechanics ("HollowCell"); the hollow node answers gravity.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"

namespace Quorvane::Match3 {

class HollowCellIntMechanic : public AbstractCellIntMechanic {
public:
    using AbstractCellIntMechanic::AbstractCellIntMechanic;

    int ValuesLimit() const override { return 2; }
    std::string MechanicKey() const override { return "HollowCell"; }
    /// The mark, and the cell is visible exactly at level 0.
    void UpdateMechanicView() override;
    /// A token the level file put on a hole is dropped.
    void LoadArgsInternal(const JsonArgs& args) override;
};

}  // namespace Quorvane::Match3
