/*
 * Holds the level editor's selected cell, copy buffer and undo history, and turns painting and
 * removal into commands. A selection is kept as a cell reference plus its point; painting and
 * removal check the cell, build a command for the point and run it through CommandManager, which
 * is what makes the edit undoable. ToggleCell, RemoveCell, RemoveTokenByPoint and ChangeColor
 * change the board directly and record nothing, so calling them outside a command leaves a change
 * that undo does not know. Loading a puzzle empties the history first and then selects the
 * remembered point on the new board. The token chooser ends in the same painting path as the copy
 * buffer.
 */
#include "tools/editor/EditorSelectionHandler.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/control/BoardUIItemHandler.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MECH.h"
#include "engine/core/TemplateNodes.h"
#include "engine/core/TemplatePictures.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"
#include "engine/mechanics/TeleportCellIntMechanic.h"
#include "engine/mechanics/TeleportMechanicNode.h"
#include "engine/pieces/GlassBlockToken.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/editor/BoardCommands.h"
#include "tools/editor/BoardEditControls.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
using DividersNode = M3::Mechanic::Cell::CellDividersMechanicNode;
using Platform::GridPoint;

namespace {

// Set on the view whether it came from the node's template or was created empty.
constexpr const char* kChooserName = "CHOOSE_TOKEN_VIEW";

void UpdateCellsBorders() {
    if (auto* node = M3::CellMechanicNode::Instance()) node->UpdateCellsBorders();
}

// Every token kind of the factory, in its order (kinds the palette hides included).
std::vector<std::string> TokenKinds() {
    // _selectedToken is an index into this list, so the order decides which kind ChooseToken
    // paints next.
    return M3Templates::Instance().TokenMakers().keys();
}

}  // namespace

// ---- life cycle ----------------------------------------------------------------------------------------------

void EditorSelectionHandler::Awake() {
    // Core() falls back to the M3Core singleton as long as m3Core is unset. The core receives a
    // plain pointer to this component, which OnDestroy has to withdraw.
    M3Core* core = Core();
    if (core) core->editorSelectionHandler = this;
    _dividersControl = std::make_shared<EditorDividersControl>(core);
    _treasureControl = std::make_shared<EditorTreasureControl>(core);
    M3::RegisterEditorSession(this);
}

void EditorSelectionHandler::OnEnable() {
    if (M3Core* core = Core()) {
        // The core subscribed to is remembered, because Core() could give a different one, or
        // none, by the time OnDisable runs, and the token is of use only to the core that issued
        // it.
        _clearSource = Platform::Ref<M3Core>(core);
        _clearToken = core->ClearEvent.Subscribe([this] { Clear(); });
    }
    // This event belongs to the class and not to one core, so it is subscribed even when no core
    // exists yet.
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { OnNewBoard(); });
}

void EditorSelectionHandler::OnDisable() {
    // Unsubscribes from the remembered core; if OnEnable found none, there is nothing to take
    // back.
    if (M3Core* core = _clearSource.Get()) core->ClearEvent.Unsubscribe(_clearToken);
    _clearToken = 0;
    _clearSource = nullptr;
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    _loadedToken = 0;
}

void EditorSelectionHandler::OnNewBoard() {
    // The history's commands find their cells by point: on another board an undo would edit the wrong level.
    Clear();
    // Runs after the history is emptied and selects the old point among the new board's cells.
    OnPuzzleLoaded();
}

void EditorSelectionHandler::OnDestroy() {
    // The core keeps a plain pointer: take it back before it dangles.
    if (M3Core* core = Core(); core && core->editorSelectionHandler == this) core->editorSelectionHandler = nullptr;
    // Withdraws the registration only if it is still this object's, so that a session registered
    // later stays in place.
    if (M3::EditorSession() == this) M3::RegisterEditorSession(nullptr);
    Platform::SingletonSlot<EditorSelectionHandler>::Clear();
}

M3Core* EditorSelectionHandler::Core() const {
    // An assigned core wins over the running one. The result may be null, and the callers here
    // check for it.
    return m3Core ? m3Core.Get() : M3Core::Instance();
}

M3::Board* EditorSelectionHandler::Board() const {
    M3Core* core = Core();
    return core ? core->Board() : nullptr;
}

