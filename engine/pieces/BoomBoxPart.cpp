#include "engine/pieces/BoomBoxPart.h"

#include <memory>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"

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
    AbstractToken* host = Host();
    M3Core* core = Core();
    if (!host || host->IsMoving() || !core || !core->popTokensHandler) return;
    auto request = std::make_shared<Control::PopContext>();
    request->Color = host->Color();
    request->tokens.Add(host);
    if (Board* b = board()) b->Lock(request->tokens, "BoomBoxPart pop");
    core->popTokensHandler->PopTokens(request);
}

void BoomBoxPart::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (AbstractToken* host = Host(); host && !host->IsMoving()) victims.Add(host);
}

}  // namespace Quorvane::Match3
