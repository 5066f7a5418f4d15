#include "engine/pieces/BoomBoxPart.h"

#include <memory>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/PieceUtils.h"

namespace Quorvane::Match3 {

AbstractToken* BoomBoxPart::Host() {
    AbstractToken* host = _host.Get();
    Board* b = board();
    return host && b && b->ContainsTokenV2(host) ? host : nullptr;
}

void BoomBoxPart::Clear() {
    AbstractToken::Clear();
    _host.Reset();
}

void BoomBoxPart::OnPop() {
    // The host's own request has the host's colour, none, so a colour box keeps its colours.
    if (AbstractToken* host = Host(); host && !host->IsMoving()) PieceUtils::PopSelf(*host);
}

void BoomBoxPart::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (AbstractToken* host = Host(); host && !host->IsMoving()) victims.Add(host);
}

}  // namespace Quorvane::Match3
