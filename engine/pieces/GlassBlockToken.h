// The lily pad: a fixed piece that no pop removes; a rubber duck may sit on it. The bobber it can carry comes with
// the water feature. Owned by the board pieces; made from the "GlassBlockToken" template.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class GlassBlockToken : public AbstractToken, public IHideInToolbar {
    PLATFORM_TYPE(GlassBlockToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.GlassBlockToken")

public:
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;

    bool HasBobber() const { return false; }
    /// No bobber and no duck.
    bool IsEmpty() const;
};

}  // namespace Quorvane::Match3
