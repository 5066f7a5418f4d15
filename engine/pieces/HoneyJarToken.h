// The honey jar: broken by any pop beside it or on it, it leaves honey on its own cell (that honey does not grow in
// the same move). Owned by the board pieces; made from HoneyMechanicNode.JarToken, counted by the Honey goal.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class HoneyJarToken : public AbstractToken,
                      public ICollectableMechanic,
                      public ICanUpdateTarget,
                      public IHideInToolbar {
    PLATFORM_TYPE(HoneyJarToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.HoneyJarToken")

public:
    bool _poppped = false;

    void Clear() override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Honey;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRemoved();
    Platform::EventToken _removedToken = 0;
};

}  // namespace Quorvane::Match3
