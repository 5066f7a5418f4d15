// The game's JSON file utilities: records to text and back, shipped text resources, and files in the persistent
// data folder. Writes are atomic (a temporary file, then a rename), so a failed write leaves the old file whole.
// Static; I/O errors are logged with their stack and give no result.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonRecord.h"

namespace Mirelock::App::Utils {

class FileUtils {
public:
    template <class T>
    static std::string Serialize(const T& record) {
        return Platform::ToJsonText(record);
    }
    /// Parses and reads into a fresh record. Malformed text, a document nested deeper than Platform::kMaxJsonDepth
    /// and mapping errors throw std::invalid_argument (std::out_of_range for an unknown enumeration name), naming what
    /// is wrong.
    template <class T>
    static T Deserialize(std::string_view text, std::string_view source = "text") {
        T record{};
        ReadInto(text, source, [&record](const Platform::Json& j) { Platform::FromJson(j, record); });
        return record;
    }
    /// The shipped resource parsed; none when it is not a text resource.
    template <class T>
    static std::optional<T> DeserializeFromResources(std::string_view resource) {
        auto text = LoadTextAssetFromResources(resource);
        if (!text) return std::nullopt;
        return Deserialize<T>(*text, resource);
    }
    static std::optional<std::string> LoadTextAssetFromResources(std::string_view name);

    /// Reads and parses "<persistent folder>/<path>": none when the file is missing or cannot be read (logged);
    /// a parse error is passed to the caller.
    template <class T>
    static std::optional<T> LoadAndDeserialize(std::string_view relativePath) {
        auto text = ReadPersistent(relativePath);
        if (!text) return std::nullopt;
        return Deserialize<T>(*text, relativePath);
    }
    template <class T>
    static bool SafeWriteToFile(const T& record, std::string_view relativePath) {
        return SafeWrite(PersistentPath(relativePath), Serialize(record));
    }
    /// Creates the folders, then replaces the file with the text atomically; false (logged) on an I/O error.
    static bool SafeWrite(std::string_view fullPath, std::string_view text);
    /// Editor only: "<resources>/<path>" (".json" added); elsewhere logged and false.
    template <class T>
    static bool SaveToResources(const T& record, std::string_view path) {
        return WriteEditorResource(path, Serialize(record));
    }
    template <class T>
    static std::string SerializeAndEscape(const T& record) {
        return Escape(Serialize(record));
    }
    static bool RmFile(std::string_view fullPath);
    static std::string GetPersistentDataPath();
    /// "<persistent folder>/<path>".
    static std::string PersistentPath(std::string_view relativePath);

    /// The whole text of "<persistent folder>/<path>"; none when missing (quietly) or unreadable (logged).
    static std::optional<std::string> ReadPersistent(std::string_view relativePath);

    /// Parses `text` and hands the document to `read`; the errors of Deserialize.
    static void ReadInto(std::string_view text, std::string_view source,
                         const std::function<void(const Platform::Json&)>& read);

private:
    static bool WriteEditorResource(std::string_view path, std::string_view text);
    static std::string Escape(std::string_view text);
};

}  // namespace Mirelock::App::Utils
