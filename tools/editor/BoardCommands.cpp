#include "tools/editor/BoardCommands.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MECH.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"
#include "engine/mechanics/RubberDuckMechanicNode.h"
#include "engine/pieces/GlassBlockToken.h"
#include "tools/editor/EditorSelectionHandler.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
using Platform::GridPoint;

namespace {

constexpr std::string_view kEmptyToken = "EmptyToken";

M3::Board* BoardOfEditor() {
    EditorSelectionHandler* handler = EditorCommand::SelectionHandler();
    return handler ? handler->Board() : nullptr;
}

M3::AbstractToken* TokenAt(GridPoint point) {
    M3::Board* board = BoardOfEditor();
    return board ? board->GetToken(point) : nullptr;
}

void UpdateCellsBorders() {
    if (auto* node = M3::CellMechanicNode::Instance()) node->UpdateCellsBorders();
}

// The place of the point's token in the board's token order (the order a saved level lists them in), -1 without one.
int TokenIndexOf(GridPoint point) {
    M3::Board* board = BoardOfEditor();
    if (!board) return -1;
    int index = 0;
    for (const auto& [p, token] : board->tokens) {
        if (p == point) return index;
        ++index;
    }
    return -1;
}

// A token put back by an undo goes back to its old place in the token order, so the board saves as it did.
void MoveTokenToIndex(GridPoint point, int index) {
    M3::Board* board = BoardOfEditor();
    if (!board || index < 0 || !board->tokens.contains(point)) return;
    M3::Board::TokenMap reordered;
    M3::AbstractToken* moved = board->tokens.at(point);
    int i = 0;
    for (const auto& [p, token] : board->tokens) {
        if (p == point) continue;
        if (i == index) reordered.insert_or_assign(point, moved);
        reordered.insert_or_assign(p, token);
        ++i;
    }
    if (!reordered.contains(point)) reordered.insert_or_assign(point, moved);
    board->tokens = std::move(reordered);
}

// The holder's mechanics reordered so that those `order` names come in that order, each group keeping the places
// the group had; the others stay where they are.
void OrderMechanics(M3::AbstractMechanicsHolder& holder, const std::vector<std::string>& order) {
    std::vector<std::string> keys = holder._mechanics.keys();
    std::vector<std::size_t> places;
    std::vector<std::string> members;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (std::find(order.begin(), order.end(), keys[i]) != order.end()) {
            places.push_back(i);
            members.push_back(keys[i]);
        }
    std::stable_sort(members.begin(), members.end(), [&](const std::string& a, const std::string& b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    });
    for (std::size_t i = 0; i < places.size(); ++i) keys[places[i]] = members[i];
    Platform::OrderedMap<std::string, M3::AbstractMechanicsHolder::MechanicPtr> reordered;
    for (const std::string& key : keys) reordered.insert_or_assign(key, *holder._mechanics.get(key));
    holder._mechanics = std::move(reordered);
}

// A token of the recorded kind, colour (forced) and arguments at the point, where it stood in the token order.
M3::AbstractToken* PutBack(GridPoint point, const M3::JsonToken& record, int index) {
    M3::Board* board = BoardOfEditor();
    if (!board) return nullptr;
    M3::AbstractToken* token = board->AddByPointForceColor(point, record.KindName(), &record);
    MoveTokenToIndex(point, index);
    if (!token || !record.args) return token;
    // Loading attaches no overlay of level 0, though one left at 0 by an edit is part of the record: attach it again.
    for (const auto& [key, level] : record.args->ints)
        if (auto mechanic = M3::JsonArgs::MechanicKeyOfLevelKey(key);
            mechanic && level == 0 && !token->ContainsMechanic(*mechanic)) {
            try {
                token->SetLevel(*mechanic, 0);
            } catch (const std::out_of_range&) {
                // Not an overlay of this kind: a plain argument that happens to end in "Level".
            }
        }
    // Overlays come back in the record's order, which edits may have made differ from the loading order.
    if (token->ToJson() == record) return token;
    std::vector<std::string> levels;
    for (const std::string& key : record.args->ints.keys())
        if (auto mechanic = M3::JsonArgs::MechanicKeyOfLevelKey(key)) levels.push_back(*mechanic);
    OrderMechanics(*token, levels);
    if (!(token->ToJson() == record)) OrderMechanics(*token, record.args->mechArgs.keys());
    return token;
}

// The cell as the record was: its mechanics cleared and the record's loaded again in the record's order (loading
// alone would keep what the record lacks). The token on it stays.
void RestoreCell(M3::CellController& cell, const std::optional<M3::NewJsonCell>& record) {
    M3::AbstractToken* token = cell.Token;
    M3::Board* board = cell.board();
    const bool empty = !board || !board->GetToken(cell.Point);
    cell.Clear(true);
    cell.Token = token;
    if (record) cell.LoadArgs(&record->args);
    // Loading may put a piece of the cell's own on an empty cell (water's closed lily pad); the cell is restored as
    // it stood, empty.
    if (empty && board && board->GetToken(cell.Point)) board->RemoveByPoint(cell.Point);
}

bool CarriesCrate(const M3::JsonToken& record) {
    if (!record.args) return false;
    return record.args->mechArgs.contains(std::string(M3::MECH::Crate)) ||
           record.args->ints.contains(M3::JsonArgs::LevelKeyOf(M3::MECH::Crate));
}

}  // namespace

