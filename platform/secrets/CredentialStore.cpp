/*
 * Keeps named strings in one process-wide map backed by a JSON file. The map is filled from the
 * file on first access; Set changes memory only, and Save writes the whole map back. SetFilePath
 * and Reload drop the map, so the next access reads the file again. Each public method holds the
 * one mutex while it works, and the helpers that take the state expect it to be held.
 */
#include "platform/secrets/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

struct StoreState {
    std::mutex mutex;
    std::string path;  // empty: the default
    // No value means not loaded yet; an empty map means loaded with no entries. std::less<> lets
    // find take a string_view without building a string.
    std::optional<std::map<std::string, std::string, std::less<>>> values;
};

StoreState& State() {
    static StoreState s;
    return s;
}

// A variable that is set but empty counts as unset. XDG_CONFIG_HOME=/cfg gives
// /cfg/mirelock/credentials.json.
std::string DefaultPath() {
    fs::path folder;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        folder = fs::path(xdg) / "mirelock";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".config" / "mirelock";
    else
        folder = fs::current_path() / ".mirelock-config";
    return (folder / "credentials.json").string();
}

std::string PathOf(const StoreState& s) {
    return s.path.empty() ? DefaultPath() : s.path;
}

// Never the file's text or the parser's message: both may quote a secret.
void Unreadable(const std::string& path, std::string_view why) {
    Log::Warning("Credential store " + path + " " + std::string(why) + "; it counts as empty");
}

// Whole file, or none when it is missing or unreadable.
std::optional<std::string> ReadPrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is normal before the first save, so it gives no warning.
        if (errno != ENOENT) Unreadable(path, std::string("cannot be read: ") + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Any permission bit for group or others triggers the warning: 0644 does, 0600 does not. The
    // file is read either way.
    if (::fstat(fd, &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)))
        Log::Warning("Credential store " + path + " is open to other users; the next save makes it private");
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Unreadable(path, std::string("cannot be read: ") + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Loads on first use; the caller holds the lock.
std::map<std::string, std::string, std::less<>>& Values(StoreState& s) {
    if (s.values) return *s.values;
    // The map exists before the file is read, so after a failure it counts as loaded and empty,
    // and the warning is not repeated on each access.
    s.values.emplace();
    const std::string path = PathOf(s);
    auto text = ReadPrivate(path);
    if (!text) return *s.values;
    std::string ignored;
    auto parsed = TryParseJson(*text, ignored);
    if (!parsed || !parsed->is_object()) {
        Unreadable(path, "is not a JSON object");
        return *s.values;
    }
    for (auto it = parsed->begin(); it != parsed->end(); ++it)
        if (it->is_string()) (*s.values)[it.key()] = it->get<std::string>();
    return *s.values;
}

// write may accept only part of the text, so the loop goes on from `done`. A result of 0 counts as
// failure, as the loop might otherwise never end.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the old one. A failure before the
// rename leaves the old file as it was.
bool WritePrivate(const std::string& path, const std::string& text) {
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("Credential store folder cannot be made: " + folder.string(), ec.message());
            return false;
        }
        ::chmod(folder.c_str(), S_IRWXU);
    }
    // A leftover from an interrupted save has to go first, because O_EXCL refuses an existing
    // file.
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    // Private from creation: no moment where another user could open the new file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Error("Credential store cannot be written: " + path, std::string("open: ") + std::strerror(errno));
        return false;
    }
    // The umask can take bits away from the mode given to open; fchmod sets exactly 0600. fsync
    // comes before the rename so that the final name does not point to data still waiting to be
    // written.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved here because close may overwrite errno.
    const int writeErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = written ? errno : writeErrno;
        ::unlink(temp.c_str());
        Log::Error("Credential store cannot be written: " + path, std::string("write: ") + std::strerror(err));
        return false;
    }
    // Syncing the folder makes the rename itself durable. This is best effort: the result stays
    // true if it fails.
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

// An unknown name gives an empty string, the same as a stored empty value. Returns a copy, since a
// reference would outlive the lock.
std::string CredentialStore::Get(std::string_view name) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    auto& values = Values(s);
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

void CredentialStore::Set(std::string_view name, std::string_view value) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    Values(s)[std::string(name)] = std::string(value);
}

// Values loads the file if nothing has yet, so string entries already in it are written back too.
// The lock is held during the disk write, and other callers wait.
bool CredentialStore::Save() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    Json j = Json::object();
    for (const auto& [name, value] : Values(s)) j[name] = value;
    return WritePrivate(PathOf(s), DumpCompact(j));
}

std::string CredentialStore::FilePath() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    return PathOf(s);
}

// An empty path selects the default again. Values set but not saved are dropped along with the
// map.
void CredentialStore::SetFilePath(std::string path) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.path = std::move(path);
    s.values.reset();
}

void CredentialStore::Reload() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.reset();
}

}  // namespace Platform