void EditorSelectionHandler::ExecuteCommand(std::function<void()> execute, std::function<void()> undo) {
    // Both functions move into the command, so whatever they capture must stay valid for as long
    // as the command can be undone or run again.
    CommandManager.ExecuteCmd(std::make_shared<ActionCommand>(std::move(execute), std::move(undo)));
}

void EditorSelectionHandler::ChangeDividerLevel(GridPoint p1, GridPoint p2, int delta) {
    CommandManager.ExecuteCmd(std::make_shared<ChangeDividerLevelCommand>(p1, p2, delta));
}

// ---- selection -----------------------------------------------------------------------------------------------

void EditorSelectionHandler::SelectCellByPoint(GridPoint point) {
    M3::Board* board = Board();
    CellController* cell = board ? board->GetCell(point) : nullptr;
    // A point without a cell leaves the former selection as it was, which is why stepping off the
    // board's edge changes nothing.
    if (!cell) return;
    CurrentCell = Platform::Ref<CellController>(cell);
    _currentPoint = point;
    _hasSelection = true;
    // Raised once cell, point and flag are all set, so listeners read the new selection. The
    // highlight still shows the old cell at this moment.
    CellSelectedInEditor.Raise();
    // Unmarks the whole board and not just the former cell, so that at most one cell stays
    // highlighted whatever was marked before.
    for (const auto& [p, each] : board->Cells())
        if (each) each->SetIsInEditorSelected(false);
    // Tested again because a listener of the event above may have cleared the selection.
    if (CurrentCell) CurrentCell->SetIsInEditorSelected(true);
}

void EditorSelectionHandler::ToggleCellSelection(bool canDeselect) {
    M3Core* core = Core();
    if (!core) return;
    const GridPoint point = core->MousePoint();
    // The point alone is not enough: _currentPoint outlives ClearSelection, so a second click on a
    // cell just deselected has to find CurrentCell empty and select it again.
    if (canDeselect && CurrentCell && point == _currentPoint) {
        ClearSelection();
        return;
    }
    SelectCellByPoint(point);
    LogSelection(point);
}

void EditorSelectionHandler::LogSelection(GridPoint point) const {
    AbstractToken* token = GetTokenByPoint(point);
    if (!token) {
        Platform::Log::Info(point.ToString() + ": Null token");
        return;
    }
    M3::Board* board = Board();
    CellController* cell = board ? board->GetCell(point) : nullptr;
    if (!cell) return;
    Platform::Log::Info("Selected: " + point.ToString() + ": " + std::string(token->Type().name) + " Mask: " +
                        std::to_string(cell->BorderMask) + "Color: " + std::string(Platform::EnumName(token->Color())) +
                        " is ready for matching: " + (token->IsReadyForMatching() ? "True" : "False"));
    // Cells that are neither a teleport entry nor an exit are done here; the rest also log both
    // ends of their pair.
    if (cell->GetLevel(M3::MECH::TeleportEntry) <= 0 && cell->GetLevel(M3::MECH::TeleportExit) <= 0) return;
    auto* teleport = cell->TryGetMechanicByType<M3::TeleportCellIntMechanic>();
    auto* node = M3::TeleportMechanicNode::Instance();
    // The pair is found by the teleport's number. If the mechanic, the node or the pair is
    // missing, both ends are logged as "null"; a pair with one end set logs "null" for the other.
    const M3::TeleporterNode* pair =
        teleport && node ? node->TeleportController.Find(teleport->TeleportNumber()) : nullptr;
    auto pointOf = [](const CellController* c) { return c ? c->Point.ToString() : std::string("null"); };
    Platform::Log::Info("In:" + pointOf(pair ? pair->In : nullptr));
    Platform::Log::Info("Out:" + pointOf(pair ? pair->Out : nullptr));
}

void EditorSelectionHandler::MoveSelection(GridPoint direction) {
    if (DividersNode::IsDividerInBuffer()) return;
    // Steps from the remembered point, so an arrow key still works after a deselection: with (3,
    // 4) remembered and direction (1, 0), the cell at (4, 4) is selected if the board has one.
    SelectCellByPoint(_currentPoint + direction);
}

