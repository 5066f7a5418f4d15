// Notifications, analytics events and localised texts of the shell.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/Analytics.h"
#include "game/shell/BuildRecords.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/FileUtils.h"
#include "game/shell/NotificationMaster.h"
#include "game/shell/TimeFormat.h"
#include "game/shell/VeskText.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localizer.h"
#include "platform/notify/NotificationCenter.h"

namespace {

using Mirelock::App::NotificationMaster;
using Mirelock::App::Json::DevSaveFactory;
using Mirelock::App::Json::Persistence;
using Mirelock::App::Utils::TimeFormat;
using Mirelock::App::Utils::VeskText;
using Mirelock::App::Utils::VeskTextTab;
using Platform::Duration;
using Platform::NotificationCenter;
using Type = NotificationMaster::NotificationType;

class NotificationMasterTest : public ShellTest::ShellTestBase {
protected:
    Platform::DateTime Now() { return Platform::UtcClock::Now(); }
};

TEST_F(NotificationMasterTest, ReschedulingCancelsTheOldOneAndLeavesExactlyOne) {
    // The -1 stands for no earlier notification. Callers keep the returned id and pass it in next
    // time, which is how the old one gets cancelled.
    int id = NotificationMaster::SendNotification(Now() + Duration::FromMinutes(5), -1, Type::LockedChest);
    ASSERT_NE(id, -1);
    id = NotificationMaster::SendNotification(Now() + Duration::FromMinutes(9), id, Type::LockedChest);
    const auto pending = NotificationCenter::Pending();
    // Without the cancelling, the five-minute notification would still be pending beside the
    // nine-minute one.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, id);
    EXPECT_EQ(pending[0].title, "Сундук открыт");
    EXPECT_EQ(pending[0].text, "Вы можете забрать содержимое сундука.");
    EXPECT_EQ(pending[0].largeIcon, "vesk_ritual_big");
    EXPECT_EQ(pending[0].channel, "channel_id");
}

TEST_F(NotificationMasterTest, APastFireTimeCancelsThePreviousAndKeepsItsId) {
    const int id = NotificationMaster::SendNotification(Now() + Duration::FromMinutes(5), -1, Type::VeskEnergy);
    // The id comes back although its notification is gone, so a returned id doesn't prove that
    // anything is scheduled.
    EXPECT_EQ(NotificationMaster::SendNotification(Now() - Duration::FromSeconds(1), id, Type::VeskEnergy), id);
    EXPECT_TRUE(NotificationCenter::Pending().empty());
    // A later rescheduling cancels that stale id again without harm.
    const int next = NotificationMaster::SendNotification(Now() + Duration::FromMinutes(1), id, Type::VeskEnergy);
    EXPECT_NE(next, id);
    EXPECT_EQ(NotificationCenter::Pending().size(), 1u);
    Platform::LogCapture capture;
    EXPECT_EQ(NotificationMaster::SendNotification(Now(), -1, static_cast<Type>(9)), -1);
    EXPECT_TRUE(capture.Contains("no such notificationTypeId: 9"));
}

TEST_F(NotificationMasterTest, InitClearsTheTrayAndTheGamesOwnArrivalsAreWithdrawn) {
    // A foreign channel, to tell a withdrawal of the game's own notifications from a general
    // clearing of the tray.
    NotificationCenter::RegisterChannel({"other", "Other", "", 3});
    NotificationMaster::Init();
    EXPECT_TRUE(NotificationCenter::HasChannel("channel_id"));
    NotificationMaster::SendNotification(Now() + Duration::FromSeconds(1), -1, Type::DailyChest);
    NotificationCenter::Schedule("other", "T", "t", "", Now() + Duration::FromSeconds(1));
    // Both notifications are due after one second. The clock moves past that and a frame runs
    // before the tray is read.
    _clock.Advance(Duration::FromSeconds(2));
    Engine().AdvanceFrames(1);
    const auto tray = NotificationCenter::Displayed();
    ASSERT_EQ(tray.size(), 1u);  // ours is withdrawn while the game runs
    EXPECT_EQ(tray[0].channel, "other");
    Platform::LogCapture capture;
    NotificationMaster::Init();  // a second menu start
    EXPECT_TRUE(capture.Contains("Looks like channel channel_id already created"));
    // Init empties the tray whatever the channel, so the foreign notification that survived the
    // frame goes too. Calling Init again is allowed and only logs that the channel exists.
    EXPECT_TRUE(NotificationCenter::Displayed().empty());
}

class AnalyticsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        UsePreset(0, 1);
    }
};

TEST_F(AnalyticsTest, ABattleStartCountsTheAttemptAndSendsStartAndItsNamedTwin) {
    auto save = Save();
    // Counted before the event is sent, so the start of a first battle goes out with 1.
    save->IncAttempt();
    save->LogStartEvent();
    const auto& sent = Platform::AnalyticsService::Recorded();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "start");
    EXPECT_EQ(sent[0].label, "00000001");
    EXPECT_EQ(sent[0].value, 1);
    // The twin carries the label inside its name and has no label field of its own.
    EXPECT_EQ(sent[1].name, "start_00000001");
    EXPECT_FALSE(sent[1].label.has_value());
    EXPECT_EQ(Persistence::GetAttempts(), 1);
}

