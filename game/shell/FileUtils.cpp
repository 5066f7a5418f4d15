/*
 * Carries the non-template half of the file helpers: parsing, path building and thin calls into
 * the platform's file and resource stores. The templates in the header turn records into text or
 * back and pass through here, so the parser is needed in this one place.
 */
#include "game/shell/FileUtils.h"

#include <stdexcept>

#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::App::Utils {

void FileUtils::ReadInto(std::string_view text, std::string_view source,
                         const std::function<void(const Platform::Json&)>& read) {
    std::string error;
    const auto j = Platform::TryParseJson(text, error);
    // The source goes into the message so that a failure names the file or resource. Parsing is
    // complete before the callback runs, so malformed text never reaches the record.
    if (!j) throw std::invalid_argument(std::string(source) + ": not valid JSON: " + error);
    read(*j);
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
    // Checking first lets a missing file, normal on a first start, give no result without a read
    // attempt.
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
