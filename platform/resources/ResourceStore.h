// Assets shipped with the app: text, JSON and typed data assets under <root>/resources, named without extension.
// Owned by the platform resources module. A missing resource gives none without logging: callers log.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonRecord.h"

namespace Platform {

class ResourceStore {
public:
    // Defaults to FileSystem::AppDataPath(); empty text restores the default.
    static std::string Root();
    static void SetRoot(std::string path);
    static std::string ResourcesFolder();  // Root()/resources

    // The file of a resource with that extension (".png"), if it exists.
    static std::optional<std::string> FilePath(std::string_view path, std::string_view extension);
    // A resource exists as .json, .txt, .png, .ogg or .wav.
    static bool Exists(std::string_view path);
    // Text of "<path>.json", else "<path>.txt"; a text put in place of the resource comes first.
    static std::optional<std::string> LoadText(std::string_view path);
    /// The text a text resource gives from now on, in place of its file (a level given on the command line).
    static void SetTextOverride(std::string path, std::string text);
    static void ClearTextOverrides();
    // Parsed text resource; malformed text is logged and gives none. Needs platform/json/Json.h to call.
    static std::optional<Json> LoadJson(std::string_view path);
    // Resource names (no extension) directly inside a folder, sorted, each once.
    static std::vector<std::string> List(std::string_view folder);

    // A typed data asset read from its JSON resource. Mapping errors (bad enum names) throw.
    template <JsonRecordType T>
    static std::optional<T> LoadAsset(std::string_view path) {
        std::optional<T> asset;
        if (!ReadJson(path, [&](const Json& j) {
                asset.emplace();
                FromJson(j, *asset, path);
            }))
            return std::nullopt;
        return asset;
    }

    // Editor only: writes <resources>/<path>.json so the level editor's output loads as a resource.
    // Outside the editor the attempt is logged and fails.
    static bool WriteEditorResource(std::string_view path, std::string_view text);

private:
    static bool ReadJson(std::string_view path, const std::function<void(const Json&)>& read);
};

}  // namespace Platform
