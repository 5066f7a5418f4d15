// The level editor's working state on the live board: the selected cell, the copy buffer, painting and removal,
// and the undo history. Owned by the level editor tools; one scene singleton on the core's object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonArgs.h"
#include "engine/goals_ui/EditorHooks.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneSingleton.h"

class M3Core;

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
class CellController;
}  // namespace Quorvane::Match3

namespace Mirelock::Tools {

class EditorDividersControl;
class EditorTreasureControl;

class EditorSelectionHandler : public Platform::SceneSingleton<EditorSelectionHandler>,
                               public Quorvane::Match3::IEditorSelection {
    PLATFORM_TYPE(EditorSelectionHandler, Platform::SceneComponent, "Quorvane.Match3.EditorSelectionHandler")

public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using CellController = Quorvane::Match3::CellController;
    using GridPoint = Platform::GridPoint;
    using JsonToken = Quorvane::Match3::JsonToken;
    using NewJsonCell = Quorvane::Match3::NewJsonCell;

    static constexpr const char* kEraseAll = "eraseAll";
    static constexpr const char* kEraseTokens = "eraseTokens";

    // ---- fields, in declared order ----
    Platform::Ref<M3Core> m3Core;
    Quorvane::Match3::CommandManager CommandManager;
    Platform::Ref<CellController> CurrentCell;
    GridPoint _currentPoint;
    std::optional<JsonToken> LastJsonToken;
    std::optional<NewJsonCell> LastJsonCell;
    std::optional<std::string> _specialTool;
    int _selectedToken = 0;
    Platform::Ref<Platform::SceneObject> _chooseTokenViewInstance;
    Platform::Event<> CellSelectedInEditor;

    // ---- selection ----
    void SelectCellByPoint(GridPoint point) override;
    /// The cell under the pointer: clears the selection when `canDeselect` and it is the selected one, otherwise
    /// selects it and logs what stands there.
    void ToggleCellSelection(bool canDeselect);
    /// Moves the selection one cell; nothing while a wall is in the buffer (the arrows then belong to the wall).
    void MoveSelection(GridPoint direction);
    void ClearSelection() override;
    AbstractToken* GetSelectedToken() const override;
    AbstractToken* GetTokenByPoint(GridPoint point) const;
    /// Selects the remembered point again on the board now loaded, when a cell was selected.
    void OnPuzzleLoaded();

    // ---- copy buffer and painting ----
    /// Buffers the token's record (the selected token when none), else the selected cell's record.
    void SaveToBuffer(AbstractToken* token = nullptr);
    void SaveToBuffer(std::optional<JsonToken> token, std::optional<NewJsonCell> cell,
                      std::optional<std::string> specialTool = std::nullopt,
                      const Platform::ObjectTemplate* specialToolTemplate = nullptr) override;
    /// Paints the buffer on the selected cell: the special tool, else the token record, else the cell record.
    void RepeatLastObject();
    void RepeatLastToken();
    void RepeatLastCell();
    void DoSpecialTool();
    /// Buffers a plain record of the template's kind and paints it.
    void AddTokenFromTemplate(const Platform::ObjectTemplate& templ);
    void AddTokenFromKind(const std::string& kind);

    // ---- removal ----
    /// Takes one layer off the selected cell as one undoable command (the buffered wall instead, when one is).
    void RemoveInEditor();
    /// Hides the token chooser when it is shown, else RemoveInEditor.
    void OnEsc();

    // ---- what the commands call ----
    /// Shows a hidden cell, hides a visible one.
    void ToggleCell(CellController* cell, GridPoint point);
    void RemoveCell(CellController* cell, GridPoint point);
    void RemoveTokenByPoint(GridPoint point);
    /// Shifts a colour `value` places along the level's colours; a crate's colour instead when the token has one.
    void ChangeColor(AbstractToken* token, int value);
    /// Empties the history.
    void Clear();

    // ---- edits of the selected cell in place (hot keys); each is one undoable step ----
    /// A level of the token's (else the cell's) editable mechanic; without one anywhere, the Shift step.
    void ChangeLevel(int value);
    void ShiftPlus();
    void ShiftMinus();
    /// Tile layers: Plus steps them round, Minus down (from none to two).
    void Plus();
    void Minus();
    void PageUp() override;
    void PageDown() override;
    void ToggleTokenColorUp();
    void ToggleTokenColorDown();
    void Rotate();
    void CtrlUpArrow();
    void CtrlDownArrow();
    void CtrlRightArrow();
    void CtrlLeftArrow();
    void CtrlMinus();
    /// Nothing: a top cover's level only goes down with Ctrl.
    void CtrlPlus() {}
    void ToggleTokenSnow();
    void ToggleBlackie();
    // Board-wide.
    void AddRainbowBonus();
    /// Reveals every treasure no longer covered: a test of the level, not an edit.
    void TestTreasure();
    void RemoveTokens();
    void RemoveAll() override;

    /// Runs `edit` on the selected cell as one undoable step; nothing without a selection (the hot keys' mechanic
    /// toggles go through it too).
    void EditSelected(const std::function<void(CellController&)>& edit);

    // ---- token chooser ----
    /// Opens the chooser on the selected cell's row, or when it is open paints the kind after the marked one.
    void ChooseToken();
    Platform::SceneObject* ChooseTokenViewInstance();
    bool IsChooserShown() const;
    void HideChooser();

    // ---- IEditorSelection ----
    CellController* SelectedCell() const override { return CurrentCell.Get(); }
    Quorvane::Match3::CommandManager& Commands() override { return CommandManager; }
    Platform::Event<>& CellSelectedEvent() override { return CellSelectedInEditor; }
    const std::optional<NewJsonCell>& CopiedCell() const override { return LastJsonCell; }
    const std::optional<JsonToken>& CopiedToken() const override { return LastJsonToken; }
    void ExecuteCommand(std::function<void()> execute, std::function<void()> undo) override;
    void ChangeDividerLevel(GridPoint p1, GridPoint p2, int delta) override;

    M3Core* Core() const;
    Quorvane::Match3::Board* Board() const;

    // The board touch handler's wall and treasure tools (shared with it once AttachEditor installs them).
    std::shared_ptr<EditorDividersControl> _dividersControl;
    std::shared_ptr<EditorTreasureControl> _treasureControl;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LogSelection(GridPoint point) const;
    /// The chooser's list: one item per kind, the marked one selected; a click paints its kind.
    void FillChooser(Platform::SceneObject& view, const std::vector<std::string>& kinds, const std::string& markedKind);
    /// A puzzle was loaded: the history is emptied and the remembered point selected on the new board.
    void OnNewBoard();
    void ShiftSelected(bool plus);
    void ChangeSizeOfTopCover(int height, int width);
    void ToggleTokenColor(int shift);
    void PageKey(bool up);
    Platform::EventToken _clearToken = 0;
    Platform::EventToken _loadedToken = 0;
    bool _hasSelection = false;
    Platform::Ref<M3Core> _clearSource;
};

/// Adds the editor's selection to the core's object and its wall and treasure tools to the board's touch handler;
/// the existing selection when there is one.
EditorSelectionHandler* AttachEditor(M3Core& core);

}  // namespace Mirelock::Tools
