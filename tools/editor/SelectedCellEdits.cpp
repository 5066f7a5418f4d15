// The editor selection's hot-key edits of what already stands on the selected cell, and its two board-wide clears.
#include <algorithm>
#include <memory>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/MECH.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/TopCoverCellIntMechanic.h"
#include "engine/mechanics/TreasureController.h"
#include "engine/pieces/GlassBlockToken2.h"
#include "engine/pieces/SnowToken.h"
#include "tools/editor/BoardCommands.h"
#include "tools/editor/EditorSelectionHandler.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
using Platform::GridPoint;

namespace {

constexpr std::string_view kTileCell = "TileCell";
constexpr std::string_view kSnowToken = "SnowToken";

void RebuildWallsAndBorders() {
    M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    if (auto* node = M3::CellMechanicNode::Instance()) node->UpdateCellsBorders();
}

M3::TopCoverCellIntMechanic* TopCoverOf(M3::CellController* cell) {
    return cell ? cell->TryGetMechanicByType<M3::TopCoverCellIntMechanic>() : nullptr;
}

// The Shift step: to the token, unless it is a plain token or a closed pad with nothing on it, which have no layer of
// their own; then to the cell.
void ShiftOn(M3::CellController& cell, bool plus) {
    M3::Board* board = cell.board();
    M3::AbstractToken* token = board ? board->GetToken(cell.Point) : nullptr;
    // A SimpleToken with a MechanicsCount of 0 hands the step to the cell, while the same token
    // with 1 takes it itself. Other kinds take it even at 0.
    const bool toToken = token && ((!M3::Is<M3::SimpleToken>(token) && !M3::Is<M3::GlassBlockToken2>(token)) ||
                                   token->MechanicsCount() > 0);
    if (toToken)
        plus ? token->OnShiftPlus() : token->OnShiftMinus();
    else
        plus ? cell.OnShiftPlus() : cell.OnShiftMinus();
    M3Core::MarkEditorDirty();
}

// Both flags are still off when this returns; nothing here turns them on again. Cells, goals and
// the mechanic list are left to the caller.
void RemoveEveryToken(M3Core& core) {
    core.StopAllHints();
    // A board being cleared must not score or match what is left on it.
    core.allowChecks = false;
    core.allowMatch3 = false;
    if (M3::Board* board = core.Board())
        for (const GridPoint& point : board->tokens.keys()) board->RemoveByPoint(point);
    M3Core::MarkEditorDirty();
}

}  // namespace

// Wraps an edit in a CellEditCommand, and creates none when no cell is selected. The point and the
// edit are held by value, since the selection may move and the caller's function object may be
// gone before the command runs. The handler is held by pointer, so it must outlive the command.
void EditorSelectionHandler::EditSelected(const std::function<void(CellController&)>& edit) {
    if (!CurrentCell) return;
    const GridPoint point = _currentPoint;
    CommandManager.ExecuteCmd(std::make_shared<CellEditCommand>(point, [this, point, edit] {
        M3::Board* board = Board();
        // The cell is looked up on each run instead of keeping a pointer that could dangle;
        // without a board or a cell there the command does nothing.
        if (CellController* cell = board ? board->GetCell(point) : nullptr) edit(*cell);
    }));
}

// ---- levels --------------------------------------------------------------------------------------------------

void EditorSelectionHandler::ChangeLevel(int value) {
    // One owner takes the change: the token's level mechanic, failing that the cell's, failing
    // that the Shift step. A token without such a mechanic does not block its cell.
    EditSelected([this, value](CellController& cell) {
        if (AbstractToken* token = GetTokenByPoint(cell.Point))
            if (M3::ICanChangeLevelMechanic* level = token->TryGetCanChangeLevelMechanic()) {
                M3::AbstractIntMechanic::ChangeLevel(level, value, token);
                return;
            }
        if (M3::ICanChangeLevelMechanic* level = cell.TryGetCanChangeLevelMechanic()) {
            M3::AbstractIntMechanic::ChangeLevel(level, value, &cell);
            return;
        }
        // ShiftOn knows a direction and no amount: 1 and 3 both give one plus step, 0 and -2 one
        // minus step.
        ShiftOn(cell, value >= 1);
    });
}

void EditorSelectionHandler::ShiftSelected(bool plus) {
    EditSelected([plus](CellController& cell) { ShiftOn(cell, plus); });
}

void EditorSelectionHandler::ShiftPlus() {
    ShiftSelected(true);
}

void EditorSelectionHandler::ShiftMinus() {
    ShiftSelected(false);
}

void EditorSelectionHandler::Plus() {
    EditSelected([](CellController& cell) {
        if (M3::IMechanic* tiles = cell.GetMechanic(std::string(kTileCell))) tiles->Toggle();
    });
}

