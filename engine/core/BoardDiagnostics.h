// The board's two diagnostic hooks: the moving-mark logger the board reports to, and the debug helper the core
// calls on pops of tokens that are not moving. Owned by the core and the board; the silent forms are what a device
// build uses; the editor's journal logger is here, and the level editor supplies its debug helper
// (tools/editor/EditorDiagnostics.h).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Platform {
class SceneNode;
}

namespace Quorvane::Match3 {

class AbstractToken;

class IDebugHelper {
public:
    virtual ~IDebugHelper() = default;
    /// A pop that keeps its token found it not moving.
    virtual void OnNotMovingTokenPop(AbstractToken* token) = 0;
    /// A pop starts on a token that is neither marked moving nor under a top cover; the pop goes on.
    virtual void OnNotMovingTokenPopInitCheck(AbstractToken* token) = 0;
    /// The removal at the end of a pop found its token not moving; the token is then neither removed nor despawned.
    virtual void OnNotMovingTokenRemoveByPop(AbstractToken* token) = 0;
};

class NullDebugHelper : public IDebugHelper {
public:
    void OnNotMovingTokenPop(AbstractToken*) override {}
    void OnNotMovingTokenPopInitCheck(AbstractToken*) override {}
    void OnNotMovingTokenRemoveByPop(AbstractToken*) override {}
};

class ILogger {
public:
    virtual ~ILogger() = default;
    /// After the board marked the token moving; `message` names the caller.
    virtual void LogMarkAsMoving(AbstractToken* token, std::string_view message) = 0;
    /// After the board cleared the token's moving mark; `message` names the caller.
    virtual void LogClearMovingMark(AbstractToken* token, std::string_view message) = 0;
    /// Before the board's pool despawns the object, inside the editor only.
    virtual void LogRemoveToken(Platform::SceneNode* node) = 0;
};

class NullLogger : public ILogger {
public:
    void LogMarkAsMoving(AbstractToken*, std::string_view) override {}
    void LogClearMovingMark(AbstractToken*, std::string_view) override {}
    void LogRemoveToken(Platform::SceneNode*) override {}
};

/// Appends "lock: " / "unlock: " lines to the token's journal, inside the editor only; the launchers give one to
/// the board.
class CustomLogger : public ILogger {
public:
    void LogMarkAsMoving(AbstractToken* token, std::string_view message) override;
    void LogClearMovingMark(AbstractToken* token, std::string_view message) override;
    void LogRemoveToken(Platform::SceneNode*) override {}
};

using DebugHelperMaker = std::function<std::shared_ptr<IDebugHelper>()>;

/// The maker of the debug helper a core takes when its component wakes inside the editor; the editor registers it
/// at start-up. None (the default) keeps the silent form.
void RegisterEditorDebugHelper(DebugHelperMaker maker);
/// A new editor debug helper, or none when nobody registered a maker.
std::shared_ptr<IDebugHelper> MakeEditorDebugHelper();

}  // namespace Quorvane::Match3
