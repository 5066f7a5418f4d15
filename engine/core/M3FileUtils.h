// Level documents and other JSON records between memory, the shipped resources and the file system.
// Owned by the match-3 core. Missing files and I/O errors are logged and give none; nothing here throws for them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Event.h"
#include "platform/json/JsonRecord.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

// The engine's generic JSON file service.
class FileUtils_M3Core {
public:
    static std::string GetPersistentDataPath();
    static std::optional<std::string> LoadTextAsset(std::string_view fileName);
    static bool RmFile(std::string_view path);

    template <class T>
    static std::string Serialize(const T& obj) {
        if constexpr (std::is_same_v<T, NewPuzzleJson>)
            return obj.ToText();
        else
            return Platform::ToJsonText(obj);
    }
    template <class T>
    static std::string SerializeAndEscape(const T& obj) {
        return EscapeForUrl(Serialize(obj));
    }
    // None (logged) for malformed text; mapping errors (unknown enum names) throw std::out_of_range.
    template <class T>
    static std::optional<T> Deserialize(std::string_view text) {
        if constexpr (std::is_same_v<T, NewPuzzleJson>) {
            return NewPuzzleJson::FromText(text);
        } else {
            T value{};
            if (!Platform::FromJsonText(text, value, "FileUtils_M3Core")) return std::nullopt;
            return value;
        }
    }
    // Persistent data folder + "/" + path; none without a message when the file does not exist.
    template <class T>
    static std::optional<T> LoadAndDeserialize(std::string_view path) {
        auto text = ReadFileQuietly(Combine(GetPersistentDataPath(), path));
        if (!text) return std::nullopt;
        return Deserialize<T>(*text);
    }
    template <class T>
    static std::optional<T> LoadAndDeserializeFromAsset(std::string_view textAsset) {
        auto text = LoadTextAsset(textAsset);
        if (!text) return std::nullopt;
        return Deserialize<T>(*text);
    }
    // Creates or replaces the file at the full path; false (logged with its stack) on an I/O error.
    static bool SafeWrite(std::string_view path, std::string_view content);
    template <class T>
    static bool SafeWriteToFile(const T& obj, std::string_view path) {
        return SafeWrite(Combine(GetPersistentDataPath(), path), Serialize(obj));
    }
    template <class T>
    static bool SaveToResources(const T& obj, std::string_view path) {
        return SafeWrite(Combine(Combine(AppDataPath(), "Resources"), path), Serialize(obj));
    }

    static std::string EscapeForUrl(std::string_view text);
    static std::string Combine(std::string_view a, std::string_view b);
    static std::string AppDataPath();
    // The whole text of an existing file; none without a message when it is missing, logged on a read error.
    static std::optional<std::string> ReadFileQuietly(std::string_view fullPath);
};

// Level files: loading by name, two-part levels, stepping and saving.
class M3FileUtils {
public:
    static inline Platform::Event<> PuzzleSavedEvent;

    // Splits a level name at every "-".
    static std::vector<std::string> SplitName(std::string_view puzzleName);

    static std::string GetPuzzlesPersistentDataPath();
    // The active control's level folder, "M3Puzzles" without a control.
    static std::string FolderName();
    static std::shared_ptr<NewPuzzleJson> LoadPuzzleFile(const std::string& puzzleName,
                                                         std::string_view folderName = {}, bool noMessages = false);
    static bool LoadPuzzle(const std::string& puzzleName);
    static std::shared_ptr<NewPuzzleJson> TryLoadPart2(const std::string& puzzleName,
                                                       const std::vector<std::string>* parts = nullptr);
    static std::shared_ptr<NewPuzzleJson> TryLoadBasePuzzle(const std::vector<std::string>& parts);
    static std::string GetNextPuzzleName();
    static bool LoadNext();
    static bool LoadPrev();
    static std::string GetNextNewPuzzleFileName();
    // Rebuilds the running level's document from the board and, unless `onlyUpdate`, writes it (under its own name
    // when none is given); false when the write failed, so the caller does not report a save that did not happen.
    static bool SavePuzzle(bool onlyUpdate, const std::string& puzzleName = {});
    template <class T>
    static bool SavePuzzleToPath(const T& obj, std::string_view path) {
        return FileUtils_M3Core::SafeWrite(FileUtils_M3Core::Combine(GetPuzzlesPersistentDataPath(), path),
                                           FileUtils_M3Core::Serialize(obj));
    }
    template <class T>
    static bool SavePuzzleToDropbox(const T& obj, std::string_view path) {
        return SavePuzzleToPath(obj, path);
    }
    template <class T>
    static std::optional<T> LoadAndDeserializeFromDropbox(std::string_view path) {
        auto text = FileUtils_M3Core::ReadFileQuietly(FileUtils_M3Core::Combine(GetPuzzlesPersistentDataPath(), path));
        if (!text) return std::nullopt;
        return FileUtils_M3Core::Deserialize<T>(*text);
    }
    // Editor: a new second part of the running level (its size, goals, rainbow threshold and colours), written
    // next to it and opened.
    static bool CreateSecondPart();
    // Editor: deletes the file of the running second part and opens its base level.
    static bool DeleteSecondPart(const std::vector<std::string>& parts);
    // Editor: opens the other part of the running level (asks to create a missing second part).
    static void LoadNextPart();
    // Editor: asks, then deletes the running second part; nothing for a base level.
    static void DeletePuzzlePart();
    // A still picture of the running board: a copy of the core's object (beside it) and of the pool's active
    // objects kept outside it, drawing components only, at local x 0. None without a core.
    static Platform::SceneObject* CreateM3CoreClone();
    // Slides the core in from `sign` x 1200 while the clone (a still picture, may be none) leaves the other way.
    static Platform::Sequence DoAppearanceAnimation(Platform::SceneObject* clone, int sign);
    // The floating text of the editor's file actions.
    static void ShowEditorText(const std::string& text);

    // Level root + "/" + folder + "/" + name + ".json".
    static std::string PuzzleFilePath(const std::string& puzzleName);
};

}  // namespace Quorvane::Match3
