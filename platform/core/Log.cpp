/*
 * Counts log entries and routes them through one process-wide state guarded by a mutex. The level
 * functions funnel into Write, which hands the entry to the installed sink or, with none
 * installed, prints it to stderr. LogCapture puts itself in as that sink and collects entries
 * until it is destroyed.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    LogLevel consoleLevel = LogLevel::Warning;
    int errors = 0;
    int warnings = 0;
    std::set<std::string, std::less<>> once;
};

LogState& State() {
    // Built on the first call, so logging also works from another file's static initialisers.
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text, std::string_view stack) {
    LogEntry entry{level, std::string(text), std::string(stack)};
    Log::Sink sink;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Error) ++s.errors;
        if (level == LogLevel::Warning) ++s.warnings;
        // Copied so it can run after the lock is released: the mutex is not recursive, and a sink
        // that logs or swaps sinks would deadlock under it.
        sink = s.sink;
        if (!sink) {
            // Relies on LogLevel's declaration order. At the default Warning, an Info entry stops
            // here, while a silenced Warning has already been counted.
            if (level < s.consoleLevel) return;
            const char* tag = level == LogLevel::Error ? "ERROR" : level == LogLevel::Warning ? "WARN" : "INFO";
            std::fprintf(stderr, "[%s] %s\n", tag, entry.text.c_str());
            if (!entry.stack.empty()) std::fprintf(stderr, "%s\n", entry.stack.c_str());
            return;
        }
    }
    sink(entry);
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text, {});
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text, {});
}
void Log::Error(std::string_view text, std::string_view stack) {
    Write(LogLevel::Error, text, stack);
}

void Log::WarningOnce(std::string_view text) {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // The lock must end with this block, because Warning takes the same mutex again through
        // Write.
        if (!s.once.emplace(text).second) return;
    }
    Warning(text);
}

Log::Sink Log::SetSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto old = std::move(s.sink);
    s.sink = std::move(sink);
    return old;
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogLevel Log::ConsoleLevel() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.consoleLevel;
}

int Log::ErrorCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.errors;
}

int Log::WarningCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.warnings;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so nested captures must end in reverse order of
    // creation for each to restore the right predecessor.
    _previous = Log::SetSink([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : _entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : _entries) n += e.level == level;
    return n;
}

}  // namespace Platform
