/*
 * Logs tokens that are popped while not moving, and resets the position of one that is being
 * removed. Each hook ignores a null token. The engine gets a factory instead of an instance, so
 * every call of it makes a fresh helper.
 */
#include "tools/editor/EditorDiagnostics.h"

#include <memory>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

void DebugHelper::OnNotMovingTokenPop(AbstractToken* token) {
    if (!token) return;
    // This one kind is logged as a warning; other kinds are errors.
    if (token->TypeName() == "BoomBoxPart")
        Platform::Log::Warning("tokenPart is removed already" + std::to_string(token->id));
    else
        Platform::Log::Error("wtf, not moving tokenId: " + std::to_string(token->id));
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    // Alive means the board still holds this very object at the token's own point; another token
    // there gives False.
    const bool alive = board && board->GetToken(token->Point) == token;
    Platform::Log::Info(std::string("Is alive: ") + (alive ? "True" : "False"));
    M3Core::printToken("POP", token);
}

void DebugHelper::OnNotMovingTokenPopInitCheck(AbstractToken* token) {
    if (!token) return;
    Platform::Log::Info("WTF? Popping not moving stuff " + std::string(token->TypeName()));
}

void DebugHelper::OnNotMovingTokenRemoveByPop(AbstractToken* token) {
    if (!token) return;
    Platform::Log::Error("wtf? rm not moving " + std::to_string(token->id));
    Platform::Log::Error("DebugHelper: " + token->Point.ToString());
    token->ResetTokenPosition();
}

void RegisterEditorDiagnostics() {
    RegisterEditorDebugHelper([] { return std::make_shared<DebugHelper>(); });
}

}  // namespace Quorvane::Match3
