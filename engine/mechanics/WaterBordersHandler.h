// The water outline around one cell: edges toward neighbours without water, outer and inner corners.
// Owned by the cell's water mechanic, made with it.
#pragma once

#include "engine/core/AbstractBordersHandler.h"

namespace Quorvane::Match3 {

class CellController;

class WaterBordersHandler : public Code::Mechanic::Borders::AbstractBordersHandler {
public:
    explicit WaterBordersHandler(CellController* cell);

    bool CanHaveBorders() const override;
    Platform::GridPoint Point() const override;
    bool HasBorderWith(Platform::GridPoint point) const override;
    const PieceArrays& Arrays() const override;

    // The water node's edge, outer-corner and inner-corner templates, taken the first time a node gives them.
    static inline PieceArrays ArraysImpl{};
    static inline bool _arraysFilled = false;

private:
    CellController* _cell;
};

}  // namespace Quorvane::Match3