EditorSelectionHandler* EditorCommand::SelectionHandler() {
    return EditorSelectionHandler::Instance();
}

// The live goals as they stand (the same objects, with their records), the level's own goal records and its
// puzzle-wide mechanic settings (a painted piece may add its kind's).
struct EditorCommand::GoalsSnapshot {
    std::vector<std::pair<std::shared_ptr<M3::PuzzleTargetInst>, M3::PuzzleTarget>> goals;
    std::vector<M3::PuzzleTarget> puzzleGoals;
    M3::JsonMechanicMap mechanics;

    static std::shared_ptr<GoalsSnapshot> Take() {
        M3Core* core = M3Core::Instance();
        if (!core) return nullptr;
        auto snapshot = std::make_shared<GoalsSnapshot>();
        for (const auto& goal : core->targets)
            if (goal) snapshot->goals.emplace_back(goal, goal->ToPuzzleTarget());
        if (core->Puzzle()) snapshot->puzzleGoals = core->Puzzle()->targets;
        snapshot->mechanics = core->Mechanics;
        return snapshot;
    }

    void Restore() const {
        M3Core* core = M3Core::Instance();
        if (!core) return;
        core->targets.clear();
        for (const auto& [goal, record] : goals) {
            goal->LoadArgs(record);
            core->targets.push_back(goal);
        }
        if (core->Puzzle()) core->Puzzle()->targets = puzzleGoals;
        core->UpdateTargetsView();
        if (!(core->Mechanics.keys() == mechanics.keys())) {
            core->Mechanics = mechanics;
            M3Core::OnMechanicListChanged();
        }
    }
};

namespace {

// Every cell of the board as it stands.
std::vector<std::pair<GridPoint, CellState>> TakeEveryCell() {
    std::vector<std::pair<GridPoint, CellState>> states;
    M3::Board* board = BoardOfEditor();
    if (!board) return states;
    for (const auto& [point, cell] : board->Cells())
        if (cell) states.emplace_back(point, CellState::Take(point));
    return states;
}

}  // namespace

