/*
 * Adds one button whose action moves the save's location on in memory and then leaves the commit
 * and the scene load to DevActions.
 */
#include "tools/devmenu/DevStoryView.h"

#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "tools/devmenu/DevActions.h"

namespace Mirelock::UI::DevUI {

void DevStoryView::Start() {
    SetBuildLabel();
    Add("Skip", &DevStoryView::Skip, false);
}

void DevStoryView::Skip() {
    auto save = App::Json::Persistence::Save();
    if (!save || !save->location) {
        Platform::Log::Error("Skip: the save has no location");
        return;
    }
    // The step comes before the commit, so the new location is the one that gets stored.
    save->location->NextLevel();
    DevActions::CommitAndReload();
}

}  // namespace Mirelock::UI::DevUI
