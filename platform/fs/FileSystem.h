// Files and the app's folders: persistent data, app data (shipped data root), working folder.
// Owned by the platform fs module. Failures are logged with a stack line and give none/false.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Points inside an atomic write where a test may inject a failure.
enum class WriteStage { Open, Write, Sync, Rename };

class FileSystem {
public:
    // Default $XDG_DATA_HOME/mirelock, else ~/.local/share/mirelock. Empty text restores the default.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The shipped data root: $MIRELOCK_DATA, else the source tree's data folder if present, else "data"
    // next to the executable.
    static std::string AppDataPath();
    static void SetAppDataPath(std::string path);
    // Base of relative paths; defaults to the process's current folder.
    static std::string WorkingPath();
    static void SetWorkingPath(std::string path);

    static std::string PersistentFile(std::string_view name) { return Combine(PersistentDataPath(), name); }
    static std::string Combine(std::string_view a, std::string_view b);
    static std::string Resolve(std::string_view path);  // relative paths against WorkingPath()
    static std::string FileName(std::string_view path);
    static std::string FileNameWithoutExtension(std::string_view path);
    static std::string Extension(std::string_view path);  // with the dot, "" if none
    static std::string DirectoryName(std::string_view path);

    static bool Exists(std::string_view path);  // a regular file
    static bool DirectoryExists(std::string_view path);
    static bool CreateDirectory(std::string_view path);
    // True when the file is gone afterwards (also when it never existed).
    static bool Delete(std::string_view path);

    static std::optional<std::string> ReadAllText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
    // Create or replace atomically: temp file in the same folder, fsync, rename; parent folders are created.
    // On failure the previous file is untouched and no temp file is left.
    static bool WriteAllText(std::string_view path, std::string_view text);
    static bool WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes);
    // Adds to the end of the file (created with its folders when missing); for logs, not for documents.
    static bool AppendText(std::string_view path, std::string_view text);
    // Renames a file inside its file system; false (and logged) on failure, the source then stays where it was.
    static bool Move(std::string_view from, std::string_view to);

    // Regular files in `dir` whose names match a glob ("*.json"), as dir + "/" + name, sorted by name.
    static std::vector<std::string> ListFiles(std::string_view dir, std::string_view pattern = "*");

    // Test hook: return true at a stage to make the write fail there (Write fails after half the bytes).
    static void SetWriteFailureHook(std::function<bool(WriteStage)> hook);
};

}  // namespace Platform