void EditorCommand::Execute() {
    _goals = GoalsSnapshot::Take();
    const bool first = !_executed;
    std::vector<std::pair<GridPoint, CellState>> found;
    if (first && !KeepsWholeBoard()) found = TakeEveryCell();
    if (_after.empty()) {
        DoExecute();
        for (const GridPoint& point : ReplayedCells()) _after.emplace_back(point, CellState::Take(point));
    } else {
        for (const auto& [point, state] : _after) state.Apply(point);
    }
    // The walled pairs answer every wall question until rebuilt: a later command (or its redo) must see this one's.
    // Rebuilding them keeps one wall per pair, which may take a neighbour's away: that is part of this edit.
    M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    if (first) {
        _executed = true;
        _found = std::move(found);
        const std::vector<GridPoint> kept = KeptCells();
        for (const auto& [point, before] : _found) {
            if (std::find(kept.begin(), kept.end(), point) != kept.end()) continue;
            CellState after = CellState::Take(point);
            if (after.cell == before.cell && after.token == before.token) continue;
            _sideAfter.emplace_back(point, std::move(after));
        }
    } else {
        for (const auto& [point, state] : _sideAfter) state.Apply(point);
        M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    }
    if (_goalsAfter)
        _goalsAfter->Restore();
    else
        _goalsAfter = GoalsSnapshot::Take();
}

void EditorCommand::Undo() {
    DoUndo();
    // Every other change goes back from the cells as the edit found them. A cell put back may stir its neighbour
    // (water refreshing the stream beside it), so this goes on until every cell is as found.
    for (int pass = 0; pass < 3; ++pass) {
        bool stirred = false;
        for (const auto& [point, before] : _found) {
            const CellState now = CellState::Take(point);
            if (now.cell == before.cell && now.token == before.token && now.tokenIndex == before.tokenIndex) continue;
            before.Apply(point);
            stirred = true;
        }
        if (!stirred) break;
    }
    M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    if (_goals) _goals->Restore();
}

void UpdateTokenGoal(M3::AbstractToken* token) {
    if (!token) return;
    if (auto* own = M3::As<M3::ICanUpdateTarget>(token))
        own->UpdateTarget();
    else if (M3::ICanUpdateTarget* mechanic = token->TryGetTargetUpdater())
        mechanic->UpdateTarget();
}

// ---- cells ---------------------------------------------------------------------------------------------------

ToggleCellCommand::ToggleCellCommand(M3::CellController* cell, GridPoint point)
    : _currentCell(cell), _currentPoint(point) {}

void ToggleCellCommand::DoExecute() {
    M3::CellController* cell = _currentCell.Get();
    _prevJson = cell ? cell->ToJson() : std::nullopt;
    if (EditorSelectionHandler* handler = SelectionHandler()) handler->ToggleCell(cell, _currentPoint);
}

void ToggleCellCommand::DoUndo() {
    EditorSelectionHandler* handler = SelectionHandler();
    M3::CellController* cell = _currentCell.Get();
    if (!handler || !cell) return;
    handler->ToggleCell(cell, _currentPoint);
    // A hidden cell may carry mechanics (a hollow cell, a mark put on by a key); hiding again would drop them.
    RestoreCell(*cell, _prevJson);
    if (M3::Board* board = BoardOfEditor(); board && cell->IsVisible()) board->HiddenCells.Remove(_currentPoint);
    cell->UpdateTargetOnToggle();
    UpdateCellsBorders();
}

RemoveCellCommand::RemoveCellCommand(M3::CellController* cell, GridPoint point)
    : _currentCell(cell), _currentPoint(point) {}

void RemoveCellCommand::DoExecute() {
    EditorSelectionHandler* handler = SelectionHandler();
    M3::CellController* cell = _currentCell.Get();
    if (!handler || !cell) return;
    // The one mechanic the cell may carry is kept, so an undo restores the cell as it was.
    _prevJson = cell->ToJson();
    handler->RemoveCell(cell, _currentPoint);
    M3Core::MarkEditorDirty();
    UpdateCellsBorders();
    M3Core::OnCellAmountChangedEvent();
}

void RemoveCellCommand::DoUndo() {
    EditorSelectionHandler* handler = SelectionHandler();
    M3::CellController* cell = _currentCell.Get();
    if (!handler || !cell) return;
    handler->ToggleCell(cell, _currentPoint);
    // The record says the cell was shown; it keeps the one mechanic the removal cleared.
    if (_prevJson) {
        RestoreCell(*cell, _prevJson);
        cell->UpdateTargetOnToggle();
    }
    M3Core::MarkEditorDirty();
    UpdateCellsBorders();
    M3Core::OnCellAmountChangedEvent();
}

