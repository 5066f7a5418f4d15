// The level editor's undoable edits of single cells and tokens: each knows how to do itself and take itself back.
// Owned by the editor selection's command history; the cell commands keep their cell, the others find it by point.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/JsonArgs.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/TokenColor.h"
#include "engine/goals_ui/EditorHooks.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {
class AbstractToken;
class CellController;
}  // namespace Quorvane::Match3

namespace Mirelock::Tools {

class EditorSelectionHandler;

// One cell and its token as records, with the token's place in the board's token order, and the puzzle-wide
// settings (a piece's edit may register one).
struct CellState {
    std::optional<Quorvane::Match3::NewJsonCell> cell;
    std::optional<Quorvane::Match3::JsonToken> token;
    int tokenIndex = -1;
    Quorvane::Match3::JsonMechanicMap mechanics;

    static CellState Take(Platform::GridPoint point);
    void Apply(Platform::GridPoint point) const;
};

// The base of the editor's own commands: the selection they reach the board through. An edit may make the goals
// recount themselves (a goal appears for the first tile, goes with the last nut): undo gives the goal list back as
// the edit found it.
class EditorCommand : public Quorvane::Match3::M3Command {
public:
    /// The scene's editor selection; none outside the editor.
    static EditorSelectionHandler* SelectionHandler();

    void Execute() final;
    void Undo() final;

protected:
    virtual void DoExecute() = 0;
    virtual void DoUndo() = 0;
    /// The cells a redo puts back as the first execution left them, instead of editing again: a cell may carry
    /// mechanics at level 0 that no record shows and an undo drops, and an edit on it again would order its
    /// mechanics otherwise. None: the edit runs again.
    virtual std::vector<Platform::GridPoint> ReplayedCells() const { return {}; }

    /// The cells whose cell and token the command puts back itself; any other change it makes (water turning the
    /// stream's previous cell, a painted piece's mark on its cell) is taken back and done again from the cells'
    /// states.
    virtual std::vector<Platform::GridPoint> KeptCells() const { return {}; }
    /// The command keeps the whole board itself.
    virtual bool KeepsWholeBoard() const { return false; }

private:
    struct GoalsSnapshot;
    std::vector<std::pair<Platform::GridPoint, CellState>> _after;
    bool _executed = false;
    // Cells beyond the command's own that its first execution changed, as it left them: a redo puts them back.
    std::vector<std::pair<Platform::GridPoint, CellState>> _sideAfter;
    // Every cell as the first execution found it: an undo ends with each of them so.
    std::vector<std::pair<Platform::GridPoint, CellState>> _found;
    std::shared_ptr<GoalsSnapshot> _goals;
    // The goals as the first execution left them; a redo ends with the same ones.
    std::shared_ptr<GoalsSnapshot> _goalsAfter;
};

// The prize a lily pad's duck carries, replaced by a painted token record; undo gives it the old prize back.
class ChangeDuckPrizeCommand : public EditorCommand {
public:
    ChangeDuckPrizeCommand(Platform::GridPoint point, Quorvane::Match3::JsonToken prize)
        : _currentPoint(point), _prize(std::move(prize)) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    Quorvane::Match3::JsonToken _prize;
    std::shared_ptr<Quorvane::Match3::JsonToken> _prevPrize;
};

// A hidden cell is shown again; undo hides it once more.
class ToggleCellCommand : public EditorCommand {
public:
    ToggleCellCommand(Quorvane::Match3::CellController* cell, Platform::GridPoint point);
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::Ref<Quorvane::Match3::CellController> _currentCell;
    Platform::GridPoint _currentPoint;
    std::optional<Quorvane::Match3::NewJsonCell> _prevJson;
};

// A visible cell with no token and at most one mechanic is removed (hidden); undo shows it bare.
class RemoveCellCommand : public EditorCommand {
public:
    RemoveCellCommand(Quorvane::Match3::CellController* cell, Platform::GridPoint point);
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::Ref<Quorvane::Match3::CellController> _currentCell;
    Platform::GridPoint _currentPoint;
    std::optional<Quorvane::Match3::NewJsonCell> _prevJson;
};

// The mechanics of a cell with two or more of them are cleared; undo reloads them.
class RemoveCellMechanicsCommand : public EditorCommand {
public:
    RemoveCellMechanicsCommand(Quorvane::Match3::CellController* cell, Platform::GridPoint point);
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::Ref<Quorvane::Match3::CellController> _currentCell;
    Platform::GridPoint _currentPoint;
    std::optional<Quorvane::Match3::NewJsonCell> _prevJson;
};

// A buffered cell record loaded onto the cell at the point; undo brings the previous record back.
class InsertCellCommand : public EditorCommand {
public:
    InsertCellCommand(Platform::GridPoint point, Quorvane::Match3::NewJsonCell cellJson);
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    Quorvane::Match3::NewJsonCell _cellJson;
    std::optional<Quorvane::Match3::NewJsonCell> _prevCellJson;
};

// The token at the point is removed; undo puts a token of its kind, colour and arguments back in its place.
class RemoveTokenCommand : public EditorCommand {
public:
    explicit RemoveTokenCommand(Platform::GridPoint point);
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    std::optional<Quorvane::Match3::JsonToken> _prevTokenJson;
    int _prevTokenIndex = -1;
};

// A buffered token record painted at the point: a new token, or with kind "EmptyToken" only its overlays loaded
// onto the token there.
class InsertTokenCommand : public EditorCommand {
public:
    InsertTokenCommand(Quorvane::Match3::JsonToken lastJsonToken, Platform::GridPoint point);
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

