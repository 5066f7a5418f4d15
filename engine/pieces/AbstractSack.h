// The base of the sacks: a 2 by 2 piece that takes three hits, one per pop request, and then bursts; the kinds
// differ in their look and in what a hit or the burst leaves on the board. Bursts never nest. Owned by the board
// pieces.
#pragma once

#include <vector>

#include "engine/core/Capabilities.h"
#include "engine/pieces/MultiCellToken.h"
#include "platform/core/Ref.h"

namespace Quorvane::Match3 {

class AbstractSack : public MultiCellToken, public ICanUpdateTarget {
    PLATFORM_TYPE(AbstractSack, MultiCellToken, "Quorvane.Match3.Mechanic.Token.AbstractSack")

public:
    static constexpr int kHits = 3;

    int _level = kHits;
    /// Sacks whose burst runs or waits.
    static inline std::vector<Platform::Ref<AbstractSack>> Stack;

    int Level() const { return _level; }
    void SetSackLevel(int value) {
        _level = value;
        UpdateView();
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

    void Clear() override;
    /// With its last hit, by a request that has not hit it yet, while free.
    bool CanBeRemovedByThisPop() const override;

    /// The blast area: a colour bomb's pattern around each of the block's four cells, in block order.
    std::vector<Platform::GridPoint> BlastArea() const;

protected:
    virtual void UpdateView() = 0;
    virtual void InitLevel() { SetSackLevel(kHits); }
    virtual void OnLevelDecreased() {}
    virtual void BoomImpl() = 0;
    const char* ClearAreaMessage() const override { return "AbstractSack ClearArea"; }
    void OnHit(const std::shared_ptr<PopContext>& request) override;
    void OnRemovedByPop() override;

private:
    void Boom();
};

}  // namespace Quorvane::Match3