RemoveCellMechanicsCommand::RemoveCellMechanicsCommand(M3::CellController* cell, GridPoint point)
    : _currentCell(cell), _currentPoint(point) {}

void RemoveCellMechanicsCommand::DoExecute() {
    M3::CellController* cell = _currentCell.Get();
    if (!cell) return;
    _prevJson = cell->ToJson();
    cell->Clear(true);
    cell->UpdateTargetOnClearMechanics();
    M3Core::MarkEditorDirty();
}

void RemoveCellMechanicsCommand::DoUndo() {
    M3::CellController* cell = _currentCell.Get();
    if (!cell) return;
    RestoreCell(*cell, _prevJson);
    cell->UpdateTargetOnToggle();
    M3Core::MarkEditorDirty();
}

InsertCellCommand::InsertCellCommand(GridPoint point, M3::NewJsonCell cellJson)
    : _currentPoint(point), _cellJson(std::move(cellJson)) {}

void InsertCellCommand::DoExecute() {
    M3::Board* board = BoardOfEditor();
    M3::CellController* cell = board ? board->GetCell(_currentPoint) : nullptr;
    if (!cell) return;
    _prevCellJson = cell->ToJson();
    cell->LoadArgs(&_cellJson.args);
    cell->UpdateTargetOnToggle();
    cell->RunOnEditorInsert();
    M3Core::MarkEditorDirty();
    UpdateCellsBorders();
}

void InsertCellCommand::DoUndo() {
    M3::Board* board = BoardOfEditor();
    M3::CellController* cell = board ? board->GetCell(_currentPoint) : nullptr;
    if (!cell) return;
    RestoreCell(*cell, _prevCellJson);
    cell->UpdateTargetOnToggle();
    M3Core::MarkEditorDirty();
    UpdateCellsBorders();
}

// ---- tokens --------------------------------------------------------------------------------------------------

RemoveTokenCommand::RemoveTokenCommand(GridPoint point) : _currentPoint(point) {}

void RemoveTokenCommand::DoExecute() {
    EditorSelectionHandler* handler = SelectionHandler();
    M3::AbstractToken* token = TokenAt(_currentPoint);
    if (!handler || !token) return;
    _prevTokenJson = token->ToJson();
    _prevTokenIndex = TokenIndexOf(_currentPoint);
    handler->RemoveTokenByPoint(_currentPoint);
    // The token is back in the pool, not gone: it still knows which goal it fed, and the board no longer has it.
    UpdateTokenGoal(token);
}

void RemoveTokenCommand::DoUndo() {
    M3::Board* board = BoardOfEditor();
    if (!board || !_prevTokenJson) return;
    board->RemoveByPoint(_currentPoint);
    M3::AbstractToken* token = PutBack(_currentPoint, *_prevTokenJson, _prevTokenIndex);
    UpdateTokenGoal(token);
    M3Core::MarkEditorDirty();
}

InsertTokenCommand::InsertTokenCommand(M3::JsonToken lastJsonToken, GridPoint point)
    : _lastJsonToken(std::move(lastJsonToken)), _currentPoint(point) {}

