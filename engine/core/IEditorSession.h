// What the board mechanics ask of the level editor: the cell record in its copy buffer, its undo history and the
// mouse wheel. Owned by the core; the editor's selection handler registers itself while it lives, and without an
// editor every question has the empty answer.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/JsonArgs.h"
#include "platform/core/Event.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class IEditorSession {
public:
    virtual ~IEditorSession() = default;
    /// The cell record the editor's copy buffer holds (the tool in use), or none.
    virtual const std::optional<NewJsonCell>& CopiedCell() const = 0;
    /// Runs `execute` now as one undoable step; undoing it runs `undo`.
    virtual void ExecuteCommand(std::function<void()> execute, std::function<void()> undo) = 0;
    /// Steps the wall between two neighbouring cells by `delta` as one undoable step.
    virtual void ChangeDividerLevel(Platform::GridPoint p1, Platform::GridPoint p2, int delta) = 0;
};

/// The running editor's session, or none outside the editor.
IEditorSession* EditorSession();
/// Installs the session (not owned); none takes it back.
void RegisterEditorSession(IEditorSession* session);

// The editor's input that mechanics react to.
struct EditorInput {
    /// The mouse wheel turned by `delta` notches; a handler that used it sets `handled`, and later handlers leave a
    /// handled turn alone.
    static inline Platform::Event<int, bool&> MouseScrollEvent;
};

}  // namespace Quorvane::Match3
