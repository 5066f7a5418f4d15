// What a second start of the app finds: nothing of the last run in memory (the save, the prefs, the app settings),
// and no network for the game clock. Shared by the app tests that run the program more than once.
#pragma once

#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "platform/app/AppHost.h"
#include "platform/prefs/PrefsStore.h"

namespace AppTest {

inline void ResetAsNewProcess() {
    Mirelock::App::Json::Persistence::Reset();
    Platform::PrefsStore::Reload();
    Platform::AppHost::Reset();
    Platform::AppHost::SetSetting(Mirelock::App::Web::TimerWebSync::HostSetting, "");
}

}  // namespace AppTest