void InsertTokenCommand::DoExecute() {
    EditorSelectionHandler* handler = SelectionHandler();
    M3::Board* board = BoardOfEditor();
    if (!handler || !board) return;
    if (M3::AbstractToken* previous = board->GetToken(_currentPoint)) {
        _prevTokenJson = previous->ToJson();
        _prevTokenIndex = TokenIndexOf(_currentPoint);
    }
    isNewToken = _lastJsonToken.KindName() != kEmptyToken;
    if (isNewToken) handler->RemoveTokenByPoint(_currentPoint);
    // The colour of a painted record is the kind's own or the record's, never one left in its arguments.
    if (_lastJsonToken.args) _lastJsonToken.args->ints.erase("color");
    const M3::JsonArgs* args = _lastJsonToken.args ? &*_lastJsonToken.args : nullptr;
    M3::AbstractToken* token = nullptr;
    if (isNewToken) {
        const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(_lastJsonToken.KindName());
        token = board->AddByPoint(_currentPoint, templ, std::nullopt, args, false, false);
        if (token && _madeColor) token->SetColor(*_madeColor);
        if (token && token->GetLevel(M3::MECH::Dirt) > 0)
            if (auto colour = _lastJsonToken.GetColorObj()) token->SetColor(*colour);
        if (token && !_madeColor) _madeColor = token->Color();
    } else {
        token = board->GetToken(_currentPoint);
        if (!token && CarriesCrate(_lastJsonToken)) token = board->AddByPoint(_currentPoint, kEmptyToken);
        if (!token) return;
        token->ModifiedByInsertTokenCommand();
        token->LoadArgs(args);
    }
    if (!token) return;
    token->RunOnEditorInsert();
    token->OnVisualPositionChangedEvent(true, true);
    UpdateTokenGoal(token);
    M3Core::MarkEditorDirty();
}

void InsertTokenCommand::DoUndo() {
    M3::Board* board = BoardOfEditor();
    if (!board) return;
    M3::AbstractToken* token = nullptr;
    if (isNewToken) {
        board->RemoveByPoint(_currentPoint);
        if (_prevTokenJson) token = PutBack(_currentPoint, *_prevTokenJson, _prevTokenIndex);
    } else {
        token = board->GetToken(_currentPoint);
        if (token && !_prevTokenJson) {
            // The empty token made to carry the crate goes with it.
            board->RemoveByPoint(_currentPoint);
            token = nullptr;
        } else if (token) {
            token->Clear();
            token->LoadArgs(_prevTokenJson->args ? &*_prevTokenJson->args : nullptr);
        }
    }
    if (auto* own = M3::As<M3::ICanUpdateTarget>(token)) own->UpdateTarget();
    M3Core::MarkEditorDirty();
}

// ---- lily pads -----------------------------------------------------------------------------------------------

void RemoveBobberCommand::DoExecute() {
    auto* pad = M3::As<M3::GlassBlockToken>(TokenAt(_currentPoint));
    if (!pad) return;
    _prevPad = pad->ToJson();
    pad->RemoveBobber();
}

void RemoveBobberCommand::DoUndo() {
    auto* pad = M3::As<M3::GlassBlockToken>(TokenAt(_currentPoint));
    if (!pad) return;
    pad->AddBobber();
    if (_prevPad && _prevPad->args) pad->LoadArgs(&*_prevPad->args);
}

void ChangeDuckPrizeCommand::DoExecute() {
    M3::AbstractToken* token = TokenAt(_currentPoint);
    auto* duck = token ? M3::As<M3::RubberDuckIntMechanic>(token->TryGetMechanic(M3::MECH::RubberDuck)) : nullptr;
    if (!duck) return;
    _prevPrize = duck->jsonToken;
    duck->SetJsonToken(std::make_shared<M3::JsonToken>(_prize), true);
    M3Core::MarkEditorDirty();
}

void ChangeDuckPrizeCommand::DoUndo() {
    M3::AbstractToken* token = TokenAt(_currentPoint);
    auto* duck = token ? M3::As<M3::RubberDuckIntMechanic>(token->TryGetMechanic(M3::MECH::RubberDuck)) : nullptr;
    if (!duck) return;
    duck->SetJsonToken(_prevPrize, true);
    M3Core::MarkEditorDirty();
}

void RemoveRubberDuckCommand::DoExecute() {
    auto* pad = M3::As<M3::GlassBlockToken>(TokenAt(_currentPoint));
    if (!pad) return;
    auto* duck = M3::As<M3::RubberDuckIntMechanic>(pad->TryGetMechanic(M3::MECH::RubberDuck));
    _prevPrize = duck ? duck->jsonToken : nullptr;
    if (duck && duck->jsonToken)
        if (auto* node = M3::RubberDuckMechanicNode::Instance()) node->TryRemove(duck->jsonToken);
    pad->SetLevel(M3::MECH::RubberDuck, 0);
}

