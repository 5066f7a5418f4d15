/*
 * Hands out one shared session pointer, which each registration overwrites.
 */
#include "engine/core/IEditorSession.h"

namespace Quorvane::Match3 {

namespace {
// Starts null, so callers must check.
IEditorSession* s_session = nullptr;
}  // namespace

IEditorSession* EditorSession() {
    return s_session;
}

void RegisterEditorSession(IEditorSession* session) {
    s_session = session;
}

}  // namespace Quorvane::Match3
