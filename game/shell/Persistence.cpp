/*
 * Keeps the player's save document in one process-wide state and moves it between memory and disk.
 * Save() loads it on first need, callers change the shared document in place, and Commit() writes
 * it out. Loading parses the text into a fresh document and repairs it, or builds a new player
 * after moving an unreadable file away. Backups pass through the same parsing but leave the
 * current document alone until they have been read in full. A map test's document, when there is
 * one, takes precedence over this state.
 */
#include "game/shell/Persistence.h"

#include "game/shell/ChestContent.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/FileUtils.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/text/TextFormat.h"
#include "platform/time/Clock.h"

namespace Mirelock::App::Json {

namespace {

using Mirelock::Json::VeskSaveJson;
using Utils::FileUtils;

// A null `save` means that nothing is loaded yet, which is what makes Save() read the file. An
// empty `devSettings` does the same for GetDevSettings().
struct PersistenceState {
    std::shared_ptr<VeskSaveJson> save;
    std::optional<DevSettings> devSettings;
    std::string keptAside;
    // An unreadable save that could not be moved aside must not be overwritten: this run plays without saving.
    bool commitsBlocked = false;
};

// A function-local static is built on the first call, so code that runs during static
// initialisation also finds it constructed.
PersistenceState& State() {
    static PersistenceState state;
    return state;
}

std::string Path(const std::string& file) {
    return FileUtils::PersistentPath(file);
}

// Keys of the read text that the document does not have (ignored on reading), as paths.
void UnknownKeys(const Platform::Json& read, const Platform::Json& written, const std::string& path,
                 std::vector<std::string>& out) {
    // Descends only where both sides are objects or both are arrays; a value whose kind differs
    // ends the walk without a report. Reading {"a":{"b":1,"c":2}} against {"a":{"b":1}} yields
    // "a.c".
    if (read.is_object() && written.is_object()) {
        for (auto it = read.begin(); it != read.end(); ++it) {
            const std::string at = path.empty() ? it.key() : path + "." + it.key();
            auto w = written.find(it.key());
            if (w == written.end())
                out.push_back(at);
            else
                UnknownKeys(*it, *w, at, out);
        }
    } else if (read.is_array() && written.is_array()) {
        // Stops at the shorter array, so surplus elements are not listed.
        for (std::size_t i = 0; i < read.size() && i < written.size(); ++i)
            UnknownKeys(read[i], written[i], path + "[" + std::to_string(i) + "]", out);
    }
}

void ReportOnce(std::string_view source, std::string_view what, const std::vector<std::string>& items) {
    if (items.empty()) return;
    Platform::Log::Warning(std::string(source) + ": " + std::string(what) + ": " + Platform::Join(items, "; "));
}

// A free name beside save.json for an unreadable save: "save.unreadable-20260102-030405.json".
std::string AsideName() {
    const Platform::DateTime now = Platform::UtcClock::Now();
    const std::string stamp = Platform::PadNumber(now.Year(), 4) + Platform::PadNumber(now.Month(), 2) +
                              Platform::PadNumber(now.Day(), 2) + "-" + Platform::PadNumber(now.Hour(), 2) +
                              Platform::PadNumber(now.Minute(), 2) + Platform::PadNumber(now.Second(), 2);
    std::string name = "save.unreadable-" + stamp + ".json";
    // A second unreadable save within the same second finds its name taken and gets the suffix
    // "-2", then "-3", so an earlier kept file is not overwritten.
    for (int n = 2; Platform::FileSystem::Exists(Path(name)); ++n)
        name = "save.unreadable-" + stamp + "-" + std::to_string(n) + ".json";
    return name;
}

void KeepAside(const std::string& reason) {
    auto& s = State();
    const std::string aside = AsideName();
    // After a successful move the name "save.json" is free, and the new player's commit can write
    // there without destroying the old content.
    if (Platform::FileSystem::Move(Path(Persistence::SaveFile), Path(aside))) {
        s.keptAside = aside;
        Platform::Log::Error(Persistence::SaveFile + " could not be read (" + reason + "); it is kept as " + aside +
                             " and a new player starts");
        return;
    }
    // Must be set before StartNewPlayer() runs, because that commits at once and would replace the
    // file.
    s.commitsBlocked = true;
    Platform::Log::Error(Persistence::SaveFile + " could not be read (" + reason +
                         ") nor kept aside; this run does not save, so the file stays as it is");
}

void StartNewPlayer() {
    auto& s = State();
    // Building the document raises supply events, and a listener may ask for the save again (the menu's energy
    // handler does): it gets a bare document meanwhile, where it started another new player without end.
    s.save = std::make_shared<VeskSaveJson>();
    s.save = DevSaveFactory::Get(-1, 1);
    // Commit() writes `s.save`, so the finished document has to be in place first. When commits
    // are blocked, the new player simply goes on in memory.
    Persistence::Commit();
    s.save->LogFirstOpenEvent();
}

// Each branch leaves `s.save` set, which the "open" event at the end relies on.
void Load() {
    auto& s = State();
    const std::string path = Path(Persistence::SaveFile);
    if (!Platform::FileSystem::Exists(path)) {
        StartNewPlayer();
    } else if (auto text = Platform::FileSystem::ReadAllText(path); !text) {
        KeepAside("an I/O error");  // the read error itself is logged with its stack by the file system
        // An empty file has no content worth keeping, so it is treated like a missing one and
        // nothing is moved aside.
        StartNewPlayer();
    } else if (text->empty()) {
        StartNewPlayer();
    } else {
        try {
            // If the reading throws, the assignment does not happen; the half-filled document is
            // dropped and the handler starts from a clean state.
            s.save = Persistence::ReadSaveText(*text, Persistence::SaveFile);
        } catch (const std::exception& e) {
            KeepAside(e.what());
            StartNewPlayer();
        }
    }
    s.save->LogOpenEvent();
}

}  // namespace

std::shared_ptr<VeskSaveJson> Persistence::ReadSaveText(std::string_view text, std::string_view source) {
    // Works on a document of its own and does not touch the shared state, so backups can be read
    // while another save is current.
    auto save = std::make_shared<VeskSaveJson>();
    std::vector<std::string> unknown;
    FileUtils::ReadInto(text, source, [&](const Platform::Json& j) {
        if (!j.is_object()) throw std::invalid_argument(std::string(source) + ": not a save document");
        Platform::FromJson(j, *save, source);
        Platform::Json written;
        // Writing the document back shows which keys the mapping knows. This comes before
        // Repair(), so the comparison sees the values as they were read.
        Platform::ToJson(*save, written);
        UnknownKeys(j, written, "", unknown);
    });
    ReportOnce(source, "unknown keys ignored", unknown);
    ReportOnce(source, "repaired", save->Repair());
    return save;
}

std::shared_ptr<VeskSaveJson> Persistence::Save() {
    if (ShellHooks::MapTestSave)
        if (auto test = ShellHooks::MapTestSave()) return test;
    auto& s = State();
    if (!s.save) Load();
    return s.save;
}

bool Persistence::IsEditorMapTest() {
    return ShellHooks::MapTestSave && ShellHooks::MapTestSave() != nullptr;
}

bool Persistence::Commit() {
    auto& s = State();
    // Looks at the state directly instead of calling Save(), so a commit before the first access
    // returns false and does not load anything.
    if (IsEditorMapTest() || !s.save) return false;
    if (Platform::AppHost::IsEditor() && GetDevSettings().disableSave) return false;
    if (s.commitsBlocked) {
        Platform::Log::WarningOnce(SaveFile + " is not written this run: the unreadable file is kept as it is");
        return false;
    }
    return FileUtils::SafeWriteToFile(*s.save, SaveFile);
}

void Persistence::Delete() {
    auto& s = State();
    FileUtils::RmFile(Path(SaveFile));
    s.save.reset();
    // The block protected the file that has just been deleted. `keptAside` stays, so an earlier
    // kept file can still be named.
    s.commitsBlocked = false;
}

// Sends no "open" event. Passing null makes the next Save() read the file again.
void Persistence::SetSave(std::shared_ptr<VeskSaveJson> save) {
    State().save = std::move(save);
}

bool Persistence::HasSave() {
    return State().save != nullptr;
}

bool Persistence::CommitAsPvp(const VeskSaveJson& opponent) {
    return FileUtils::SafeWriteToFile(opponent, PvpFile);
}

DevSettings& Persistence::GetDevSettings() {
    auto& s = State();
    if (s.devSettings) return *s.devSettings;
    try {
        if (auto read = FileUtils::LoadAndDeserialize<DevSettings>(DevSettingsFile)) {
            s.devSettings = *read;
            return *s.devSettings;
        }
    } catch (const std::exception& e) {
        // The defaults are used in memory but not written here, so the unreadable file stays
        // available for correction by hand.
        Platform::Log::Warning(DevSettingsFile + " is unreadable (" + e.what() + "); the defaults stand");
        s.devSettings.emplace();
        return *s.devSettings;
    }
    // The defaults must be in place before the commit: CommitDevSettings() calls GetDevSettings()
    // again, and with the optional still empty the two would recurse without end.
    s.devSettings.emplace();
    CommitDevSettings();
    return *s.devSettings;
}

bool Persistence::CommitDevSettings() {
    return FileUtils::SafeWriteToFile(GetDevSettings(), DevSettingsFile);
}

int Persistence::GetAttempts() {
    auto save = Save();
    if (!save || !save->location) return 0;
    auto it = save->analytics.attempts.find(save->location->ToEventLabel());
    return it == save->analytics.attempts.end() ? 0 : it->second;
}

void Persistence::CollectLoot(const UI::Chests::VeskChestContentDataObj& content) {
    auto save = Save();
    for (const auto& price : content.inventoryItems) save->Add(price);
    if (!content.inventoryItems.empty() && ShellHooks::ReloadInventory) ShellHooks::ReloadInventory();
    for (const auto& weapon : content.weapons)
        if (weapon) save->AddWeapon(weapon->Name());
    for (const auto& arrow : content.arrows)
        if (arrow) save->AddArrow(arrow->Name());
    for (const auto& spell : content.trinkets)
        if (spell) save->AddTrinket(spell->Name());
    // A single commit after the grants writes supplies and cards together.
    Commit();
}

bool Persistence::WriteBackup(int n) {
    auto save = Save();
    return save && FileUtils::SafeWriteToFile(*save, BackupFile(n));
}

std::shared_ptr<VeskSaveJson> Persistence::ReadBackup(int n) {
    const std::string file = BackupFile(n);
    auto text = FileUtils::ReadPersistent(file);
    if (!text) {
        Platform::Log::Warning("No backup " + file);
        return nullptr;
    }
    try {
        return ReadSaveText(*text, file);
    } catch (const std::exception& e) {
        Platform::Log::Error(file + " could not be read: " + e.what());
        return nullptr;
    }
}

bool Persistence::LoadBackup(int n) {
    auto backup = ReadBackup(n);
    if (!backup) return false;
    SetSave(backup);
    // False can also mean that the backup is now current but was not written, for example while
    // commits are blocked.
    return Commit();
}

const std::string& Persistence::KeptAsideFile() {
    return State().keptAside;
}

// Leaves the files alone, so the next Save() reads from disk again. References obtained from
// GetDevSettings() end here, since the old settings object is destroyed.
void Persistence::Reset() {
    State() = PersistenceState{};
}

}  // namespace Mirelock::App::Json
