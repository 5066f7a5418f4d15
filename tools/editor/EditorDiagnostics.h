// The level editor's forms of the board diagnostics: the debug helper that reports and repairs pops of tokens that
// are not moving, and the logger that keeps each token's moving-mark journal. Owned by the level editor.
#pragma once

#include <string_view>

#include "engine/core/BoardDiagnostics.h"

namespace Quorvane::Match3 {

class DebugHelper : public IDebugHelper {
public:
    void OnNotMovingTokenPop(AbstractToken* token) override;
    void OnNotMovingTokenPopInitCheck(AbstractToken* token) override;
    /// Logs the token and puts its node back at its grid point.
    void OnNotMovingTokenRemoveByPop(AbstractToken* token) override;
};

/// Appends "lock: " / "unlock: " lines to the token's journal, inside the editor only.
class CustomLogger : public ILogger {
public:
    void LogMarkAsMoving(AbstractToken* token, std::string_view message) override;
    void LogClearMovingMark(AbstractToken* token, std::string_view message) override;
    void LogRemoveToken(Platform::SceneNode*) override {}
};

/// Makes every core that wakes inside the editor take a DebugHelper; called once by whoever builds an editor
/// scene, before its core is made.
void RegisterEditorDiagnostics();

}  // namespace Quorvane::Match3