void EditorSelectionHandler::Minus() {
    EditSelected([](CellController& cell) {
        const int tiles = cell.GetLevel(kTileCell);
        // Steps down and wraps round: 2 gives 1, 1 gives 0, 0 gives 2. The clamp brings a level
        // above the range back into it, so 5 gives 2.
        cell.SetLevel(kTileCell, tiles == 0 ? 2 : std::clamp(tiles - 1, 0, 2));
        M3Core::UpdateTarget(M3::PuzzleTargetType::Tiles, true, true, false);
        M3Core::MarkEditorDirty();
    });
}

// ---- colours and page keys -----------------------------------------------------------------------------------

void EditorSelectionHandler::PageKey(bool up) {
    if (!CurrentCell) return;
    // A token takes the key whole: even when its colour cannot move further, the cell is not asked
    // instead.
    if (GetSelectedToken()) {
        ToggleTokenColor(up ? 1 : -1);
        return;
    }
    EditSelected([up](CellController& cell) {
        up ? cell.OnPageUp() : cell.OnPageDown();
        M3Core::MarkEditorDirty();
    });
}

void EditorSelectionHandler::PageUp() {
    PageKey(true);
}

void EditorSelectionHandler::PageDown() {
    PageKey(false);
}

// Tries three receivers in turn: a token that handles the page keys itself, a top cover with a
// value above 0, then the token's own colour. The first that applies ends the call. A cell without
// a token gets nothing here, even if it has a cover.
void EditorSelectionHandler::ToggleTokenColor(int shift) {
    AbstractToken* token = GetSelectedToken();
    if (!token) return;
    if (M3::Is<M3::IHandlePageUpAndDown>(token)) {
        EditSelected([this, shift](CellController& cell) {
            if (auto* keys = M3::As<M3::IHandlePageUpAndDown>(GetTokenByPoint(cell.Point)))
                shift > 0 ? keys->OnPageUp() : keys->OnPageDown();
            M3Core::MarkEditorDirty();
        });
        return;
    }
    if (M3::TopCoverCellIntMechanic* cover = TopCoverOf(CurrentCell.Get()); cover && cover->IntValue() > 0) {
        EditSelected([shift](CellController& cell) {
            if (M3::TopCoverCellIntMechanic* top = TopCoverOf(&cell)) shift > 0 ? top->ColorUp() : top->ColorDown();
        });
        return;
    }
    const int index = token->GetIndexOfColor();
    M3Core* core = Core();
    // With 5 colours an index of 3 can still go up and 4 cannot. Without a core the count is 0, so
    // an index of -1 or more stops the upward step.
    const int colours = core ? core->colors : 0;
    // A token at the level's last colour goes no further up; one at the first, or without a listed colour, no
    // further down.
    if (shift > 0 && index >= colours - 1) return;
    if (shift < 0 && index <= 0) return;
    CommandManager.ExecuteCmd(std::make_shared<ChangeTokenColorCommand>(_currentPoint, shift));
}

void EditorSelectionHandler::ToggleTokenColorUp() {
    ToggleTokenColor(1);
}

void EditorSelectionHandler::ToggleTokenColorDown() {
    ToggleTokenColor(-1);
}

// ---- rotation and top covers ---------------------------------------------------------------------------------

void EditorSelectionHandler::Rotate() {
    EditSelected([this](CellController& cell) {
        // A rotatable token turns in place of its cell. Walls and borders are rebuilt in the other
        // branch alone, where the cell itself turns.
        if (auto* turning = M3::As<M3::IRotatable>(GetTokenByPoint(cell.Point))) {
            turning->Rotate();
        } else {
            cell.Rotate();
            RebuildWallsAndBorders();
        }
        M3Core::MarkEditorDirty();
    });
}

void EditorSelectionHandler::ChangeSizeOfTopCover(int height, int width) {
    // Without a cover nothing changes and the level stays clean.
    if (!TopCoverOf(CurrentCell.Get())) return;
    EditSelected([height, width](CellController& cell) {
        M3::TopCoverCellIntMechanic* cover = TopCoverOf(&cell);
        if (!cover) return;
        // Zero leaves that dimension alone; the arrow keys pass 1 or -1 for one and 0 for the
        // other.
        if (height != 0) cover->ChangeHeight(height);
        if (width != 0) cover->ChangeWidth(width);
        M3Core::MarkEditorDirty();
    });
}

void EditorSelectionHandler::CtrlUpArrow() {
    ChangeSizeOfTopCover(1, 0);
}

void EditorSelectionHandler::CtrlDownArrow() {
    ChangeSizeOfTopCover(-1, 0);
}

void EditorSelectionHandler::CtrlRightArrow() {
    ChangeSizeOfTopCover(0, 1);
}

