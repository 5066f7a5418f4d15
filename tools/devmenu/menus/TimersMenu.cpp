/*
 * Adds buttons that alter named timers in the current save, then commit it and reload the scene.
 * Both kinds of change find their timer through TimerNamed, which logs a miss, and return whether
 * anything changed; a false result stops before the commit.
 */
#include "tools/devmenu/menus/TimersMenu.h"

#include "game/shell/Persistence.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "tools/devmenu/DevUIView.h"

namespace Mirelock::UI::DevUI::DevMenu {

using App::Json::Persistence;

namespace {

// Null covers three cases under one log message: no save, no entry of that name, or an entry
// holding null.
std::shared_ptr<Json::TimerJson> TimerNamed(const std::string& timerName) {
    auto save = Persistence::Save();
    std::shared_ptr<Json::TimerJson> timer;
    if (save)
        if (auto it = save->timers.find(timerName); it != save->timers.end()) timer = it->second;
    if (!timer) Platform::Log::Error("Reset " + timerName + ": the save has no such timer");
    return timer;
}

}  // namespace

bool TimersMenu::MoveStartOneDayBack(const std::string& timerName) {
    auto timer = TimerNamed(timerName);
    if (!timer) return false;
    // The pointer shares the save's own timer, so this edits the save in place. Repeated calls add
    // up: two move the start two days back.
    timer->startDate -= Platform::Duration::FromDays(1);
    return true;
}

bool TimersMenu::ResetTimerByName(const std::string& timerName) {
    // Passing this check also means a save exists, which the next line dereferences.
    if (!TimerNamed(timerName)) return false;
    Persistence::Save()->RemoveTimerById(timerName);
    return true;
}

void TimersMenu::Init() {
    // A missing timer commits nothing and stays in the scene.
    const auto thenReload = [](bool changed) {
        if (changed) DevUIView::CommitAndReloadScene();
    };
    Add(
        "Reset DailyChest", [thenReload] { thenReload(MoveStartOneDayBack("DailyChest")); }, false);
    Add(
        "Reset VeskPass", [thenReload] { thenReload(ResetTimerByName("VeskPass")); }, false);
    Add(
        "Reset VeskPassGems", [thenReload] { thenReload(MoveStartOneDayBack("VeskPassGems")); }, false);
    Add(
        "Reset VeskPassChest", [thenReload] { thenReload(MoveStartOneDayBack("VeskPassChest")); }, false);
}

}  // namespace Mirelock::UI::DevUI::DevMenu