void EditorSelectionHandler::ClearSelection() {
    if (CurrentCell) CurrentCell->SetIsInEditorSelected(false);
    CurrentCell = nullptr;
    // _currentPoint is kept on purpose for MoveSelection; clearing this flag is what stops
    // OnPuzzleLoaded from selecting the point again.
    _hasSelection = false;
}

M3::AbstractToken* EditorSelectionHandler::GetSelectedToken() const {
    if (!CurrentCell) return nullptr;
    // Looks the token up by point on each call and does not cache it, since painting and removal
    // replace the token while the cell stays selected.
    return GetTokenByPoint(_currentPoint);
}

M3::AbstractToken* EditorSelectionHandler::GetTokenByPoint(GridPoint point) const {
    M3::Board* board = Board();
    return board ? board->GetToken(point) : nullptr;
}

void EditorSelectionHandler::OnPuzzleLoaded() {
    // The old board's cell may be gone with its board; that a cell was selected is remembered apart.
    if (_hasSelection) SelectCellByPoint(_currentPoint);
}

// ---- copy buffer and painting --------------------------------------------------------------------------------

void EditorSelectionHandler::SaveToBuffer(AbstractToken* token) {
    // A token is preferred, then the selected cell's own record. With neither, the buffer keeps
    // what it held.
    if (!token) token = GetSelectedToken();
    if (token) {
        SaveToBuffer(token->ToJson(), std::nullopt);
    } else if (CellController* cell = CurrentCell.Get()) {
        SaveToBuffer(std::nullopt, cell->ToJson());
    }
}

void EditorSelectionHandler::SaveToBuffer(std::optional<JsonToken> token, std::optional<NewJsonCell> cell,
                                          std::optional<std::string> specialTool,
                                          const Platform::ObjectTemplate* specialToolTemplate) {
    // The three slots are replaced together, so a plain copy also drops a special tool, which
    // would otherwise take precedence in RepeatLastObject. At most one record survives, the
    // token's if both are given. The arguments are taken by value, so a caller may pass the
    // buffer's own record although it is reset here first.
    LastJsonCell.reset();
    LastJsonToken.reset();
    _specialTool = std::move(specialTool);
    if (token)
        LastJsonToken = std::move(token);
    else if (cell)
        LastJsonCell = std::move(cell);
    if (specialToolTemplate && *specialToolTemplate)
        if (auto* hud = M3::UI::M3UIController::Instance()) hud->SetToClipboard(*specialToolTemplate);
}

void EditorSelectionHandler::RepeatLastObject() {
    if (M3Core* core = Core()) core->StopAllHints();
    // A tool wins over any record buffered along with it; the record stays in the buffer
    // unpainted.
    if (_specialTool) {
        DoSpecialTool();
        return;
    }
    if (LastJsonToken) {
        RepeatLastToken();
        return;
    }
    if (LastJsonCell) RepeatLastCell();
}

void EditorSelectionHandler::RepeatLastToken() {
    CellController* cell = CurrentCell.Get();
    // A hidden cell takes no token, and the record itself may refuse a visible one. In either case
    // no command is recorded.
    if (!cell || !cell->IsVisible() || !LastJsonToken || !LastJsonToken->CanBeInsertedHere(*cell)) return;
    AbstractToken* token = GetTokenByPoint(_currentPoint);
    if (token && token->GetLevel(M3::MECH::RubberDuck) == 1) {
        // The duck carries the record as its prize; undoable like every other paint.
        CommandManager.ExecuteCmd(std::make_shared<ChangeDuckPrizeCommand>(_currentPoint, *LastJsonToken));
        return;
    }
    // Held in a variable because its record is read back after the command has run.
    auto command = std::make_shared<InsertTokenCommand>(*LastJsonToken, _currentPoint);
    CommandManager.ExecuteCmd(command);
    // The painted record lost its colour argument; so does the buffer, for every later painting.
    LastJsonToken = command->Record();
}

void EditorSelectionHandler::RepeatLastCell() {
    CellController* cell = CurrentCell.Get();
    // Unlike a token, a cell record is not refused outright on a hidden cell: visibility is passed
    // on and the record decides.
    if (!cell || !LastJsonCell || !LastJsonCell->CanBeInsertedHere(cell->IsVisible())) return;
    CommandManager.ExecuteCmd(std::make_shared<InsertCellCommand>(_currentPoint, *LastJsonCell));
}

