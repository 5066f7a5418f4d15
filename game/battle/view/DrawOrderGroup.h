// The draw order of a whole block of drawings (a unit's bar block): raising the group's order raises every drawing
// under it by the same step, so the block keeps its inner order while it moves in front of or behind its
// neighbours at the same depth. A component on the block's root object.
#pragma once

#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {

class DrawOrderGroup : public Platform::SceneComponent {
    PLATFORM_TYPE(DrawOrderGroup, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.DrawOrderGroup")

public:
    int SortingOrder() const { return _order; }
    /// Shifts the sorting order of every drawing under the group (inactive ones too) by the change.
    void SetSortingOrder(int order);

    /// Reads "sortingOrder" (the block's starting order; its drawings keep their own).
    void Configure(const Platform::Json& description) override;

private:
    int _order = 0;
};

}  // namespace Mirelock::Battlefield::Board::Knight
