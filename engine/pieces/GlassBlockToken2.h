// The closed lily pad: a fixed piece on a water cell that no pop removes; each pop beside it opens its pad one
// level, and the open pad lets it go. Owned by the board pieces; the water cell places and removes it.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class GlassBlockToken2 : public AbstractToken, public IHideInToolbar {
    PLATFORM_TYPE(GlassBlockToken2, AbstractToken, "Quorvane.Match3.Mechanic.Token.GlassBlockToken2")

public:
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    /// Every pop beside it hits it.
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    /// The pad of its cell opens one level, with the nut's crack.
    void OnPop() override;
    /// The editor may not put a lily pad over it.
    OrderedSet<std::string> ProhibitOverwriteBy() const override { return OrderedSet<std::string>{"GlassBlockToken"}; }
};

}  // namespace Quorvane::Match3