void EditorSelectionHandler::DoSpecialTool() {
    if (!_specialTool) return;
    if (*_specialTool == kEraseAll) {
        // One layer per command: token layers, then the mechanics, then the cell itself.
        while (CurrentCell && CurrentCell->IsVisible()) {
            // Comparing the history's size before and after shows whether the step did anything. A
            // step that records nothing, such as one with a wall in the buffer but none marked,
            // would otherwise repeat forever.
            const int before = CommandManager.UndoCount();
            RemoveInEditor();
            if (CommandManager.UndoCount() == before) break;
        }
    } else if (*_specialTool == kEraseTokens) {
        RemoveInEditor();
    }
}

void EditorSelectionHandler::AddTokenFromKind(const std::string& kind) {
    JsonToken record;
    record.name = kind;
    record.color = -1;
    LastJsonToken = std::move(record);
    // Goes straight to RepeatLastToken, since RepeatLastObject would run a buffered special tool
    // in its place. The record stays buffered even if the selected cell refuses it.
    RepeatLastToken();
}

void EditorSelectionHandler::AddTokenFromTemplate(const Platform::ObjectTemplate& templ) {
    if (!templ) return;
    // A template is named by its resource path; the kind is its last part.
    const std::string& name = templ.Name();
    // For "Tokens/Duck" the slash is at index 6, so the kind is substr(7), "Duck". Without a slash
    // find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole name.
    AddTokenFromKind(name.substr(name.find_last_of('/') + 1));
}

// ---- removal -------------------------------------------------------------------------------------------------

void EditorSelectionHandler::RemoveInEditor() {
    if (M3Core* core = Core()) core->StopAllHints();
    if (DividersNode::IsDividerInBuffer()) {
        // The wall the selector marks; undoable like every other removal.
        if (_dividersControl && _dividersControl->_lastDividerPoints) {
            const auto [p1, p2] = *_dividersControl->_lastDividerPoints;
            CommandManager.ExecuteCmd(std::make_shared<RemoveDividerCommand>(p1, p2));
        }
        // Returns even when no wall is marked, so with a wall in the buffer the selected cell is
        // left alone.
        return;
    }
    CellController* cell = CurrentCell.Get();
    if (!cell) return;
    std::shared_ptr<M3::M3Command> command;
    // A glass block is taken apart from the top: first its bobber, then its rubber duck, and only
    // then the token itself, each with its own call and its own undo step.
    if (AbstractToken* token = GetTokenByPoint(_currentPoint)) {
        auto* pad = M3::As<M3::GlassBlockToken>(token);
        if (pad && pad->HasBobber())
            command = std::make_shared<RemoveBobberCommand>(_currentPoint);
        else if (pad && pad->GetLevel(M3::MECH::RubberDuck) > 0)
            command = std::make_shared<RemoveRubberDuckCommand>(_currentPoint);
        else
            command = std::make_shared<RemoveTokenCommand>(_currentPoint);
    } else if (cell->IsVisible()) {
        // Reached only when no token stands here. With two or more mechanics they go first and the
        // cell stays; with none or one, the cell is removed.
        if (cell->MechanicsCount() >= 2)
            command = std::make_shared<RemoveCellMechanicsCommand>(cell, _currentPoint);
        else
            command = std::make_shared<RemoveCellCommand>(cell, _currentPoint);
    } else {
        // A hidden cell has nothing left to remove, so the same key brings it back.
        command = std::make_shared<ToggleCellCommand>(cell, _currentPoint);
    }
    CommandManager.ExecuteCmd(command);
    M3Core::MarkEditorDirty();
    // Borders and divider masks are refreshed after the command, so that they are worked out from
    // the changed board.
    UpdateCellsBorders();
    DividersNode::UpdateDividerKeysAndCellBorderMasks();
}

void EditorSelectionHandler::OnEsc() {
    if (IsChooserShown())
        HideChooser();
    else
        RemoveInEditor();
}

// ---- what the commands call ----------------------------------------------------------------------------------

