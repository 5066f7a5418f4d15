/*
 * Fills the meta window with sub-menus and direct entries, and holds the static actions behind
 * those entries. Each action fetches the current save anew and stops if it is missing. The level
 * and map actions change the save first and then commit and load a scene, so the scene shows the
 * new state.
 */
#include "tools/devmenu/DevUIView.h"

#include "game/shell/Persistence.h"
#include "game/shell/Supplies.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "tools/devmenu/DevActions.h"
#include "tools/devmenu/menus/ChestsMenu.h"
#include "tools/devmenu/menus/LevelUpMenu.h"
#include "tools/devmenu/menus/ResourcesMenu.h"
#include "tools/devmenu/menus/SavesMenu.h"
#include "tools/devmenu/menus/TimersMenu.h"

namespace Mirelock::UI::DevUI {

using App::Json::Persistence;
using Json::Supplies;

void DevUIView::Start() {
    SetBuildLabel();
    AddMenu<DevMenu::SavesMenu>();
    AddMenu<DevMenu::ChestsMenu>();
    AddMenu<DevMenu::LevelUpMenu>();
    AddMenu<DevMenu::TimersMenu>();
    AddMenu<DevMenu::ResourcesMenu>();
    Add("Reset Energy", &DevUIView::ResetEnergy, false);
    // The tap only asks for a number; SetLevel is passed on as the function that receives it.
    Add(
        "Set Level", [] { DevActions::AskForInteger(&DevUIView::SetLevel); }, false);
    Add(
        "OpenMap", [] { DevActions::AskForInteger(&DevUIView::OpenMap); }, false);
}

void DevUIView::CommitAndReloadScene() {
    // The commit comes first so that the change is stored before the scene is torn down and built
    // again.
    Persistence::Commit();
    Platform::Engine::Instance().Scenes().ReloadActiveScene();
}

void DevUIView::ResetEnergy() {
    auto save = Persistence::Save();
    if (!save) return;
    const std::string energy(Json::NameOf(Supplies::VeskEnergy));
    // With 3 units held, the loop spends at 3, 2 and 1 and ends once nothing is left. The value is
    // read before and after each spend to see whether it went down.
    while (save->HasAny(energy)) {
        const int before = save->ValueOf(energy);
        save->Spend(Supplies::VeskEnergy, 1);
        if (save->ValueOf(energy) >= before) break;  // a refused spend would loop for ever
    }
}

void DevUIView::SetLevel(int level) {
    auto save = Persistence::Save();
    if (!save || !save->location) {
        Platform::Log::Error("Set Level: the save has no location");
        return;
    }
    save->location->SetLevel(level);
    DevActions::CommitAndReload();
}

void DevUIView::OpenMap(int map) {
    auto save = Persistence::Save();
    if (!save || !save->location) {
        Platform::Log::Error("OpenMap: the save has no location");
        return;
    }
    save->OpenMap(map);
    CommitAndReloadScene();
}

}  // namespace Mirelock::UI::DevUI
