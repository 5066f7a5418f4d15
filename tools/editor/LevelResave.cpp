/*
 * Round-trips level files through the level parser and writer and compares the two texts byte for
 * byte. ResaveLevelFiles loads a file and passes its text to Read, which gives back a document or
 * a reason for refusing it. The document's own text is then compared with the source, and
 * FirstDifference describes where they part. A file that cannot be read, parsed or written becomes
 * an entry in the results and the loop moves on to the next one.
 */
#include "tools/editor/LevelResave.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/core/M3FileUtils.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"

namespace Mirelock::Tools {

namespace {

using Quorvane::Match3::FileUtils_M3Core;
using Quorvane::Match3::NewPuzzleJson;

constexpr std::size_t kShownLine = 100;

// The line from `start`, cut after kShownLine characters: a one-line level would fill the log.
std::string LineAt(const std::string& text, std::size_t start) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.size() > kShownLine) line = line.substr(0, kShownLine) + "...";
    return line;
}

// "line N: <a's line> -> <b's line>" for the first line where the texts part.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        if (a[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
        ++i;
    }
    // One lineStart serves both texts because they are equal up to i. It never exceeds either
    // length, so substr cannot throw; at the very end it yields an empty line.
    return "line " + std::to_string(line) + ": " + LineAt(a, lineStart) + " -> " + LineAt(b, lineStart);
}

// The document, or none with the reader's complaint in `why`.
std::optional<NewPuzzleJson> Read(const std::string& text, const std::string& name, std::string& why) {
    // The capture has to exist before FromText runs: when no document comes back, the reason is
    // taken from the first error logged meanwhile.
    Platform::LogCapture log;
    try {
        if (auto document = NewPuzzleJson::FromText(text, name)) return document;
    } catch (const std::out_of_range& e) {
        why = e.what();
        return std::nullopt;
    }
    for (const auto& entry : log.Entries())
        if (entry.level == Platform::LogLevel::Error) {
            why = entry.text;
            return std::nullopt;
        }
    why = "not a level document";
    return std::nullopt;
}

}  // namespace

std::vector<ResaveResult> ResaveLevelFiles(const std::string& fromFolder, const std::string& toFolder) {
    std::vector<ResaveResult> results;
    std::error_code ec;
    // With the error_code overload a failed comparison, such as a target folder that does not
    // exist yet, gives false, so the files are written.
    const bool sameFolder = std::filesystem::equivalent(fromFolder, toFolder, ec);
    for (const std::string& path : Platform::FileSystem::ListFiles(fromFolder, "*.json")) {
        ResaveResult result;
        result.name = std::filesystem::path(path).filename().string();
        const std::optional<std::string> text = Platform::FileSystem::ReadAllText(path);
        std::string why;
        std::optional<NewPuzzleJson> document = text ? Read(*text, result.name, why) : std::nullopt;
        if (!text) why = "the file could not be read";
        if (!document) {
            result.outcome = ResaveOutcome::Unreadable;
            result.detail = why;
            Platform::Log::Error("Re-save: " + result.name + " is not re-saved: " + why);
            results.push_back(std::move(result));
            continue;
        }
        const std::string written = document->ToText();
        if (written != *text) {
            result.outcome = ResaveOutcome::Normalised;
            result.detail = FirstDifference(*text, written);
            Platform::Log::Info("Re-save: " + result.name + " normalised at " + result.detail);
        }
        // Unchanged files are still written to a different folder, so it receives the whole
        // readable set. A failed write replaces a Normalised outcome and its detail.
        if (!sameFolder || result.outcome != ResaveOutcome::Unchanged)
            if (!FileUtils_M3Core::SafeWrite(FileUtils_M3Core::Combine(toFolder, result.name), written)) {
                result.outcome = ResaveOutcome::NotWritten;
                result.detail = "the file could not be written";
            }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace Mirelock::Tools
