// Developer diagnostics the engine reports to: odd pops and removals, and the board's moving-mark journal.
// Owned by the level editor and developer tools; the null forms are what a device build uses.
#pragma once

#include <string_view>

namespace Platform {
class SceneNode;
}

namespace Quorvane::Match3 {

class AbstractToken;

class IDebugHelper {
public:
    virtual ~IDebugHelper() = default;
    virtual void OnNotMovingTokenPop(AbstractToken* token) = 0;
    virtual void OnNotMovingTokenPopInitCheck(AbstractToken* token) = 0;
    virtual void OnNotMovingTokenRemoveByPop(AbstractToken* token) = 0;
};

class NullDebugHelper : public IDebugHelper {
public:
    void OnNotMovingTokenPop(AbstractToken*) override {}
    void OnNotMovingTokenPopInitCheck(AbstractToken*) override {}
    void OnNotMovingTokenRemoveByPop(AbstractToken*) override {}
};

// The developer form the core uses inside the editor: it reports pops and removals of tokens that are not moving.
class DebugHelper : public IDebugHelper {
public:
    void OnNotMovingTokenPop(AbstractToken* token) override;
    void OnNotMovingTokenPopInitCheck(AbstractToken* token) override;
    void OnNotMovingTokenRemoveByPop(AbstractToken* token) override;
};

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void LogMarkAsMoving(AbstractToken* token, std::string_view message) = 0;
    virtual void LogClearMovingMark(AbstractToken* token, std::string_view message) = 0;
    virtual void LogRemoveToken(Platform::SceneNode* node) = 0;
};

class NullLogger : public ILogger {
public:
    void LogMarkAsMoving(AbstractToken*, std::string_view) override {}
    void LogClearMovingMark(AbstractToken*, std::string_view) override {}
    void LogRemoveToken(Platform::SceneNode*) override {}
};

// The board's logger inside the editor: moving marks go into the token's journal.
class CustomLogger : public ILogger {
public:
    void LogMarkAsMoving(AbstractToken* token, std::string_view message) override;
    void LogClearMovingMark(AbstractToken* token, std::string_view message) override;
    void LogRemoveToken(Platform::SceneNode*) override {}
};

}  // namespace Quorvane::Match3