void RemoveRubberDuckCommand::DoUndo() {
    auto* pad = M3::As<M3::GlassBlockToken>(TokenAt(_currentPoint));
    if (!pad) return;
    pad->SetLevel(M3::MECH::RubberDuck, 1);
    auto* duck = M3::As<M3::RubberDuckIntMechanic>(pad->TryGetMechanic(M3::MECH::RubberDuck));
    if (duck && _prevPrize) duck->SetJsonToken(_prevPrize, true);
}

// ---- colours and walls ---------------------------------------------------------------------------------------

void ChangeTokenColorCommand::DoExecute() {
    EditorSelectionHandler* handler = SelectionHandler();
    M3::AbstractToken* token = TokenAt(_currentPoint);
    if (!handler || !token) return;
    _prevColor = token->Color();
    auto* crate = M3::As<M3::CrateIntMechanic>(token->TryGetMechanic(M3::MECH::Crate));
    _prevCrateColor = crate ? std::optional(crate->Color()) : std::nullopt;
    handler->ChangeColor(token, _shift);
}

void ChangeTokenColorCommand::DoUndo() {
    M3::AbstractToken* token = TokenAt(_currentPoint);
    if (!token || !_prevColor) return;
    if (auto* crate = M3::As<M3::CrateIntMechanic>(token->TryGetMechanic(M3::MECH::Crate)); crate && _prevCrateColor)
        crate->SetColor(*_prevCrateColor);
    else
        token->SetColor(*_prevColor);
    M3Core::MarkEditorDirty();
}

void ChangeDividerLevelCommand::DoExecute() {
    M3::Board* board = BoardOfEditor();
    M3::CellController* first = board ? board->GetCell(_p1) : nullptr;
    M3::CellController* second = board ? board->GetCell(_p2) : nullptr;
    _prev1 = first ? first->ToJson() : std::nullopt;
    _prev2 = second ? second->ToJson() : std::nullopt;
    M3::Mechanic::Cell::CellDividersMechanicNode::IncBorderBetween(_p1, _p2, _delta);
}

void ChangeDividerLevelCommand::DoUndo() {
    M3::Board* board = BoardOfEditor();
    if (!board) return;
    if (M3::CellController* first = board->GetCell(_p1)) RestoreCell(*first, _prev1);
    if (M3::CellController* second = board->GetCell(_p2)) RestoreCell(*second, _prev2);
    UpdateCellsBorders();
    M3Core::MarkEditorDirty();
}

void RemoveDividerCommand::DoExecute() {
    using M3::CellDividersMechanic;
    using M3::Mechanic::Cell::CellDividersMechanicNode;
    M3::Board* board = BoardOfEditor();
    M3::CellController* first = board ? board->GetCell(_p1) : nullptr;
    M3::CellController* second = board ? board->GetCell(_p2) : nullptr;
    _hadWall = CellDividersMechanicNode::IsThereBorderBetween(_p1, _p2);
    if (!_hadWall) return;
    _prev1 = first ? first->ToJson() : std::nullopt;
    _prev2 = second ? second->ToJson() : std::nullopt;
    if (auto* own = first ? first->TryGetMechanicByType<CellDividersMechanic>() : nullptr) own->RemoveBorder(_p2 - _p1);
    if (auto* theirs = second ? second->TryGetMechanicByType<CellDividersMechanic>() : nullptr)
        theirs->RemoveBorder(_p1 - _p2);
    CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    M3Core::MarkEditorDirty();
}

void RemoveDividerCommand::DoUndo() {
    M3::Board* board = BoardOfEditor();
    if (!board || !_hadWall) return;
    if (M3::CellController* first = board->GetCell(_p1)) RestoreCell(*first, _prev1);
    if (M3::CellController* second = board->GetCell(_p2)) RestoreCell(*second, _prev2);
    M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    UpdateCellsBorders();
    M3Core::MarkEditorDirty();
}

// ---- in-place and board-wide edits ---------------------------------------------------------------------------

