// The level editor's keyboard and mouse: once per frame the hot-key tables, the arrows and the right and middle
// buttons become calls on the editor selection, the level files and the core. Owned by the level editor tools; one
// component on the core's object. Outside the engine's editor it does nothing.
#pragma once

#include <utility>
#include <vector>

#include "engine/control/BoardUIItemHandler.h"
#include "engine/core/IEditorSession.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/input/Input.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Platform {
class TouchItem;
}

namespace Mirelock::Tools {

class EditorSelectionHandler;
struct KeyCommand;

class EditorInputHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(EditorInputHandler, Platform::SceneComponent, "Quorvane.Match3.EditorInputHandler")

public:
    using GridPoint = Platform::GridPoint;

    // ---- fields set by the scene ----
    Platform::Ref<M3Core> m3Core;
    Platform::Ref<EditorSelectionHandler> editorSelectionHandler;
    /// The cell last painted on while the right button is held; reset on every press.
    GridPoint _lastMouseButton1DragPoint;

    /// Arrow key to direction, in the order they are tried: Down, Up, Left, Right.
    static const std::vector<std::pair<Platform::KeyCode, GridPoint>>& Directions();
    /// Raised while the right button draws walls; the board's touch handler passes it to its wall tool.
    static inline Platform::Event<>& DrawDividerEvent = Quorvane::Match3::Control::BoardUIItemHandler::DrawDividerEvent;
    /// The wheel for the wall node; nothing raises it (the wheel is read and left alone).
    static inline Platform::Event<int, bool&>& MouseScrollEvent = Quorvane::Match3::EditorInput::MouseScrollEvent;

    static bool IsShiftPressed();
    static bool IsControlPressed();
    /// The keyboard belongs to a text being typed (a focused field or the open-puzzle window): no table, no arrow.
    static bool IsTyping();

    /// One frame of input, in the fixed precedence: one table action, else an arrow, else the mouse.
    void UpdateControls();
    /// Selects the cell under the pointer and paints the copy buffer on it; nothing off the board.
    void DrawObject();
    /// The accepting touch item under a screen position, nearest first; none.
    Platform::TouchItem* RaycastForUIItem(Platform::Vec2 screenPosition) const;

protected:
    void Update() override;

private:
    EditorSelectionHandler* Selection() const;
    // Runs the first entry whose key went down this frame; false when none did.
    static bool RunFirst(const std::vector<KeyCommand>& table);
    void UpdateMouse();
};

/// Adds the input handler to the core's object, bound to the editor selection there; the existing one when there
/// is one.
EditorInputHandler* AttachEditorInput(M3Core& core);

}  // namespace Mirelock::Tools
