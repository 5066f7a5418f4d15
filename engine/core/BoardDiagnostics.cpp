/*
 * Both logging calls go through one helper that appends to the token's own journal, while a single
 * process-wide slot keeps the maker that later builds debug helpers.
 */
#include "engine/core/BoardDiagnostics.h"

#include <string>
#include <utility>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

namespace {
DebugHelperMaker& EditorMaker() {
    static DebugHelperMaker maker;
    return maker;
}

// A null token or a run outside the editor writes nothing; otherwise kind "lock: ", id 7 and
// message "Pop" give "lock: 7 Pop".
void Journal(AbstractToken* token, const char* kind, std::string_view message) {
    if (!token || !M3Core::IsEditor()) return;
    token->Journal.push_back(std::string(kind) + std::to_string(token->id) + " " + std::string(message));
}
}  // namespace

void CustomLogger::LogMarkAsMoving(AbstractToken* token, std::string_view message) {
    Journal(token, "lock: ", message);
}

void CustomLogger::LogClearMovingMark(AbstractToken* token, std::string_view message) {
    Journal(token, "unlock: ", message);
}

void RegisterEditorDebugHelper(DebugHelperMaker maker) {
    EditorMaker() = std::move(maker);
}

std::shared_ptr<IDebugHelper> MakeEditorDebugHelper() {
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    const DebugHelperMaker& maker = EditorMaker();
    return maker ? maker() : nullptr;
}

}  // namespace Quorvane::Match3