void EditorSelectionHandler::ToggleCell(CellController* cell, GridPoint point) {
    if (!cell) return;
    if (cell->IsVisible()) {
        RemoveCell(cell, point);
    } else {
        cell->SetIsVisible(true);
        // HiddenCells has to agree with the cell's visible flag; RemoveCell adds the point when
        // the cell is hidden.
        if (M3::Board* board = Board()) board->HiddenCells.Remove(point);
    }
    cell->UpdateTargetOnToggle();
    UpdateCellsBorders();
    M3Core::MarkEditorDirty();
}

void EditorSelectionHandler::RemoveCell(CellController* cell, GridPoint point) {
    if (!cell) return;
    // Neither refreshes the borders nor marks the level dirty; ToggleCell does both after calling
    // this.
    cell->HideInEditor();
    if (M3::Board* board = Board()) board->HiddenCells.Add(point);
    cell->UpdateTargetOnToggle();
}

void EditorSelectionHandler::RemoveTokenByPoint(GridPoint point) {
    M3::Board* board = Board();
    AbstractToken* token = board ? board->GetToken(point) : nullptr;
    if (!token) return;
    board->RemoveByPoint(point);
    // Back in the pool, the token still answers for its kind.
    token->OnRemovedFromModelInEditor();
    // Comes after RemoveByPoint, so the target is updated against a board that no longer has the
    // token.
    if (auto* own = M3::As<M3::ICanUpdateTarget>(token)) own->UpdateTarget();
    M3Core::MarkEditorDirty();
}

void EditorSelectionHandler::ChangeColor(AbstractToken* token, int value) {
    if (!token) return;
    // A crate on the token takes the colour change in the token's place, and the token's own
    // colour stays untouched.
    if (auto* crate = M3::As<M3::CrateIntMechanic>(token->TryGetMechanic(M3::MECH::Crate))) {
        const M3::TokenColor colour = crate->Color();
        const int index = M3::AbstractColorToken::IndexOfColor(colour);
        // Stepping down does not wrap for a crate: with value -1, index 1 goes through
        // ShiftColorBy, while index 0 or lower ends at All.
        if (value < 0 && index <= 0)
            crate->SetColor(M3::TokenColor::All);  // a Blue crate down is a plain crate; a plain one stays plain
        else
            crate->SetColor(M3::AbstractColorToken::ShiftColorBy(colour, value));
        M3Core::MarkEditorDirty();
        return;
    }
    token->SetColor(M3::AbstractColorToken::ShiftColorBy(token->Color(), value));
    M3Core::MarkEditorDirty();
}

void EditorSelectionHandler::Clear() {
    // Selection and copy buffer survive; only the undo steps are lost.
    CommandManager.Clear();
}

// ---- token chooser -------------------------------------------------------------------------------------------

