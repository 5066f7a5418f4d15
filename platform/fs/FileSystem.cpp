/*
 * Reads, writes and lists files through POSIX calls and std::filesystem, with relative paths first
 * resolved against a working folder that can be changed. Whole-file writes share one routine that
 * fills a temporary file and renames it over the target; whole-file reads share one loop. The
 * folder settings and the test hook sit in one mutex-guarded state object. That mutex is not
 * recursive, so code holding it must not call functions that take it, Resolve among them. Failed
 * reads and writes are logged and come back as none or false.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

struct Folders {
    std::mutex mutex;
    std::string persistent;
    std::string appData;
    std::string working;
    std::function<bool(WriteStage)> failureHook;
};

Folders& State() {
    static Folders f;
    return f;
}

// A variable that is set but empty counts as unset, so the search moves on to the next choice.
std::string DefaultPersistentPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "mirelock").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "mirelock").string();
    return (fs::current_path() / ".mirelock").string();
}

std::string DefaultAppDataPath() {
    if (const char* env = std::getenv("MIRELOCK_DATA"); env && *env) return env;
#ifdef MIRELOCK_SOURCE_DATA
    std::error_code ec;
    if (fs::is_directory(MIRELOCK_SOURCE_DATA, ec)) return MIRELOCK_SOURCE_DATA;
#endif
    std::error_code ec2;
    // On Linux this link points to the running program, so the result does not depend on the
    // current folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec2);
    if (!ec2) return (exe.parent_path() / "data").string();
    return "data";
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void LogIoError(std::string_view what, std::string_view path, std::string_view operation, std::string_view detail) {
    Log::Error(std::string(what) + ": " + std::string(path), std::string(operation) + ": " + std::string(detail));
}

bool Fails(WriteStage stage) {
    std::function<bool(WriteStage)> hook;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // The hook is copied under the lock and called after it is released, so it may itself use
        // FileSystem without deadlocking.
        hook = s.failureHook;
    }
    return hook && hook(stage);
}

bool WriteFully(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked: if 4096 of 10000 go through, the loop carries
        // on with the other 5904.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The order is what protects the old file: write everything, fsync, close, then rename. Until the
// rename succeeds the target is not touched, so an earlier failure only has the temporary file to
// remove.
bool WriteAtomic(std::string_view path, const std::uint8_t* data, size_t size, std::string_view op) {
    const fs::path target = FileSystem::Resolve(path);
    const std::string targetText = target.string();
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            LogIoError("Could not write file", targetText,
                       std::string(op) + ": create folder " + target.parent_path().string(), ec.message());
            return false;
        }
    }
    // Staying in the target's folder keeps the rename within one file system, which rename
    // requires.
    const std::string temp = targetText + ".tmp";
    // errno is passed in by value because close and unlink may overwrite it before it is logged. A
    // negative fd means there is nothing to close.
    auto fail = [&](std::string_view stage, int err, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        LogIoError("Could not write file", targetText, std::string(op) + ": " + std::string(stage) + " " + temp,
                   ErrnoText(err));
        return false;
    };

    if (Fails(WriteStage::Open)) return fail("open", EACCES, -1);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", errno, -1);

    if (Fails(WriteStage::Write)) {
        WriteFully(fd, data, size / 2);  // a torn write: half the bytes reached the temp file
        return fail("write", EIO, fd);
    }
    if (!WriteFully(fd, data, size)) return fail("write", errno, fd);

    if (Fails(WriteStage::Sync)) return fail("fsync", EIO, fd);
    // Without this a crash soon after the rename could leave the new name on a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("fsync", errno, fd);
    // Linux releases the descriptor even when close fails, and its number may already be reused
    // elsewhere, so -1 stops a second close.
    if (::close(fd) != 0) return fail("close", errno, -1);

    if (Fails(WriteStage::Rename)) return fail("rename", EIO, -1);
    if (::rename(temp.c_str(), targetText.c_str()) != 0) return fail("rename", errno, -1);

    // Make the rename itself durable; failure here does not undo a completed write.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Out needs one-byte elements, as string and the byte vector have, because sizes are counted in
// bytes. Bytes are added after what out already holds, so callers pass it empty.
template <typename Out>
bool ReadWhole(std::string_view path, Out& out, std::string_view op) {
    const std::string resolved = FileSystem::Resolve(path);
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LogIoError("Could not read file", resolved, std::string(op) + ": open", ErrnoText(errno));
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            LogIoError("Could not read file", resolved, std::string(op) + ": read", ErrnoText(err));
            return false;
        }
        if (n == 0) break;
        // A byte copy, not an element-wise conversion (fonts are megabytes).
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(n));
        std::memcpy(out.data() + at, buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

std::string FileSystem::PersistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The default is worked out once and kept; later changes to the environment have no effect
    // until an empty path is set.
    if (s.persistent.empty()) s.persistent = DefaultPersistentPath();
    return s.persistent;
}

void FileSystem::SetPersistentDataPath(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.persistent = std::move(path);
}

std::string FileSystem::AppDataPath() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.appData.empty()) return s.appData;
    }
    // The default is not stored, so the environment is looked at again on each call without an
    // override.
    return DefaultAppDataPath();
}

void FileSystem::SetAppDataPath(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.appData = std::move(path);
}

std::string FileSystem::WorkingPath() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.working.empty()) return s.working;
    }
    std::error_code ec;
    auto cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

void FileSystem::SetWorkingPath(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.working = std::move(path);
}

std::string FileSystem::Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    // An absolute second part replaces the first: "data" and "/tmp/x" give "/tmp/x".
    return (fs::path(a) / fs::path(b)).string();
}

// Nothing is normalised, so "." and ".." stay in the result. If the working path is itself
// relative, so is the result, and the system then reads it against the process's folder.
std::string FileSystem::Resolve(std::string_view path) {
    const fs::path p(path);
    if (p.is_absolute()) return p.string();
    return (fs::path(WorkingPath()) / p).string();
}

std::string FileSystem::FileName(std::string_view path) {
    return fs::path(path).filename().string();
}
// Only the last extension goes: "save.tar.gz" gives "save.tar".
std::string FileSystem::FileNameWithoutExtension(std::string_view path) {
    return fs::path(path).stem().string();
}
std::string FileSystem::Extension(std::string_view path) {
    return fs::path(path).extension().string();
}
std::string FileSystem::DirectoryName(std::string_view path) {
    return fs::path(path).parent_path().string();
}

bool FileSystem::Exists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(path), ec);
}

bool FileSystem::DirectoryExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(Resolve(path), ec);
}

bool FileSystem::CreateDirectory(std::string_view path) {
    const std::string resolved = Resolve(path);
    std::error_code ec;
    fs::create_directories(resolved, ec);
    if (ec) {
        LogIoError("Could not create folder", resolved, "CreateDirectory", ec.message());
        return false;
    }
    return true;
}

bool FileSystem::Delete(std::string_view path) {
    const std::string resolved = Resolve(path);
    std::error_code ec;
    // A missing file is not an error for remove, so ec stays clear. An empty folder would be
    // removed too.
    fs::remove(resolved, ec);
    if (ec) {
        LogIoError("Could not delete file", resolved, "Delete", ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> FileSystem::ReadAllText(std::string_view path) {
    std::string text;
    if (!ReadWhole(path, text, "ReadAllText")) return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadBytes(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(path, bytes, "ReadBytes")) return std::nullopt;
    return bytes;
}

bool FileSystem::WriteAllText(std::string_view path, std::string_view text) {
    return WriteAtomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "WriteAllText");
}

bool FileSystem::WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes) {
    return WriteAtomic(path, bytes.data(), bytes.size(), "WriteBytes");
}

bool FileSystem::AppendText(std::string_view path, std::string_view text) {
    const fs::path target = Resolve(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // O_APPEND moves to the end before each write, so text added by other writers in between is
    // not overwritten.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogIoError("Could not append to file", target.string(), "AppendText: open", ErrnoText(errno));
        return false;
    }
    const bool ok = WriteFully(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const int err = errno;
    ::close(fd);
    if (!ok) LogIoError("Could not append to file", target.string(), "AppendText: write", ErrnoText(err));
    return ok;
}

bool FileSystem::Move(std::string_view from, std::string_view to) {
    const std::string source = Resolve(from);
    const std::string target = Resolve(to);
    // rename replaces an existing target file and fails across file systems.
    if (::rename(source.c_str(), target.c_str()) != 0) {
        LogIoError("Could not move file", source, "Move to " + target, ErrnoText(errno));
        return false;
    }
    return true;
}

std::vector<std::string> FileSystem::ListFiles(std::string_view dir, std::string_view pattern) {
    const std::string resolved = Resolve(dir);
    const std::string glob(pattern);
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(resolved, ec), end;
    if (ec) {
        LogIoError("Could not list folder", resolved, "ListFiles", ec.message());
        return {};
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            LogIoError("Could not list folder", resolved, "ListFiles", ec.message());
            return {};
        }
        // A separate error_code lets an entry whose type cannot be read be skipped without ending
        // the listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        // FNM_PERIOD makes a leading dot match only a literal dot, so "*" leaves out hidden files.
        if (::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    // The folder is joined as given, not resolved, so a relative one yields relative paths.
    for (const auto& n : names) paths.push_back(Combine(dir, n));
    return paths;
}

void FileSystem::SetWriteFailureHook(std::function<bool(WriteStage)> hook) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.failureHook = std::move(hook);
}

}  // namespace Platform
