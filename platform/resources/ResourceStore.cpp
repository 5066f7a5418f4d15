/*
 * Turns extensionless resource names into files under the resources folder and reads them. Paths
 * are built anew from the current root on each call, so SetRoot affects the next lookup. Text
 * lookups consult the in-memory overrides first and then the disk; LoadJson parses what LoadText
 * gives, and ReadJson hands the parsed document to the typed loader in the header. FilePath and
 * List look at the disk only.
 */
#include "platform/resources/ResourceStore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"

namespace Platform {
namespace {

struct RootState {
    std::mutex mutex;
    std::string root;
};

RootState& State() {
    static RootState s;
    return s;
}

// Shared by Exists and List, so an extension added here affects both; LoadText has its own shorter
// list.
constexpr std::string_view KnownExtensions[] = {".json", ".txt", ".png", ".ogg", ".wav"};

std::string FileOf(std::string_view path, std::string_view extension) {
    return FileSystem::Combine(ResourceStore::ResourcesFolder(), std::string(path) + std::string(extension));
}

}  // namespace

std::string ResourceStore::Root() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Copied while locked, since SetRoot may replace the string. The lock ends with this
        // block, before the fallback path is asked for.
        if (!s.root.empty()) return s.root;
    }
    return FileSystem::AppDataPath();
}

void ResourceStore::SetRoot(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.root = std::move(path);
}

std::string ResourceStore::ResourcesFolder() {
    return FileSystem::Combine(Root(), "resources");
}

std::optional<std::string> ResourceStore::FilePath(std::string_view path, std::string_view extension) {
    std::string file = FileOf(path, extension);
    if (!FileSystem::Exists(file)) return std::nullopt;
    return file;
}

namespace {

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, std::string, std::less<>>& TextOverrides() {
    static std::map<std::string, std::string, std::less<>> overrides;
    return overrides;
}

}  // namespace

void ResourceStore::SetTextOverride(std::string path, std::string text) {
    // A second override for the same path replaces the first; an empty text still counts as an
    // override.
    TextOverrides()[std::move(path)] = std::move(text);
}

void ResourceStore::ClearTextOverrides() {
    TextOverrides().clear();
}

bool ResourceStore::Exists(std::string_view path) {
    // True for images and sounds too, so a resource that exists may still give no text from
    // LoadText.
    if (TextOverrides().contains(path)) return true;
    return std::any_of(std::begin(KnownExtensions), std::end(KnownExtensions),
                       [&](std::string_view ext) { return FileSystem::Exists(FileOf(path, ext)); });
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) {
    if (const auto it = TextOverrides().find(path); it != TextOverrides().end()) return it->second;
    for (std::string_view ext : {std::string_view(".json"), std::string_view(".txt")}) {
        // The first file found decides: when both exist the .json is read, and if that read fails
        // the .txt is not tried.
        if (auto file = FilePath(path, ext)) return FileSystem::ReadAllText(*file);
    }
    return std::nullopt;
}

std::optional<Json> ResourceStore::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    // The second argument names the source of the text for the parser.
    return ParseJson(*text, "resource " + std::string(path));
}

// Calls `read` once with the parsed document, or not at all when there is none. The document lives
// only during the call, so `read` must not keep the reference.
bool ResourceStore::ReadJson(std::string_view path, const std::function<void(const Json&)>& read) {
    auto j = LoadJson(path);
    if (!j) return false;
    read(*j);
    return true;
}

std::vector<std::string> ResourceStore::List(std::string_view folder) {
    const std::string dir = FileSystem::Combine(ResourcesFolder(), folder);
    if (!FileSystem::DirectoryExists(dir)) return {};
    std::vector<std::string> names;
    for (const auto& file : FileSystem::ListFiles(dir)) {
        const std::string ext = FileSystem::Extension(file);
        if (std::find(std::begin(KnownExtensions), std::end(KnownExtensions), ext) == std::end(KnownExtensions))
            continue;
        names.push_back(FileSystem::FileNameWithoutExtension(file));
    }
    std::sort(names.begin(), names.end());
    // unique removes only neighbours, hence the sort before it: b.txt, a.png and a.json give a, b.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool ResourceStore::WriteEditorResource(std::string_view path, std::string_view text) {
    if (!AppHost::IsEditor()) {
        Log::Error("Resources can be written only in the editor: " + std::string(path));
        return false;
    }
    // An override for the same path still wins over the written file in LoadText.
    return FileSystem::WriteAllText(FileOf(path, ".json"), text);
}

}  // namespace Platform
