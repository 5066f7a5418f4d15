// Platform log: developer messages (info, warning, error with optional stack text).
// Process-wide; tests install a capture sink to assert exact texts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string stack;  // empty unless the caller gave one (I/O errors)
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text, std::string_view stack = {});
    // Logs `text` only the first time this exact text is seen in the process.
    static void WarningOnce(std::string_view text);

    // Replaces the sink; an empty sink restores the default (stderr). Returns the previous one.
    static Sink SetSink(Sink sink);
    // Minimum level the default sink prints (tests and headless runs keep Info quiet).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // Counts of entries by level since start (a headless run fails on errors).
    static int ErrorCount();
    static int WarningCount();
};

// Captures every entry while alive, restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    Log::Sink _previous;
};

}  // namespace Platform
