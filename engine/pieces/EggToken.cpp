/*
 * Keeps the core's egg counter in step with the model and serves the editor's egg tools. While an
 * egg is enabled, its added and removed events move the counter by one; the goal's range is
 * counted afresh from the board instead. The editor's side is reached through hooks, and nothing
 * happens where they are not installed.
 */
#include "engine/pieces/EggToken.h"

#include <limits>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

namespace {
// Matches the exact type name, so a derived piece with a name of its own is not counted. Without a
// core or a board the result is 0.
int CountOnBoard(std::string_view kind) {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    int n = 0;
    if (b)
        for (const auto& [point, token] : b->Tokens())
            if (token && token->TypeName() == kind) ++n;
    return n;
}
}  // namespace

void EggToken::OnEnable() {
    AbstractToken::OnEnable();
    // These handlers capture the egg itself, so OnDisable() has to release them.
    _addedToken = OnAddedToModelEvent.Subscribe([this] { OnAdded(); });
    _removedToken = OnRemovedFromModelEvent.Subscribe([this] { OnRemoved(); });
    // This event belongs to the class, not to one egg, so its handler captures nothing.
    _toolbarToken = ToolbarEvent.Subscribe([] { UpdateConnectedToolbar(); });
}

void EggToken::OnDisable() {
    OnAddedToModelEvent.Unsubscribe(_addedToken);
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    ToolbarEvent.Unsubscribe(_toolbarToken);
    AbstractToken::OnDisable();
}

void EggToken::OnAdded() {
    if (M3Core* core = Core()) core->SetEggCounter(core->EggCounter() + 1);
}

void EggToken::OnRemoved() {
    if (M3Core* core = Core()) core->SetEggCounter(core->EggCounter() - 1);
}

std::array<int, 2> EggToken::GetClampRange() const {
    // With two eggs on the board the range is 2 to the largest int.
    return {CountOnBoard(StaticType().name), std::numeric_limits<int>::max()};
}

void EggToken::UpdateConnectedToolbar() {
    if (ConnectToolbar) ConnectToolbar(StaticType().name, "EggExit");
}

std::vector<EggToken::EditorTool> EggToken::EditorTools() {
    return {{"Яйцо +1", [] { ChangeEggs(1); }}, {"Яйцо -1", [] { ChangeEggs(-1); }}, {"Добавить яйце-выходы", [] {
                                                                                          AddEggButtons();
                                                                                      }}};
}

void EggToken::OnSelectedInToolbar() {
    if (AddMechanicTools) AddMechanicTools(EditorTools());
}

void EggToken::ChangeEggs(int value) {
    M3Core* core = M3Core::Instance();
    if (IM3UIController* ui = core ? core->UIController() : nullptr) ui->ChangeEggs(value);
}

void EggToken::AddEggButtons() {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    if (!b) return;
    for (int x = 0; x < b->Width(); ++x) {
        // Rows are tried from y = 0 and the search stops at the first visible cell: if y = 0 is
        // hidden and y = 1 is visible, the exit goes to y = 1. A column with no visible cell gets
        // none.
        for (int y = 0; y < b->Height(); ++y) {
            CellController* cell = b->GetCell({x, y});
            if (!cell || !cell->IsVisible()) continue;
            cell->SetLevel("EggExit", 1);
            break;
        }
    }
    M3Core::MarkEditorDirty();
}

}  // namespace Quorvane::Match3
