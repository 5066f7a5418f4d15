// The application host: editor/device flags, platform kind, quit request, frame rate, URLs and app settings.
// Owned by the platform app module. Process-wide state; tests set the flags and call Reset() afterwards.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace Platform {

enum class PlatformKind { Desktop, Android, IPhone };

class AppHost {
public:
    static bool IsEditor();
    static void SetEditor(bool editor);
    static bool IsPlaying();
    static void SetPlaying(bool playing);
    static PlatformKind Platform();
    static void SetPlatform(PlatformKind kind);

    // Asks the loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    static int TargetFrameRate();  // 60 unless set
    static void SetTargetFrameRate(int framesPerSecond);
    static bool RunInBackground();
    static void SetRunInBackground(bool run);
    // No picture of this run is ever made (a headless game without a screenshot): looks that only an eye would
    // see may be left out. Off unless set.
    static bool NothingDrawn();
    static void SetNothingDrawn(bool nothingDrawn);
    // The app in the background (a phone's pause; the desktop window minimised). PauseEvent is raised with the
    // new state when it changes; handlers may not change it again.
    static bool IsPaused();
    static void SetPaused(bool paused);
    static Event<bool>& PauseEvent();

    // Every URL is recorded; an installed opener (the desktop backend's browser launch) also receives it.
    static void OpenUrl(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // App settings (service hosts, keys) from the resource "app-settings", a JSON object; read on first use.
    // Non-text values read as their JSON text.
    static std::string Setting(std::string_view key, std::string_view defaultValue = {});
    static void SetSetting(std::string_view key, std::string_view value);
    static void ReloadSettings();

    // Back to defaults: device (not editor), playing, not paused, drawn, desktop, 60 fps, nothing recorded,
    // settings unloaded. PauseEvent keeps its listeners.
    static void Reset();
};

}  // namespace Platform
