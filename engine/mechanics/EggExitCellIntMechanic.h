// An egg exit: an egg resting on this cell leaves the board and counts for the Eggs goal. Owned by its cell's
// mechanics ("EggExit"); the egg node collects the eggs and decides when the refill makes a new one.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class EggExitCellIntMechanic : public AbstractCellIntMechanic {
public:
    explicit EggExitCellIntMechanic(CellController* cell);

    void UpdateMechanicView() override;
    std::string MechanicKey() const override { return "EggExit"; }
    int ValuesLimit() const override { return 2; }
    void Clear() override;

private:
    void OnToolbarPreview();

    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3