void EditorSelectionHandler::CtrlLeftArrow() {
    ChangeSizeOfTopCover(0, -1);
}

void EditorSelectionHandler::CtrlMinus() {
    if (!TopCoverOf(CurrentCell.Get())) return;
    EditSelected([](CellController& cell) {
        if (M3::TopCoverCellIntMechanic* cover = TopCoverOf(&cell)) cover->OnCtrlMinus();
        M3Core::MarkEditorDirty();
    });
}

// ---- snow ----------------------------------------------------------------------------------------------------

void EditorSelectionHandler::ToggleTokenSnow() {
    // An empty cell gets a snow token first, and the toggle below then applies to that new token
    // too. If none could be added, the edit ends before the level is marked dirty.
    EditSelected([this](CellController& cell) {
        AbstractToken* token = GetTokenByPoint(cell.Point);
        if (!token)
            if (M3::Board* board = Board()) token = board->AddByPoint(cell.Point, kSnowToken);
        if (!token) return;
        if (M3::IMechanic* snow = token->GetMechanic(std::string(M3::MECH::Snow))) snow->Toggle();
        M3Core::MarkEditorDirty();
    });
}

// Flips the flag on a snow token already there; otherwise replaces what stands on the cell with a
// new snow token that carries it. Each path is a single command, so removal, insertion and flag go
// together.
void EditorSelectionHandler::ToggleBlackie() {
    CellController* selected = CurrentCell.Get();
    if (!selected) return;
    if (M3::Is<M3::SnowToken>(GetSelectedToken())) {
        EditSelected([this](CellController& cell) {
            if (auto* snow = M3::As<M3::SnowToken>(GetTokenByPoint(cell.Point))) {
                snow->SetHasBlackie(!snow->HasBlackie());
                snow->UpdateSnowView();
            }
            M3Core::UpdateTarget(M3::PuzzleTargetType::Blackies, true, true, false);
            M3Core::MarkEditorDirty();
        });
        return;
    }
    // A snow token is painted first, as the palette would, and it becomes the buffer's token record.
    JsonToken record;
    record.name = std::string(kSnowToken);
    // Set before the checks below, so the buffer changes even when the cell refuses the token.
    LastJsonToken = record;
    if (!selected->IsVisible() || !record.CanBeInsertedHere(*selected)) return;
    EditSelected([this](CellController& cell) {
        RemoveTokenByPoint(cell.Point);
        M3::Board* board = Board();
        auto* snow = board ? M3::As<M3::SnowToken>(board->AddByPoint(cell.Point, kSnowToken)) : nullptr;
        if (!snow) return;
        // Runs before the flag and the level are set, so the values below have the last word; the
        // view is updated once both are in place.
        snow->RunOnEditorInsert();
        snow->SetHasBlackie(true);
        snow->SetLevel(M3::MECH::Snow, 1);
        snow->UpdateSnowView();
        M3Core::UpdateTarget(M3::PuzzleTargetType::Blackies, true, true, false);
        M3Core::MarkEditorDirty();
    });
}

// ---- board-wide ----------------------------------------------------------------------------------------------

void EditorSelectionHandler::AddRainbowBonus() {
    CommandManager.ExecuteCmd(std::make_shared<BoardEditCommand>([this] {
        if (M3Core* core = Core()) core->AddRainbowToken();
    }));
}

void EditorSelectionHandler::TestTreasure() {
    M3::TreasureController::Instance().RevealTreasure(std::nullopt);
}

void EditorSelectionHandler::RemoveTokens() {
    CommandManager.ExecuteCmd(std::make_shared<BoardEditCommand>([this] {
        if (M3Core* core = Core()) RemoveEveryToken(*core);
    }));
}

// Strips the level in order: tokens, cells, the hidden list, the mechanic list and the goals, with
// the walls last. RemoveTokens stops after the first of these.
void EditorSelectionHandler::RemoveAll() {
    CommandManager.ExecuteCmd(std::make_shared<BoardEditCommand>([this] {
        M3Core* core = Core();
        M3::Board* board = Board();
        if (!core || !board) return;
        RemoveEveryToken(*core);
        for (const auto& [point, cell] : board->Cells())
            if (cell) cell->Clear(false);
        // Every cell is shown again, so none is left in the hidden list.
        board->HiddenCells.Clear();
        // Emptied before the notification, so listeners find the cleared list; the goals and their
        // view follow the same order.
        core->Mechanics.clear();
        M3Core::OnMechanicListChanged();
        core->targets.clear();
        core->UpdateTargetsView();
        // Must come after the cells are cleared, or the masks would be worked out from walls about
        // to go.
        RebuildWallsAndBorders();
        M3Core::MarkEditorDirty();
    }));
}

}  // namespace Mirelock::Tools