    const Quorvane::Match3::JsonToken& Record() const { return _lastJsonToken; }
    bool isNewToken = true;

private:
    Quorvane::Match3::JsonToken _lastJsonToken;
    Platform::GridPoint _currentPoint;
    std::optional<Quorvane::Match3::JsonToken> _prevTokenJson;
    int _prevTokenIndex = -1;
    // The colour the kind's own rule gave the new token the first time; a redo gives it the same one.
    std::optional<Quorvane::Match3::TokenColor> _madeColor;
};

// The bobber of the lily pad at the point is taken off; undo puts it back.
class RemoveBobberCommand : public EditorCommand {
public:
    explicit RemoveBobberCommand(Platform::GridPoint point) : _currentPoint(point) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    std::optional<Quorvane::Match3::JsonToken> _prevPad;  // the bobber's colour comes back with it
};

// The rubber duck of the lily pad at the point is taken off; undo puts it back with its prize.
class RemoveRubberDuckCommand : public EditorCommand {
public:
    explicit RemoveRubberDuckCommand(Platform::GridPoint point) : _currentPoint(point) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    std::shared_ptr<Quorvane::Match3::JsonToken> _prevPrize;  // the duck comes back with its own prize
};

// One step along the level's colours for the token at the point (its crate's colour when it has one). Undo puts
// back the colour it found: a step back would be wrong where the step was clamped at an end of the colours.
class ChangeTokenColorCommand : public EditorCommand {
public:
    ChangeTokenColorCommand(Platform::GridPoint point, int shift) : _currentPoint(point), _shift(shift) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    int _shift;
    std::optional<Quorvane::Match3::TokenColor> _prevColor;
    std::optional<Quorvane::Match3::TokenColor> _prevCrateColor;
};

// The wall between two neighbouring cells stepped by `delta`; undo puts both cells' walls back as they were (a step
// back would leave an emptied wall record on the cell, and with it another order of its mechanics).
class ChangeDividerLevelCommand : public EditorCommand {
public:
    ChangeDividerLevelCommand(Platform::GridPoint p1, Platform::GridPoint p2, int delta)
        : _p1(p1), _p2(p2), _delta(delta) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_p1, _p2}; }

private:
    Platform::GridPoint _p1;
    Platform::GridPoint _p2;
    int _delta;
    std::optional<Quorvane::Match3::NewJsonCell> _prev1;
    std::optional<Quorvane::Match3::NewJsonCell> _prev2;
};

// The wall between two neighbouring cells taken away (Delete with a wall in the buffer); undo puts both cells'
// walls back as they were.
class RemoveDividerCommand : public EditorCommand {
public:
    RemoveDividerCommand(Platform::GridPoint p1, Platform::GridPoint p2) : _p1(p1), _p2(p2) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> ReplayedCells() const override { return {_p1, _p2}; }

private:
    Platform::GridPoint _p1;
    Platform::GridPoint _p2;
    std::optional<Quorvane::Match3::NewJsonCell> _prev1;
    std::optional<Quorvane::Match3::NewJsonCell> _prev2;
    bool _hadWall = false;
};

// Every cell and token of the board, the puzzle-wide settings and the core's match and goal switches.
struct BoardState {
    std::vector<std::pair<Platform::GridPoint, std::optional<Quorvane::Match3::NewJsonCell>>> cells;
    std::vector<Quorvane::Match3::JsonToken> tokens;
    Quorvane::Match3::JsonMechanicMap mechanics;
    bool allowChecks = true;
    bool allowMatch3 = true;

    static BoardState Take();
    void Apply() const;
};

// An edit of what stands on one cell in place (levels, colours, rotation, tiles, covers, snow): undo puts the cell
// and its token back as they were, redo as the edit left them (some edits pick at random, so they are not run again).
class CellEditCommand : public EditorCommand {
public:
    CellEditCommand(Platform::GridPoint point, std::function<void()> edit)
        : _currentPoint(point), _edit(std::move(edit)) {}
    void DoExecute() override;
    void DoUndo() override;
    std::vector<Platform::GridPoint> KeptCells() const override { return {_currentPoint}; }

private:
    Platform::GridPoint _currentPoint;
    std::function<void()> _edit;
    CellState _before;
    std::optional<CellState> _after;
};

// An edit of the whole board (clearing its tokens or everything, a rainbow bonus), taken back and done again the same
// way from the whole board's state.
class BoardEditCommand : public EditorCommand {
public:
    explicit BoardEditCommand(std::function<void()> edit) : _edit(std::move(edit)) {}
    void DoExecute() override;
    void DoUndo() override;
    bool KeepsWholeBoard() const override { return true; }

private:
    std::function<void()> _edit;
    BoardState _before;
    std::optional<BoardState> _after;
};

// A board mechanic's own edit, undone by its own undo action (the engine's wall selector hands these).
class ActionCommand : public EditorCommand {
public:
    ActionCommand(std::function<void()> execute, std::function<void()> undo)
        : _execute(std::move(execute)), _undo(std::move(undo)) {}
    void DoExecute() override;
    void DoUndo() override;

private:
    std::function<void()> _execute;
    std::function<void()> _undo;
};

/// Recounts the goal the token feeds: its own, else its first mechanic's that feeds one.
void UpdateTokenGoal(Quorvane::Match3::AbstractToken* token);

}  // namespace Mirelock::Tools
