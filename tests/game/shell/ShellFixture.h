// One test's world for the game shell: a fresh data folder, a fixed UTC clock, a headless engine, no time service,
// seeded ids, and every process-wide store of the shell emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/DevSaveFactory.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/AppHost.h"
#include "platform/async/Task.h"
#include "platform/core/Guid.h"
#include "platform/fs/FileSystem.h"
#include "platform/i18n/Localizer.h"
#include "platform/loop/Engine.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Clock.h"
#include "tests/platform/TempFolder.h"

namespace ShellTest {

inline Platform::DateTime TestNow() {
    return Platform::DateTime::FromParts(2026, 5, 6, 7, 8, 9);
}

// Clears the shell's process-wide state (the save, prefs, hooks, notifications, analytics record, texts).
inline void ResetShellState() {
    Mirelock::App::Json::Persistence::Reset();
    Mirelock::App::ShellHooks::Reset();
    Platform::PrefsStore::Reload();
    Platform::NotificationCenter::Reset();
    Platform::AnalyticsService::ClearRecord();
    Platform::Localizer::Reset();
    Platform::AppHost::Reset();
}

class ShellTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(_data.Path());
        ResetShellState();
        Platform::AppHost::SetSetting(Mirelock::App::Web::TimerWebSync::HostSetting, "");  // no network unless asked
        Platform::Guid::Seed(7);
        _engine = std::make_unique<Platform::Engine>();
    }
    void TearDown() override {
        _engine.reset();
        ResetShellState();
        Platform::Guid::Unseed();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    std::shared_ptr<Mirelock::Json::VeskSaveJson> Save() { return Mirelock::App::Json::Persistence::Save(); }
    // Makes a preset of the developer saves current (not written) and returns it.
    std::shared_ptr<Mirelock::Json::VeskSaveJson> UsePreset(int mapIndex, int level) {
        auto save = Mirelock::App::Json::DevSaveFactory::Get(mapIndex, level);
        Mirelock::App::Json::Persistence::SetSave(save);
        return save;
    }
    Platform::Engine& Engine() { return *_engine; }
    // Runs headless frames of 1/60 s for `seconds` of frame time.
    void Frames(float seconds) { _engine->Advance(seconds); }

    PlatformTest::TempFolder _data;
    Platform::ScopedFakeClock _clock{TestNow()};
    std::unique_ptr<Platform::Engine> _engine;
};

// The messages of the toasts on screen, oldest first.
inline std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    for (auto* window : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<Mirelock::UI::MessageWindow>())
        if (window->Object().Name().rfind("Toast", 0) == 0) texts.push_back(window->MessageText());
    return texts;
}

// Event names (and labels) of what was sent since the test began.
inline std::vector<std::string> SentEvents() {
    std::vector<std::string> names;
    for (const auto& e : Platform::AnalyticsService::Recorded())
        names.push_back(e.label && !e.label->empty() ? e.name + ":" + *e.label : e.name);
    return names;
}

}  // namespace ShellTest
