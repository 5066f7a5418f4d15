#include "engine/core/BoardDiagnostics.h"

#include <utility>

namespace Quorvane::Match3 {

namespace {
DebugHelperMaker& EditorMaker() {
    static DebugHelperMaker maker;
    return maker;
}
}  // namespace

void RegisterEditorDebugHelper(DebugHelperMaker maker) {
    EditorMaker() = std::move(maker);
}

std::shared_ptr<IDebugHelper> MakeEditorDebugHelper() {
    const DebugHelperMaker& maker = EditorMaker();
    return maker ? maker() : nullptr;
}

}  // namespace Quorvane::Match3
