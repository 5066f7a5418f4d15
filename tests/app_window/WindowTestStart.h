// The start of a test in a real X window, shared by the window tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app/AppHost.h"
#include "platform/prefs/PrefsStore.h"

namespace Mirelock::WindowTest {

// The X window rather than the offscreen driver of the other tests, no sound device, the host's state and the
// prefs as a new process has them. Returns the folder the pictures go to: MIRELOCK_WINDOW_SHOTS, else `scratch`.
inline std::string StartWindowTest(const std::string& scratch) {
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* keep = std::getenv("MIRELOCK_WINDOW_SHOTS");
    const std::string shots = keep && *keep ? keep : scratch;
    std::filesystem::create_directories(shots);
    Platform::AppHost::Reset();
    Platform::PrefsStore::Reload();
    return shots;
}

}  // namespace Mirelock::WindowTest
