/*
 * Keeps the editor's undo and redo stacks, finds the current editor selection, and wires taps and
 * labels for the HUD's counters, panel rows, tool buttons and token chooser. The panel components
 * look up their child objects in Awake and subscribe to the touch items in OnEnable, so the lookup
 * has to come first; OnDisable gives the subscriptions back. A tap is passed on to a std::function
 * that the owner sets, and an unset one is skipped. Missing children are tolerated throughout: the
 * reference stays empty and the code using it does nothing.
 */
#include "engine/goals_ui/EditorHooks.h"

#include <utility>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/GeneratorView.h"
#include "engine/goals_ui/EditorButtons.h"
#include "engine/goals_ui/M3CoreDebugController.h"
#include "engine/goals_ui/M3UIController.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

template <class T>
void ResolveChild(Platform::SceneObject& owner, Platform::Ref<T>& ref, std::string_view childName) {
    // A reference set beforehand wins over the lookup by name. When no such child exists the
    // reference stays empty, so users of it have to test it.
    if (ref) return;
    if (Platform::SceneObject* child = owner.FindChild(childName)) ref = child->GetComponent<T>();
}

template <class T>
void Unsubscribe(Platform::Ref<T>& source, Platform::EventToken& token) {
    // Token 0 stands for "not subscribed". The source is tested too because it may be unset, and
    // the token is zeroed either way, so a second call does nothing.
    if (token && source) source->OnClick.Unsubscribe(token);
    token = 0;
}

}  // namespace

// ---- CommandManager ------------------------------------------------------------------------------------------

void CommandManager::ExecuteCmd(std::shared_ptr<M3Command> command) {
    if (!command) return;
    // A new edit starts a new branch of history. After A and B and one undo, the stacks are undo
    // [A] and redo [B]; executing C leaves undo [A, C] and redo empty, so B can't be redone onto a
    // board it wasn't made for.
    _redoStack.clear();
    command->Execute();
    // Recorded only after it has run; the buttons are told last so that they see the final stacks.
    _undoStack.push_back(std::move(command));
    UpdateUI();
}

void CommandManager::Undo() {
    if (_undoStack.empty()) return;
    // Copying the shared pointer keeps the command alive while it changes stacks. It moves only
    // after its own Undo has returned.
    std::shared_ptr<M3Command> command = _undoStack.back();
    command->Undo();
    _redoStack.push_back(command);
    _undoStack.pop_back();
    UpdateUI();
}

void CommandManager::Redo() {
    if (_redoStack.empty()) return;
    std::shared_ptr<M3Command> command = _redoStack.back();
    command->Redo();
    // Pushed directly rather than through ExecuteCmd, which would clear the redo steps still
    // waiting: with redo [C, B], redoing B must leave [C].
    _undoStack.push_back(command);
    _redoStack.pop_back();
    UpdateUI();
}

void CommandManager::Clear() {
    // Has to be read before the stacks are emptied, or it would always be false.
    const bool hadAny = !_undoStack.empty() || !_redoStack.empty();
    _undoStack.clear();
    _redoStack.clear();
    if (hadAny) UpdateUI();
}

void CommandManager::UpdateUI() {
    if (onUpdateUI) onUpdateUI(CanUndo(), CanRedo());
}

IEditorSelection* EditorSelection() {
    M3Core* core = M3Core::Instance();
    if (IEditorSelection* selection = core ? core->EditorSelectionHandler() : nullptr) return selection;
    // The cast gives null both for no session and for a session that isn't an editor selection, so
    // callers must test the result.
    return dynamic_cast<IEditorSelection*>(EditorSession());
}

}  // namespace Quorvane::Match3

