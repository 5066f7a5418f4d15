/*
 * Keeps the host flags, URL record and app settings in one HostState, which the AppHost methods
 * reach through State(). The flag accessors read and write it without a lock; the settings map has
 * its own mutex, taken by the four methods that touch it. Settings load on the first lookup or
 * change and stay until ReloadSettings or Reset drops them.
 */
#include "platform/app/AppHost.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"

namespace Platform {
namespace {

struct HostState {
    bool editor = false;
    bool playing = true;
    PlatformKind platform = PlatformKind::Desktop;
    bool quitRequested = false;
    int targetFrameRate = 60;
    bool runInBackground = false;
    bool nothingDrawn = false;
    bool paused = false;
    Event<bool> pauseEvent;
    std::vector<std::string> openedUrls;
    std::function<void(const std::string&)> urlOpener;
    // No value means not loaded yet; an empty map means loading was tried and gave nothing.
    // std::less<> lets find take a string_view without building a string.
    std::optional<std::map<std::string, std::string, std::less<>>> settings;
};

HostState& State() {
    static HostState s;
    return s;
}

std::mutex& SettingsMutex() {
    static std::mutex m;
    return m;
}

// The caller must hold SettingsMutex. The map is created before anything is read, so an absent or
// unusable resource leaves it empty and is not tried again until the settings are dropped.
std::map<std::string, std::string, std::less<>>& Settings() {
    auto& s = State();
    if (s.settings) return *s.settings;
    s.settings.emplace();
    if (!ResourceStore::Exists("app-settings")) return *s.settings;
    auto j = ResourceStore::LoadJson("app-settings");
    if (!j) return *s.settings;
    if (!j->is_object()) {
        Log::Error("app-settings is not a JSON object");
        return *s.settings;
    }
    // Text is stored without its JSON quotes, other values as JSON: "a" gives a, true gives true.
    for (auto it = j->begin(); it != j->end(); ++it)
        (*s.settings)[it.key()] = it->is_string() ? it->get<std::string>() : DumpCompact(*it);
    return *s.settings;
}

}  // namespace

bool AppHost::IsEditor() {
    return State().editor;
}
void AppHost::SetEditor(bool editor) {
    State().editor = editor;
}
bool AppHost::IsPlaying() {
    return State().playing;
}
void AppHost::SetPlaying(bool playing) {
    State().playing = playing;
}
PlatformKind AppHost::Platform() {
    return State().platform;
}
void AppHost::SetPlatform(PlatformKind kind) {
    State().platform = kind;
}

void AppHost::Quit() {
    State().quitRequested = true;
}
bool AppHost::QuitRequested() {
    return State().quitRequested;
}
void AppHost::ClearQuitRequest() {
    State().quitRequested = false;
}

int AppHost::TargetFrameRate() {
    return State().targetFrameRate;
}
void AppHost::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
bool AppHost::RunInBackground() {
    return State().runInBackground;
}
void AppHost::SetRunInBackground(bool run) {
    State().runInBackground = run;
}

bool AppHost::NothingDrawn() {
    return State().nothingDrawn;
}
void AppHost::SetNothingDrawn(bool nothingDrawn) {
    State().nothingDrawn = nothingDrawn;
}

bool AppHost::IsPaused() {
    return State().paused;
}
void AppHost::SetPaused(bool paused) {
    auto& s = State();
    // Setting the same state again raises nothing. The flag is stored before the raise, so a
    // handler that asks IsPaused sees the new state.
    if (s.paused == paused) return;
    s.paused = paused;
    s.pauseEvent.Raise(paused);
}
Event<bool>& AppHost::PauseEvent() {
    return State().pauseEvent;
}

void AppHost::OpenUrl(std::string_view url) {
    auto& s = State();
    s.openedUrls.emplace_back(url);
    Log::Info("Open URL: " + std::string(url));
    if (s.urlOpener) s.urlOpener(s.openedUrls.back());
}

const std::vector<std::string>& AppHost::OpenedUrls() {
    return State().openedUrls;
}

void AppHost::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

// Returns a copy, because the map may change or be dropped once the lock is released. A key stored
// with empty text gives that text, not the default.
std::string AppHost::Setting(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(SettingsMutex());
    auto& settings = Settings();
    auto it = settings.find(key);
    return it == settings.end() ? std::string(defaultValue) : it->second;
}

// Going through Settings() loads the resource first, so the new value overrides the loaded one. It
// lives in memory only and is lost on ReloadSettings.
void AppHost::SetSetting(std::string_view key, std::string_view value) {
    std::lock_guard lock(SettingsMutex());
    Settings()[std::string(key)] = std::string(value);
}

void AppHost::ReloadSettings() {
    std::lock_guard lock(SettingsMutex());
    State().settings.reset();
}

// These values repeat the initialisers of HostState, so a changed default must be changed in both
// places. The pause flag is cleared directly, so listeners are not told. Calling ReloadSettings
// from here would lock the same non-recursive mutex twice.
void AppHost::Reset() {
    std::lock_guard lock(SettingsMutex());
    auto& s = State();
    s.editor = false;
    s.playing = true;
    s.platform = PlatformKind::Desktop;
    s.quitRequested = false;
    s.targetFrameRate = 60;
    s.runInBackground = false;
    s.nothingDrawn = false;
    s.paused = false;
    s.openedUrls.clear();
    s.urlOpener = nullptr;
    s.settings.reset();
}

}  // namespace Platform