TEST_F(AnalyticsTest, TheDifficultyFigureByAttempts) {
    auto save = Save();
    struct Case {
        int attempts, figure;
    };
    // The figure is the share of failed attempts in thousandths, taking the last as the win: 1000
    // * (n - 1) / n, rounded down. Three attempts give 2000 / 3 = 666; computing 1000 - 1000 / 3
    // in integers would give 667. Zero attempts must be handled apart, as the formula would divide
    // by zero.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 500}, Case{3, 666}, Case{4, 750}, Case{1000, 999}}) {
        save->analytics.attempts.insert_or_assign("00000001", c.attempts);
        EXPECT_EQ(save->CalcDifficulty(), c.figure) << c.attempts;
    }
    // The loop left 1000 attempts behind; 3 brings back the figure 666 that the event has to
    // carry.
    save->analytics.attempts.insert_or_assign("00000001", 3);
    save->LogDifficultyEvent();
    save->LogFailEvent();
    EXPECT_EQ(ShellTest::SentEvents(), (std::vector<std::string>{"difficulty:00000001", "fail:00000001"}));
    EXPECT_EQ(Platform::AnalyticsService::Recorded()[0].value, 666);
}

TEST_F(AnalyticsTest, TheAttemptsOfALocationWithoutOneAreZeroAndNothingIsCreated) {
    Save()->location->SetLevel(4);
    EXPECT_EQ(Persistence::GetAttempts(), 0);
    // Reading must not insert a zero, or each visited location would leave an entry in the saved
    // text.
    EXPECT_FALSE(Save()->analytics.attempts.contains("00000004"));
}

TEST_F(AnalyticsTest, InTheEditorEventsOnlyWriteALogLine) {
    Platform::AppHost::SetEditor(true);
    Platform::LogCapture capture;
    Save()->LogEvent("revive", 1);
    EXPECT_TRUE(Platform::AnalyticsService::Recorded().empty());
    EXPECT_TRUE(capture.Contains("LogEvent: revive"));
}

class TextsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        // The expected texts are Russian, so the language is fixed here instead of being left to
        // the default.
        Platform::Localizer::SetLanguage("Russian");
    }
};

TEST_F(TextsTest, ATabFetchesTableSlashKeyAndAMissingKeyIsNone) {
    EXPECT_EQ(VeskTextTab::Windows()["settings"], "Настройки");
    EXPECT_EQ(VeskTextTab::Windows().Item("settings"), Platform::Localizer::Get("Windows/settings"));
    EXPECT_EQ(VeskText::Get(VeskText::Windows, "map_2"), "Чёрный лес");
    EXPECT_EQ(VeskTextTab::Weapons()["MageStuff"], "Посох мага");
    EXPECT_EQ(VeskTextTab("SkillType")["MP"], "Мана");
    EXPECT_EQ(VeskTextTab::Windows()["no_such_key"], std::nullopt);  // none, not the key
    // The key exists in the Windows table, yet a tab searches its own table only and doesn't fall
    // back to another.
    EXPECT_EQ(VeskTextTab::Skills()["settings"], std::nullopt);
}

TEST_F(TextsTest, DurationTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Seconds appear only when positive, with no hours and fewer than four minutes: 239 shows
    // them, 241 doesn't. The day isn't part of that test, so 86401 gives a day and one second.
    // Minutes vanish once there are days, as in 90061. Units other than seconds bring a trailing
    // space, which stays at the end. Negative times keep their sign per unit, but -30 has only
    // seconds and comes out empty.
    for (const Case& c :
         {Case{0, ""}, Case{59, "59с"}, Case{61, "1м 1с"}, Case{180, "3м "}, Case{181, "3м 1с"}, Case{239, "3м 59с"},
          Case{241, "4м "}, Case{3600, "1ч "}, Case{3661, "1ч 1м "}, Case{86400, "1д "}, Case{86401, "1д 1с"},
          Case{90061, "1д 1ч "}, Case{-30, ""}, Case{-3700, "-1ч -1м "}})
        EXPECT_EQ(TimeFormat::Format(c.seconds), c.text) << c.seconds;
    // A missing unit word counts as empty.
    Platform::Localizer::Reset();
    // Numbers and spaces remain when the unit words are gone: one hour and one minute become two
    // ones, each followed by a space.
    EXPECT_EQ(TimeFormat::Format(3661), "1 1 ");
}

TEST_F(TextsTest, TheBuildTextOfTheDeveloperMenus) {
    auto build =
        Mirelock::App::Utils::FileUtils::DeserializeFromResources<Mirelock::App::Json::BuildData>("build-data");
    ASSERT_TRUE(build.has_value());
    Mirelock::App::Json::ReleaseSettings release;
    release.bundleVersionCode = 12;
    // The number comes from the release settings and the date from the build data. With day and
    // month both 01, the expected text doesn't show which is written first.
    EXPECT_EQ(release.BuildText(*build), "build 12\n01/01/2026 00:00:00");
}

}  // namespace
