// A gold or silver tile under a cell: each pop that clears the cell's token takes one plate and counts the Tiles
// goal. Owned by its cell's mechanics ("TileCell"); the tile node holds the template and reacts to the pops.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class TileCellIntMechanic : public AbstractCellIntMechanic {
public:
    explicit TileCellIntMechanic(CellController* cell);

    /// Level 0 none, 1 gold (one hit), 2 silver (the first hit turns it gold).
    int ValuesLimit() const override { return 3; }
    std::string MechanicKey() const override { return "TileCell"; }
    void UpdateMechanicView() override;
    void Clear() override;
    /// The editor's cycle, then the Tiles goal is recounted (not on a palette tile).
    void Toggle() override;
    /// One plate less, redrawn, and one for the Tiles goal.
    void Hit() override;

private:
    void OnConnectedToolbar();
    void OnToolbarPreview();

    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3
