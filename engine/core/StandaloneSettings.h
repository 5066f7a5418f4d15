// The launchers' developer settings, read from "standalone-settings.json" in the persistent data folder: the puzzle
// the level editor opens, its puzzle folder, the colour and lock switches and the move limit of a new level. The
// battle launcher and the level editor's launcher each read it once; the core holds the record they store.
#pragma once

#include <memory>
#include <string>

#include "engine/core/IStandaloneSettings.h"
#include "platform/json/JsonRecord.h"

namespace Quorvane::Match3 {

struct StandaloneSettings : IStandaloneSettings {
    std::string PuzzleName;
    std::string PuzzlesPersistentDataPath;
    bool LoadColors = false;
    bool ShowLocks = false;
    bool HideEditorHelpers = false;
    int MaxStepsDefault = 30;

    std::string GetPuzzlesPersistentDataPath() const override { return PuzzlesPersistentDataPath; }
    int GetMaxStepsDefault() const override { return MaxStepsDefault; }

    static constexpr const char* FileName = "standalone-settings.json";

    static void Fields(Platform::FieldTable<StandaloneSettings>& t) {
        t.Field("PuzzleName", &StandaloneSettings::PuzzleName);
        t.Field("PuzzlesPersistentDataPath", &StandaloneSettings::PuzzlesPersistentDataPath);
        t.Field("LoadColors", &StandaloneSettings::LoadColors);
        t.Field("ShowLocks", &StandaloneSettings::ShowLocks);
        t.Field("HideEditorHelpers", &StandaloneSettings::HideEditorHelpers);
        t.Field("MaxStepsDefault", &StandaloneSettings::MaxStepsDefault);
    }

    /// The record the launchers use when the file is missing or unreadable.
    static StandaloneSettings Defaults() {
        StandaloneSettings s;
        s.PuzzleName = "set-63";
        s.PuzzlesPersistentDataPath = "c:/Dropbox/M3";
        return s;
    }

    /// The file's record; none when it is missing (quietly) or unreadable (logged with its error).
    static std::shared_ptr<StandaloneSettings> Read();
    /// Read, or the defaults when there is no record.
    static std::shared_ptr<StandaloneSettings> ReadOrDefaults();
};

}  // namespace Quorvane::Match3