namespace Quorvane::Match3::M3EditorUI {

// ---- SelectableUIItem ----------------------------------------------------------------------------------------

Platform::SceneObject* SelectableUIItem::Marker() const {
    return Object().FindChild("0,0");
}

void SelectableUIItem::ShowMarker(bool show) {
    if (Platform::SceneObject* marker = Marker()) marker->SetActive(show);
}

bool SelectableUIItem::IsSelected() const {
    return _selected;
}

void SelectableUIItem::Awake() {
    ShowMarker(false);
}

void SelectableUIItem::Select() {
    UI::M3UIController* hud = UI::M3UIController::Instance();
    // With a HUD the selected item is shared through it; without one an item knows only its own
    // state. Selecting B while A is selected first unselects A, which empties the HUD's reference,
    // and then registers B. Selecting A again stops after the unselect, which makes it a toggle.
    SelectableUIItem* previous = hud ? hud->SelectedUIItem.Get() : (_selected ? this : nullptr);
    if (previous) {
        previous->UnSelect();
        if (previous == this) return;
    }
    _selected = true;
    ShowMarker(true);
    if (hud) hud->SelectedUIItem = Platform::Ref<SelectableUIItem>(this);
}

void SelectableUIItem::UnSelect() {
    _selected = false;
    ShowMarker(false);
    // The HUD's reference is cleared only when it points here, so unselecting one item can't drop
    // the selection of another.
    if (UI::M3UIController* hud = UI::M3UIController::Instance(); hud && hud->SelectedUIItem.Get() == this)
        hud->SelectedUIItem = nullptr;
}

void SelectableUIItem::OnEnable() {
    IEditorSelection* selection = EditorSelection();
    if (!selection) return;
    // Remembered so that OnDisable can compare it with the registered session before touching it.
    _listened = selection;
    _cellToken = selection->CellSelectedEvent().Subscribe([this] {
        // Choosing a cell on the board ends the editing of a counter.
        if (_selected) UnSelect();
    });
}

void SelectableUIItem::OnDisable() {
    // Only a selection still registered is asked to let go; a gone one took its listeners with it. (No scene lookup
    // here: this also runs while the scene is torn down.)
    if (_cellToken && _listened && EditorSession() == _listened) _listened->CellSelectedEvent().Unsubscribe(_cellToken);
    // Forgotten even when nothing was unsubscribed, so the next OnEnable starts fresh and no stale
    // pointer is kept.
    _cellToken = 0;
    _listened = nullptr;
}

// ---- mechanics panel rows ------------------------------------------------------------------------------------

std::string MechanicValueItemController::Title() const {
    return title ? title->Text() : std::string();
}

void MechanicValueItemController::SetTitle(const std::string& text) {
    if (title) title->SetText(text);
}

void MechanicValueItemController::SetValue(int number) {
    // The number is held apart from its label, so Value() is right even for a row without a
    // "value" child.
    _value = number;
    if (value) value->SetText(std::to_string(number));
}

void MechanicValueItemController::Awake() {
    ResolveChild(Object(), title, "title");
    ResolveChild(Object(), value, "value");
    ResolveChild(Object(), lessButton, "lessButton");
    ResolveChild(Object(), moreButton, "moreButton");
}

void MechanicValueItemController::OnEnable() {
    if (lessButton)
        _lessToken = lessButton->OnClick.Subscribe([this] {
            // Read at tap time, so the owner may set or replace the callback after the row was
            // enabled.
            if (OnLess) OnLess();
        });
    if (moreButton)
        _moreToken = moreButton->OnClick.Subscribe([this] {
            if (OnMore) OnMore();
        });
}

void MechanicValueItemController::OnDisable() {
    Unsubscribe(lessButton, _lessToken);
    Unsubscribe(moreButton, _moreToken);
}

std::string MechanicViewItemController::Title() const {
    return title ? title->Text() : std::string();
}

void MechanicViewItemController::SetTitle(const std::string& text) {
    if (title) title->SetText(text);
}

void MechanicViewItemController::Awake() {
    ResolveChild(Object(), title, "title");
    ResolveChild(Object(), removeButton, "removeButton");
    ResolveChild(Object(), Items, "Items");
}

void MechanicViewItemController::OnEnable() {
    if (removeButton)
        _removeToken = removeButton->OnClick.Subscribe([this] {
            if (Remove) Remove();
        });
}

void MechanicViewItemController::OnDisable() {
    Unsubscribe(removeButton, _removeToken);
}

// ---- MechanicTool --------------------------------------------------------------------------------------------

void MechanicTool::Resolve() {
    ResolveChild(Object(), Title, "Title");
    ResolveChild(Object(), UIItem, "UIItem");
    // Without a usable "UIItem" child, the button's own object takes the taps.
    if (!UIItem) UIItem = Object().GetComponent<Platform::TouchItem>();
}

void MechanicTool::Init(const std::string& caption, std::function<void()> action) {
    // Init does the lookup itself, as this class has no Awake to do it earlier.
    Resolve();
    if (Title) Title->SetText(caption);
    _action = std::move(action);
    // A repeated Init must drop the earlier subscription, or one tap would run the new action
    // twice.
    Unsubscribe(UIItem, _clickToken);
    if (UIItem)
        _clickToken = UIItem->OnClick.Subscribe([this] {
            if (_action) _action();
        });
}

// ---- TokenViewItemController ---------------------------------------------------------------------------------

void TokenViewItemController::Awake() {
    if (!selection) selection = Object().FindChild("selection");
}

void TokenViewItemController::OnEnable() {
    // Kept so that OnDisable unsubscribes from the very item subscribed to here.
    _clickSource = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    if (Platform::TouchItem* item = _clickSource.Get())
        _clickToken = item->OnClick.Subscribe([this] {
            if (OnClick) OnClick();
        });
}

void TokenViewItemController::OnDisable() {
    Unsubscribe(_clickSource, _clickToken);
    _clickSource = nullptr;
}

void TokenViewItemController::SetIsSelected(bool value) {
    // The mark's active flag is the only record of the selection; without a mark this does nothing
    // and IsSelected stays false.
    if (Platform::SceneObject* mark = selection.Get()) mark->SetActive(value);
}

bool TokenViewItemController::IsSelected() const {
    const Platform::SceneObject* mark = selection.Get();
    return mark && mark->ActiveSelf();
}

Platform::SceneObject& TokenViewItemController::ItemRoot() {
    // The first call may create the child; later calls find it again, so pictures share one root.
    if (Platform::SceneObject* item = Object().FindChild("Item")) return *item;
    return *Object().CreateChild("Item");
}

void RegisterEditorHookTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<SelectableUIItem>();
    ComponentRegistry::Register<MechanicValueItemController>();
    ComponentRegistry::Register<MechanicValueItemsController>();
    ComponentRegistry::Register<MechanicViewItemController>();
    ComponentRegistry::Register<MechanicViewItemsController>();
    ComponentRegistry::Register<ToolbarTiles>();
    ComponentRegistry::Register<ToolbarTile>();
    ComponentRegistry::Register<GeneratorToolbarTile>();
    ComponentRegistry::Register<GeneratorView>();
    ComponentRegistry::Register<TokenViewItemController>();
    ComponentRegistry::Register<TokenViewItemsController>();
    ComponentRegistry::Register<MechanicTool>();
    ComponentRegistry::Register<MechanicTools>();
    ComponentRegistry::Register<Mock::M3CoreDebugController>();
    // Included here so that registering the hooks also covers the HUD controls.
    RegisterEditorButtonTypes();
}

}  // namespace Quorvane::Match3::M3EditorUI
