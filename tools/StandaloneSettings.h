// The launchers' developer settings, read from "standalone-settings.json" in the persistent data folder.
// Owned by the level editor and developer tools; the core holds the record once a launcher stores it and reads it
// through IStandaloneSettings.
#pragma once

#include <string>

#include "engine/core/IStandaloneSettings.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::Tools {

struct StandaloneSettings : Quorvane::Match3::IStandaloneSettings {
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

    // The record the launchers use when the file is missing or unreadable.
    static StandaloneSettings Defaults() {
        StandaloneSettings s;
        s.PuzzleName = "set-63";
        s.PuzzlesPersistentDataPath = "c:/Dropbox/M3";
        return s;
    }
};

}  // namespace Mirelock::Tools
