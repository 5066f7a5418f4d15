// The token monitor reads its flag from the board every frame.
#include "engine/core/EditorDiagnostics.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

AbstractToken* TokenDebugMonitor::Token() {
    if (!_lookedUp) {
        token = Object().GetComponent<AbstractToken>();
        _lookedUp = true;
    }
    return token.Get();
}

void TokenDebugMonitor::Update() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    isInModel = board && board->ContainsTokenV2(Token());
}

}  // namespace Quorvane::Match3
