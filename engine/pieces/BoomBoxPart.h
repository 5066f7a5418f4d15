// A filler cell of a piece that covers a block of cells: fixed, never matched, never popped away; its hits go to
// the host on the block's bottom-left cell. Owned by its host, which places and clears it.
#pragma once

#include "engine/core/AbstractToken.h"
#include "platform/core/Ref.h"

namespace Quorvane::Match3 {

class BoomBoxPart : public AbstractToken {
    PLATFORM_TYPE(BoomBoxPart, AbstractToken, "Quorvane.Match3.Code.Mechanic.Token.BoomBoxPart")

public:
    Platform::Ref<AbstractToken> _host;

    using AbstractToken::Init;
    void Init(AbstractToken* host) { _host = Platform::Ref<AbstractToken>(host); }
    /// The host while it stands on the board; none once it has left.
    AbstractToken* Host();

    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    /// Pops the host in a request of its own, unless the host is moving or gone.
    void OnPop() override;
    /// A pop beside the part hits the host, unless the host is moving.
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void Clear() override;
};

}  // namespace Quorvane::Match3
