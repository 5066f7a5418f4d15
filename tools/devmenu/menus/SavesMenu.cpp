#include "tools/devmenu/menus/SavesMenu.h"

#include "game/shell/DevSaveFactory.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/windows/Windows.h"
#include "platform/core/Log.h"
#include "tools/devmenu/DevActions.h"

namespace Mirelock::UI::DevUI::DevMenu {

using App::Json::DevSaveFactory;
using App::Json::Persistence;

namespace {

// One pass, as a text replace does it.
std::string WithoutZeroRuns(const std::string& text) {
    static const std::string kRun = "0000";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kRun); at != std::string::npos; at = text.find(kRun, from)) {
        out.append(text, from, at - from);
        from = at + kRun.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// "save.json" deleted and the preset written in its place. The preset is built before the delete: building it raises
// supply events, and a listener asking for the save with none current would start a new player (a false
// "first_open") only to have it replaced at once.
void FreshPreset(int map, int level) {
    auto preset = DevSaveFactory::Get(map, level);
    Persistence::Delete();
    Persistence::SetSave(preset);
    DevActions::CommitAndReload();
}

}  // namespace

std::string SavesMenu::BackupLabel(int n) {
    auto backup = Persistence::ReadBackup(n);
    if (!backup || !backup->location) return "null";
    return WithoutZeroRuns(backup->location->ToEventLabel());
}

void SavesMenu::CreateBackup(int n) {
    if (!Persistence::WriteBackup(n)) {
        Platform::Log::Error("Create Backup" + std::to_string(n) + ": " + Persistence::BackupFile(n) +
                             " was not written");
        return;
    }
    Windows::OpenToast("Backup created");
}

void SavesMenu::LoadBackup(int n) {
    // The current save stays as it is when the backup cannot be read.
    auto backup = Persistence::ReadBackup(n);
    if (!backup) return;
    Persistence::SetSave(backup);
    DevActions::CommitAndReload();
    Windows::OpenToast("Backup loaded");
}

void SavesMenu::Init() {
    for (int level : {2, 3, 4, 5, 7})
        Add(
            "Level" + std::to_string(level) + "UISave", [level] { DevSaveFactory::GetAndSet(0, level); }, false);
    Add(
        "MidGameSave", [] { FreshPreset(1, 1); }, false);
    Add(
        "IntroSave", [] { FreshPreset(0, 1); }, false);
    Add(
        "IntroBossSave", [] { FreshPreset(-1, 1); }, false);
    for (int n : {1, 2}) {
        Add(
            "Create Backup" + std::to_string(n), [n] { CreateBackup(n); }, false);
        Add(
            "Load Backup" + std::to_string(n) + "_" + BackupLabel(n), [n] { LoadBackup(n); }, false);
    }
    Add(
        "Delete&Reload",
        [] {
            Persistence::Delete();
            DevActions::LoadMenu();
        },
        false);
}

}  // namespace Mirelock::UI::DevUI::DevMenu
