// The owner of the current save document: reads "save.json" on first use (or builds the new player's save), writes
// the whole document back on every commit, keeps an unreadable save aside instead of overwriting it, and writes
// the versus opponent, the developer settings and the two developer backups. Static, for the life of the app.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/shell/BuildRecords.h"

namespace Mirelock::Json {
class VeskSaveJson;
}
namespace Mirelock::UI::Chests {
struct VeskChestContentDataObj;
}

namespace Mirelock::App::Json {

class Persistence {
public:
    static inline const std::string SaveFile = "save.json";
    static inline const std::string PvpFile = "save-pvp.json";
    static inline const std::string DevSettingsFile = "dev-settings.json";

    /// The current document. The first access reads "save.json"; a missing or empty file starts a new player
    /// (the "intro-boss-save" preset, committed, "first_open"); an unreadable one is kept aside under a new name
    /// and reported, then a new player starts. Every load sends "open". During a map test: the test's document.
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> Save();
    /// Writes the whole document to "save.json" atomically. Skipped during a map test, inside the editor when
    /// "disableSave" is on, and while an unreadable save could not be kept aside. False when nothing was written.
    static bool Commit();
    /// Deletes "save.json" and drops the document: the next Save() starts a new player.
    static void Delete();
    /// Makes a document current without writing it.
    static void SetSave(std::shared_ptr<Mirelock::Json::VeskSaveJson> save);
    /// Whether a document is current (none before the first access or after Delete).
    static bool HasSave();
    static bool CommitAsPvp(const Mirelock::Json::VeskSaveJson& opponent);

    /// Read once from "dev-settings.json"; a missing file is made with the defaults and written at once.
    static DevSettings& GetDevSettings();
    static bool CommitDevSettings();
    static bool IsEditorMapTest();
    /// Attempts at the current location's label, 0 when none; creates nothing.
    static int GetAttempts();
    /// Grants a chest: its supplies, then a card record per weapon, arrow and spell template; commits.
    static void CollectLoot(const UI::Chests::VeskChestContentDataObj& content);

    /// The developer backups "backup-save1.json" and "backup-save2.json": write the current document to one, or
    /// make one current (and commit it). A missing or unreadable backup is reported and changes nothing.
    static bool WriteBackup(int n);
    static bool LoadBackup(int n);
    static std::string BackupFile(int n) { return "backup-save" + std::to_string(n) + ".json"; }
    /// The backup's document, none when missing or unreadable (reported).
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> ReadBackup(int n);

    /// Where the last unreadable "save.json" was kept (empty when none this run).
    static const std::string& KeptAsideFile();
    /// Forgets the current document and settings (tests; a new data folder).
    static void Reset();

    /// Reads a save document from text as the game does: the mapping, then Repair, reported once each. Throws
    /// std::invalid_argument (or std::out_of_range) when the text is no save document.
    static std::shared_ptr<Mirelock::Json::VeskSaveJson> ReadSaveText(std::string_view text, std::string_view source);
};

}  // namespace Mirelock::App::Json
