// The bag of leaves (goal Treasures): a sack whose burst lays leaves over its blast area and hides up to four
// two-cell treasures under them; a bag counts as its four treasures. Owned by the board pieces.
#pragma once

#include <vector>

#include "engine/pieces/AbstractSack.h"

namespace Quorvane::Match3 {

class BagOfLeaves : public AbstractSack, public IHideInToolbar {
    PLATFORM_TYPE(BagOfLeaves, AbstractSack, "Quorvane.Match3.Mechanic.Token.BagOfLeaves")

public:
    static constexpr int kTreasures = 4;
    static constexpr int kAttempts = 50;

    /// One treasure to place: its cell and the index of its direction (North, East, South, West).
    struct TreasurePair {
        Platform::GridPoint point;
        int direction = 0;
    };
    /// Up to four neighbouring pairs out of the candidates, in at most 50 random attempts.
    static std::vector<TreasurePair> PairUp(const std::vector<Platform::GridPoint>& candidates);

protected:
    void UpdateView() override;
    void BoomImpl() override;
};

/// The sack of ivy (goal Ivy): its burst grows ivy on every cell of its blast area that has none.
class SackOfIvy : public AbstractSack, public IHideInToolbar {
    PLATFORM_TYPE(SackOfIvy, AbstractSack, "Quorvane.Match3.Mechanic.Token.SackOfIvy")

protected:
    void UpdateView() override;
    void BoomImpl() override;
};

}  // namespace Quorvane::Match3
