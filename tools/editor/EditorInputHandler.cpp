/*
 * Reads the keyboard and mouse once per frame and turns them into hot-key commands, selection
 * moves and painting. Keys go first, and a key that is handled ends the frame's work before the
 * mouse is looked at. The right button paints or raises the wall event, and the middle button
 * clicks a palette item or toggles the cell's selection. AttachEditorInput puts the handler on the
 * core's object and binds it to the selection found there.
 */
#include "tools/editor/EditorInputHandler.h"

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInputField.h"
#include "tools/editor/EditorSelectionHandler.h"
#include "tools/editor/HotKeysMapping.h"
#include "tools/editor/OpenPuzzleView.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
using DividersNode = M3::Mechanic::Cell::CellDividersMechanicNode;
using Platform::GridPoint;
using Platform::KeyCode;

namespace {

constexpr int kRightButton = 1;
constexpr int kMiddleButton = 2;

const Platform::Input& CurrentInput() {
    return Platform::Input::Current();
}

}  // namespace

const std::vector<std::pair<KeyCode, GridPoint>>& EditorInputHandler::Directions() {
    static const std::vector<std::pair<KeyCode, GridPoint>> directions = {
        {KeyCode::DownArrow, GridPoint::S},
        {KeyCode::UpArrow, GridPoint::N},
        {KeyCode::LeftArrow, GridPoint::W},
        {KeyCode::RightArrow, GridPoint::E},
    };
    return directions;
}

bool EditorInputHandler::IsShiftPressed() {
    const Platform::Input& input = CurrentInput();
    return input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
}

bool EditorInputHandler::IsControlPressed() {
    const Platform::Input& input = CurrentInput();
    return input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
}

bool EditorInputHandler::IsTyping() {
    return Platform::TextInputField::Focused() != nullptr || OpenPuzzleView::OpenCount() > 0;
}

void EditorInputHandler::Update() {
    M3Core* core = m3Core.Get();
    // Without a grid there is nothing to point at, so input waits until the core has one.
    if (core && core->rectGrid()) UpdateControls();
}

// The bound selection wins; the hot-key mapping's own is the fallback while none is bound or the
// bound one is gone.
EditorSelectionHandler* EditorInputHandler::Selection() const {
    if (EditorSelectionHandler* bound = editorSelectionHandler.Get()) return bound;
    return HotKeysMapping::SelectionHandler();
}

bool EditorInputHandler::RunFirst(const std::vector<KeyCommand>& table) {
    const Platform::Input& input = CurrentInput();
    for (const KeyCommand& entry : table) {
        if (!input.GetKeyDown(entry.KeyCode)) continue;
        // An entry with no command still uses up its key, so neither the arrows nor the mouse see
        // that frame. When two keys go down together, table order decides.
        if (entry.Command) entry.Command();
        return true;
    }
    return false;
}

void EditorInputHandler::UpdateControls() {
    if (!M3Core::IsEditor()) return;
    const Platform::Input& input = CurrentInput();
    // Letters typed into a window's field are text, not edits of the board behind it.
    if (!IsTyping()) {
        const bool ctrl = IsControlPressed();
        // With a modifier held only its own table is tried: Shift+C copies and never also paints.
        if (IsShiftPressed()) {
            // Shift is tested before Control, so with both held only the Shift table is tried. A
            // key missing from the chosen table falls through to the arrows, so Shift+Up still
            // moves the selection if no Shift entry takes it.
            if (RunFirst(HotKeysMapping::KeyShiftCommands())) return;
        } else if (ctrl) {
            if (RunFirst(HotKeysMapping::KeyCtrlCommands())) return;
        } else if (RunFirst(HotKeysMapping::KeyCommands())) {
            return;
        }
        for (const auto& [key, direction] : Directions()) {
            if (!input.GetKeyDown(key)) continue;
            if (EditorSelectionHandler* selection = Selection()) selection->MoveSelection(direction);
            return;
        }
    }
    // Reached while typing too: only the keyboard is held back by a focused field.
    UpdateMouse();
    // The wheel is read and goes nowhere: the wall node's scroll listener gets nothing from here.
    [[maybe_unused]] const float wheel = input.GetAxis("Mouse ScrollWheel");
}

void EditorInputHandler::UpdateMouse() {
    const Platform::Input& input = CurrentInput();
    M3Core* core = m3Core.Get();
    if (!core) return;
    const GridPoint point = core->MousePoint();
    if (input.GetMouseButtonDown(kRightButton)) {
        // Remembering the pressed cell keeps the held-button branch from painting it a second time
        // on the next frame.
        _lastMouseButton1DragPoint = point;
        if (DividersNode::IsDividerInBuffer())
            DrawDividerEvent.Raise();
        else
            DrawObject();
        return;
    }
    if (input.GetMouseButton(kRightButton)) {
        if (DividersNode::IsDividerInBuffer()) {
            // Raised on every held frame even within one cell, since the pointer can move to
            // another side of the same cell; the wall tool drops repeats itself.
            DrawDividerEvent.Raise();
        } else if (point != _lastMouseButton1DragPoint) {
            _lastMouseButton1DragPoint = point;
            DrawObject();
        }
    }
    if (input.GetMouseButtonDown(kMiddleButton)) {
        // A selectable item under the pointer takes the click before the board does, so the cell
        // behind it is not toggled.
        Platform::TouchItem* item = RaycastForUIItem(input.MousePosition());
        if (item && item->Object().GetComponent<M3::M3EditorUI::SelectableUIItem>()) {
            item->SimulateClick();
            return;
        }
        if (EditorSelectionHandler* selection = Selection()) selection->ToggleCellSelection(true);
    }
}

void EditorInputHandler::DrawObject() {
    EditorSelectionHandler* selection = Selection();
    M3Core* core = m3Core.Get();
    M3::Board* board = core ? core->Board() : nullptr;
    if (!selection || !board) return;
    // Off the board the selection would stay where it was and the drag would paint that cell again.
    if (!board->GetCell(core->MousePoint())) return;
    // The selection must reach the pointer's cell before the repeat, which is given no point of
    // its own.
    selection->ToggleCellSelection(false);
    selection->RepeatLastObject();
}

Platform::TouchItem* EditorInputHandler::RaycastForUIItem(Platform::Vec2 screenPosition) const {
    // Each item turns the pixel into its own camera's world, so the HUD's items are found where they are drawn.
    return Platform::TouchSystem::ItemAt(screenPosition);
}

// Can be called again on the same core: a second call adds no second handler, and it fills in the
// selection if that was still unbound and has since been added.
EditorInputHandler* AttachEditorInput(M3Core& core) {
    RegisterEditorWindowTypes();
    EditorInputHandler* handler = core.Object().GetComponent<EditorInputHandler>();
    if (!handler) {
        handler = core.Object().AddComponent<EditorInputHandler>();
        handler->m3Core = Platform::Ref<M3Core>(&core);
    }
    if (!handler->editorSelectionHandler)
        if (auto* selection = core.Object().GetComponent<EditorSelectionHandler>())
            handler->editorSelectionHandler = Platform::Ref<EditorSelectionHandler>(selection);
    return handler;
}

}  // namespace Mirelock::Tools