CellState CellState::Take(GridPoint point) {
    CellState state;
    M3::Board* board = BoardOfEditor();
    M3::CellController* cell = board ? board->GetCell(point) : nullptr;
    if (!cell) return state;
    state.cell = cell->ToJson();
    M3::AbstractToken* token = board->GetToken(point);
    state.token = token ? std::optional(token->ToJson()) : std::nullopt;
    state.tokenIndex = TokenIndexOf(point);
    if (M3Core* core = M3Core::Instance()) state.mechanics = core->Mechanics;
    return state;
}

void CellState::Apply(GridPoint point) const {
    M3::Board* board = BoardOfEditor();
    M3::CellController* cell = board ? board->GetCell(point) : nullptr;
    if (!cell) return;
    // The cell first: its mechanics may act on a token put on it (a fixed colour), as they did when it was edited.
    RestoreCell(*cell, this->cell);
    if (cell->IsVisible()) board->HiddenCells.Remove(point);
    M3::AbstractToken* now = board->GetToken(point);
    // A token already as recorded stays the same object, in its recorded place of the token order.
    if (now && token && now->ToJson() == *token) {
        MoveTokenToIndex(point, tokenIndex);
    } else {
        board->RemoveByPoint(point);
        if (token) PutBack(point, *token, tokenIndex);
    }
    if (M3Core* core = M3Core::Instance(); core && !(core->Mechanics.keys() == mechanics.keys())) {
        core->Mechanics = mechanics;
        M3Core::OnMechanicListChanged();
    }
    M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    UpdateCellsBorders();
    M3Core::MarkEditorDirty();
}

BoardState BoardState::Take() {
    BoardState state;
    M3::Board* board = BoardOfEditor();
    M3Core* core = M3Core::Instance();
    if (!board || !core) return state;
    for (const auto& [point, cell] : board->Cells())
        if (cell) state.cells.emplace_back(point, cell->ToJson());
    for (const auto& [point, token] : board->tokens)
        if (token) state.tokens.push_back(token->ToJson());
    state.mechanics = core->Mechanics;
    state.allowChecks = core->allowChecks;
    state.allowMatch3 = core->allowMatch3;
    return state;
}

void BoardState::Apply() const {
    M3::Board* board = BoardOfEditor();
    M3Core* core = M3Core::Instance();
    if (!board || !core) return;
    for (const GridPoint& point : board->tokens.keys()) board->RemoveByPoint(point);
    for (const auto& [point, record] : cells) {
        M3::CellController* cell = board->GetCell(point);
        if (!cell) continue;
        RestoreCell(*cell, record);
        if (cell->IsVisible()) board->HiddenCells.Remove(point);
    }
    // A cell may put a piece of its own on loading (water's closed lily pad); the recorded tokens are all there is.
    for (const GridPoint& point : board->tokens.keys()) board->RemoveByPoint(point);
    int index = 0;
    for (const M3::JsonToken& record : tokens) PutBack(record.Point(), record, index++);
    core->Mechanics = mechanics;
    M3Core::OnMechanicListChanged();
    core->allowChecks = allowChecks;
    core->allowMatch3 = allowMatch3;
    M3::Mechanic::Cell::CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    UpdateCellsBorders();
    M3Core::MarkEditorDirty();
}

void CellEditCommand::DoExecute() {
    _before = CellState::Take(_currentPoint);
    if (_after) {
        _after->Apply(_currentPoint);
        return;
    }
    if (_edit) _edit();
    _after = CellState::Take(_currentPoint);
}

void CellEditCommand::DoUndo() {
    _before.Apply(_currentPoint);
}

void BoardEditCommand::DoExecute() {
    _before = BoardState::Take();
    if (_after) {
        _after->Apply();
        return;
    }
    if (_edit) _edit();
    _after = BoardState::Take();
}

void BoardEditCommand::DoUndo() {
    _before.Apply();
}

void ActionCommand::DoExecute() {
    if (_execute) _execute();
}

void ActionCommand::DoUndo() {
    if (_undo) _undo();
}

}  // namespace Mirelock::Tools
