// Draws the board outline around one cell: the outline runs between visible
// cells and hidden or missing ones. Owned by the match-3 core; created once by
// its CellController (Init), redrawn whenever the board's cells change.
#pragma once

#include "engine/core/AbstractBordersHandler.h"

namespace Quorvane::Match3 {

class CellController;

class CellBordersHandler : public Code::Mechanic::Borders::AbstractBordersHandler {
public:
    explicit CellBordersHandler(CellController* cell);

    CellController* Cell() const { return _cell; }
    virtual void Init() {}
    // Brings the outline pieces of the cell up to date; counts the requests.
    virtual void Redraw() {
        ++_redrawCount;
        UpdateBorders();
    }
    int RedrawCount() const { return _redrawCount; }

    bool CanHaveBorders() const override;
    Platform::GridPoint Point() const override;
    bool HasBorderWith(Platform::GridPoint point) const override;
    const PieceArrays& Arrays() const override;

    // The cell node's edge, outer-corner and inner-corner templates, taken the
    // first time any cell draws.
    static inline PieceArrays ArraysImpl{};
    static inline bool _arraysFilled = false;

private:
    CellController* _cell;
    int _redrawCount = 0;
};

}  // namespace Quorvane::Match3
