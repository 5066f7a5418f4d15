#include "game/shell/FileUtils.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::App::Utils {
namespace {

// Iterative, so a hostile document cannot exhaust the stack while it is measured.
bool DeeperThan(const Platform::Json& root, int limit) {
    std::vector<std::pair<const Platform::Json*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        auto [j, depth] = pending.back();
        pending.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& child : *j) pending.emplace_back(&child, depth + 1);
    }
    return false;
}

}  // namespace

void FileUtils::ReadInto(std::string_view text, std::string_view source,
                         const std::function<void(const Platform::Json&)>& read) {
    Platform::Json j = Platform::Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) throw std::invalid_argument(std::string(source) + ": not valid JSON");
    if (DeeperThan(j, kMaxDepth))
        throw std::invalid_argument(std::string(source) + ": nested deeper than " + std::to_string(kMaxDepth));
    read(j);
}

std::optional<std::string> FileUtils::LoadTextAssetFromResources(std::string_view name) {
    return Platform::ResourceStore::LoadText(name);
}

std::string FileUtils::GetPersistentDataPath() {
    return Platform::FileSystem::PersistentDataPath();
}

std::string FileUtils::PersistentPath(std::string_view relativePath) {
    return GetPersistentDataPath() + "/" + std::string(relativePath);
}

std::optional<std::string> FileUtils::ReadPersistent(std::string_view relativePath) {
    const std::string path = PersistentPath(relativePath);
    if (!Platform::FileSystem::Exists(path)) return std::nullopt;
    return Platform::FileSystem::ReadAllText(path);
}

bool FileUtils::SafeWrite(std::string_view fullPath, std::string_view text) {
    return Platform::FileSystem::WriteAllText(fullPath, text);
}

bool FileUtils::WriteEditorResource(std::string_view path, std::string_view text) {
    return Platform::ResourceStore::WriteEditorResource(path, text);
}

std::string FileUtils::Escape(std::string_view text) {
    return Platform::UrlEscape(text);
}

bool FileUtils::RmFile(std::string_view fullPath) {
    return Platform::FileSystem::Delete(fullPath);
}

}  // namespace Mirelock::App::Utils
