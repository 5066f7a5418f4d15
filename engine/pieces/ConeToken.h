// The cone: a one-hit blocker broken by any pop beside it, counted for the Cones goal.
// Owned by the board pieces.
#pragma once

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class ConeToken : public AbstractToken, public ICollectableMechanic, public IClampedCollectable {
    PLATFORM_TYPE(ConeToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.ConeToken")

public:
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void Init() override;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Cones;
    }
    std::array<int, 2> GetClampRange() const override;
};

}  // namespace Quorvane::Match3
