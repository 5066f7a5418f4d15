// The level editor's debug helper: it reports and repairs pops of tokens that are not moving. Owned by the level
// editor; the journal logger is the engine's CustomLogger.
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

/// Makes every core that wakes inside the editor take a DebugHelper; called once by whoever builds an editor
/// scene, before its core is made.
void RegisterEditorDiagnostics();

}  // namespace Quorvane::Match3
