// What the core, gravity, the scanner and the controls ask of the board mechanics: walls between cells, top covers,
// and the few mechanics the core's cell and token rules read by capability (a cell's walls and treasure, a crate's
// colour). Owned by the core; the board mechanics register their answers at start-up (RegisterMechanicTypes), and
// until then no cell has a wall or a cover.
#pragma once

#include <vector>

#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class CellController;

class IBoardMechanics {
public:
    virtual ~IBoardMechanics() = default;
    /// A wall stands between the two cells, in either order.
    virtual bool IsThereBorderBetween(Platform::GridPoint p1, Platform::GridPoint p2) const = 0;
    /// A wall stands between the cell at `point` and its neighbour toward `direction`.
    virtual bool IsThereBorderBetweenWith(Platform::GridPoint point, Platform::GridPoint direction) const = 0;
    /// A wall stands directly between a and b or, for a diagonal step, two walls close the corner it crosses.
    virtual bool IsThereBorderBetweenDiagAndOrthCases(Platform::GridPoint a, Platform::GridPoint b) const = 0;
    /// The cell's wall mask has the bit of that side.
    virtual bool IsThereBorderWith(const CellController* cell, Platform::GridPoint direction) const = 0;
    /// Rebuilds the wall table and every cell's wall mask from the running board's cells (after a load).
    virtual void UpdateDividerKeysAndCellBorderMasks() = 0;
    /// The point lies under a top cover.
    virtual bool IsUnderCover(Platform::GridPoint point) const = 0;
    /// Rebuilds the treasure feature's set of treasure cells from the running board's cells.
    virtual void UpdateAllTreasures() = 0;
};

/// The registered answers, or a silent form (no walls, no covers, no treasure set) before the board mechanics register
/// theirs.
IBoardMechanics& BoardMechanics();
/// Installs the board mechanics' answers; not owned, must outlive every board. None puts the silent form back.
void RegisterBoardMechanics(IBoardMechanics* mechanics);

// ---- mechanic capabilities the core's rules test for -----------------------------------------------------------

/// A cell's own walls ("CellDividers"), by side index of CellController::BorderDirections (N 0, E 1, S 2, W 3).
class ICellDividers {
public:
    virtual ~ICellDividers() = default;
    virtual bool HasBorderWithDirection(int direction) const = 0;
    virtual void RemoveBorder(int direction) = 0;
};

/// A treasure layer of a cell (the plain and the rocket treasure); its level is the treasure's.
class ITreasureMechanic {
public:
    virtual ~ITreasureMechanic() = default;
    virtual int TreasureLevel() const = 0;
    virtual void SetTreasureLevel(int value) = 0;
    /// The cells the treasure covers.
    virtual std::vector<Platform::GridPoint> CoveredPoints() const = 0;
    /// Turns the treasure to the direction of that index (North, East, South, West).
    virtual void SetDirectionIndex(int index) = 0;
};

/// A water cell's lily pad as the closed-pad piece sees it: 0 open, 1 half closed, 2 closed.
class ILillyPadCell {
public:
    virtual ~ILillyPadCell() = default;
    virtual int ClosedLevelOnLilly() const = 0;
    /// Nothing on a cell without a lily pad.
    virtual void SetClosedLevelOnLilly(int value) = 0;
};

/// A crate on a token: a neighbour's pop hits it only when the crate's colour is All or the popped token's.
class ICrateCover {
public:
    virtual ~ICrateCover() = default;
    virtual TokenColor CrateColor() const = 0;
};

}  // namespace Quorvane::Match3