Platform::SceneObject* EditorSelectionHandler::ChooseTokenViewInstance() {
    // Built on first use and then reused; if the view has gone in the meantime, a new one is made.
    if (Platform::SceneObject* view = _chooseTokenViewInstance.Get()) return view;
    if (!Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* parent = engine.Find("M3");
    Platform::SceneObject* view = nullptr;
    auto* node = M3::EditorMechanicNode::Instance();
    if (node && node->ChooseTokenView) view = engine.Instantiate(node->ChooseTokenView, parent);
    // The fallback is a bare object without an "Items" child, so FillChooser leaves it empty, but
    // opening and stepping still work.
    if (!view) view = engine.CreateObject(kChooserName, parent);
    view->SetName(kChooserName);
    // Starts hidden, so IsChooserShown stays false until ChooseToken activates it.
    view->SetActive(false);
    _chooseTokenViewInstance = Platform::Ref<Platform::SceneObject>(view);
    return view;
}

bool EditorSelectionHandler::IsChooserShown() const {
    const Platform::SceneObject* view = _chooseTokenViewInstance.Get();
    return view && view->ActiveSelf();
}

void EditorSelectionHandler::HideChooser() {
    if (Platform::SceneObject* view = _chooseTokenViewInstance.Get()) view->SetActive(false);
}

void EditorSelectionHandler::ChooseToken() {
    const std::vector<std::string> kinds = TokenKinds();
    // Also protects the remainder below from a division by zero.
    if (kinds.empty()) return;
    if (IsChooserShown()) {
        // Wraps at the end: with 5 kinds and index 4 marked, (4 + 1) % 5 gives 0, the first kind.
        const std::string& next = kinds[static_cast<std::size_t>(_selectedToken + 1) % kinds.size()];
        AddTokenFromKind(next);
        // Hiding must come before the nested call: that call then takes the opening branch, marks
        // the token now on the cell and refills the list. With the view still shown it would paint
        // kind after kind without end.
        HideChooser();
        ChooseToken();
        return;
    }
    AbstractToken* noted = GetTokenByPoint(_currentPoint);
    Platform::SceneObject* view = ChooseTokenViewInstance();
    if (!view) return;
    view->SetActive(true);
    if (M3::Board* board = Board()) {
        Platform::Vec3 position = view->Node().LocalPosition();
        // Only the height follows the selected row; the other coordinates stay as the view has
        // them.
        position.y = board->map.GridToWorld(_currentPoint).y;
        view->Node().SetLocalPosition(position);
    }
    // The marked kind is the noted token's; the items the view lists follow the same order.
    const std::string notedKind = noted ? noted->ToJson().KindName() : std::string();
    // On an empty cell nothing matches and the old index stays, so stepping continues from the
    // last marked kind.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == notedKind) _selectedToken = static_cast<int>(i);
    FillChooser(*view, kinds, notedKind);
}

void EditorSelectionHandler::FillChooser(Platform::SceneObject& view, const std::vector<std::string>& kinds,
                                         const std::string& markedKind) {
    Platform::SceneObject* list = view.FindChild("Items");
    auto* items = list ? list->GetComponent<M3::M3EditorUI::TokenViewItemsController>() : nullptr;
    if (!items) return;
    // The view is reused between openings, so the items of the last one have to go first.
    items->Clear();
    auto& engine = Platform::Engine::Instance();
    for (const std::string& kind : kinds) {
        M3::M3EditorUI::TokenViewItemController* item = items->AddOne();
        if (!item) continue;
        item->SetIsSelected(kind == markedKind);
        // The kind is captured by copy, because the click comes long after this list of kinds is
        // gone.
        item->OnClick = [this, kind] {
            HideChooser();
            AddTokenFromKind(kind);
        };
        const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(kind);
        // The item stays in the list and can be clicked, only without a picture, as its handler is
        // already set.
        if (!templ) continue;
        // A picture only: built asleep and stripped, so no chooser copy ever plays.
        Platform::SceneObject* holder = engine.CreateObject("ChooserPictureHolder");
        // The holder is inactive before the copy is made under it, and the scripts are stripped
        // before the copy moves to the item, where it could wake.
        holder->SetActive(false);
        if (Platform::SceneObject* copy = engine.Instantiate(templ, holder)) {
            M3::UI::StripAllGameScripts(*copy);
            copy->SetParent(&item->ItemRoot(), false);
            copy->Node().SetLocalScale(Platform::Vec3(1, 1, 1));
            copy->Node().SetLocalPosition(Platform::Vec3(0, 0, -1));
        }
        // The copy has moved to the item by now, so only the empty holder is destroyed.
        engine.DestroyNow(holder);
    }
}

// ---- scene wiring --------------------------------------------------------------------------------------------

EditorSelectionHandler* AttachEditor(M3Core& core) {
    EditorSelectionHandler* handler = core.Object().GetComponent<EditorSelectionHandler>();
    // A second call keeps the existing handler with its history and only shares the tools again.
    if (!handler) {
        handler = core.Object().AddComponent<EditorSelectionHandler>();
        handler->m3Core = Platform::Ref<M3Core>(&core);
    }
    if (auto* touch = Platform::Engine::Instance().FindObjectOfType<M3::Control::BoardUIItemHandler>(true)) {
        // Both sides must hold the same object: RemoveInEditor reads the marked wall from the
        // control that the touch handler works with.
        touch->_editorDividersControl = handler->_dividersControl;
        touch->_editorTreasureControl = handler->_treasureControl;
    }
    return handler;
}

}  // namespace Mirelock::Tools
