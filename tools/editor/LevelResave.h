// Re-saves every level file of a folder through the level document writer, file by file, and tells what each one
// gave: unchanged, normalised (the writer's text differs; the first differing line), or unreadable (why; nothing
// written). Owned by the level editor tools; a developer runs it over the shipped levels.
#pragma once

#include <string>
#include <vector>

namespace Mirelock::Tools {

// NotWritten: read and re-written in memory, but the write failed (logged by the file layer).
enum class ResaveOutcome { Unchanged, Normalised, Unreadable, NotWritten };

struct ResaveResult {
    std::string name;  // the file name, "set-5.json"
    ResaveOutcome outcome = ResaveOutcome::Unchanged;
    // Normalised: "line N: <file line> -> <written line>"; unreadable: the reader's complaint.
    std::string detail;
};

// Reads each "*.json" of `fromFolder` in name order and writes the writer's text to the same name in `toFolder`
// (created when missing) atomically. An unchanged file is not written again when both folders are the same.
std::vector<ResaveResult> ResaveLevelFiles(const std::string& fromFolder, const std::string& toFolder);

}  // namespace Mirelock::Tools
