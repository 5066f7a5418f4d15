// The creature waiting for carpet (goal BlackieOnCarpet): fixed on its cell and untouched by pops until carpet
// reaches a side neighbour; once the board has settled it lays carpet on its own cell, leaves and counts one. A
// level with creatures has no separate carpet goal. Owned by the board pieces; the carpet feature queues it.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"

namespace Quorvane::Match3 {

class BlackieOnCarpet : public AbstractToken,
                        public ICanUpdateTarget,
                        public ICollectableMechanic,
                        public IActivatableMechanic,
                        public IHideInToolbar {
    PLATFORM_TYPE(BlackieOnCarpet, AbstractToken, "Quorvane.Match3.Mechanic.Token.BlackieOnCarpet")

public:
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }

    /// Recounts its goal; a carpet goal beside it goes.
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::BlackieOnCarpet;
    }
    /// Lays carpet on its cell, leaves the board and counts one.
    void Activate() override;
};

}  // namespace Quorvane::Match3
