/*
 * Clears, registers and toggles overlay marks through the core; without a core or board, clearing
 * and registering do nothing.
 */
#include "engine/mechanics/OverlaySetting.h"

#include "engine/core/AbstractMechanic.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

void OverlayJsonMechanic::OnRemove() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (const auto& [point, token] : board->Tokens())
        if (token) token->SetLevel(_key, 0);
}

void OverlayJsonMechanic::Register(const std::string& key, std::shared_ptr<JsonMechanic> setting) {
    if (M3Core* core = M3Core::Instance()) core->AddJsonMechanic(key, std::move(setting));
}

void OverlayJsonMechanic::ToggleMark(AbstractIntMechanic& mark, void (*tryInit)()) {
    // Flips 0 to 1 and 1 to 0; a mark at 2 becomes (2 + 1) % 2 = 1 and so stays on.
    mark.SetIntValue((mark.IntValue() + 1) % 2);
    if (mark.IntValue() > 0 && tryInit) tryInit();
    M3Core::MarkEditorDirty();
}

}  // namespace Quorvane::Match3
