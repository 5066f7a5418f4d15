/*
 * Runs saved timers and the energy countdown built on them against a fake device clock, so every
 * expected date, time left and notice is an exact sum. Timers are looked up by id and live in the
 * current save, which is why a preset is made current before each test. The energy tests add a
 * menu counter whose ticks credit finished intervals, while spending and adding energy start, keep
 * or drop the countdown and move its notice. Clock steps and frames are driven separately: moving
 * the clock makes units due, and frames let the counter collect them.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskEnergyHandler.h"
#include "platform/i18n/Localizer.h"
#include "platform/json/Json.h"
#include "platform/notify/NotificationCenter.h"

namespace {

using Mirelock::App::Json::DevSaveFactory;
using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::Json::TimerJson;
using Mirelock::UI::ResourcesUI::VeskEnergyHandler;
using Platform::Duration;
using NotificationType = Mirelock::App::NotificationMaster::NotificationType;

class TimerTest : public ShellTest::ShellTestBase {
protected:
    // The base set-up must come first: its reset empties the texts and the save, and would wipe
    // the language and the preset if it ran after them.
    void SetUp() override {
        ShellTestBase::SetUp();
        // The expected time texts and notification titles below are the Russian ones.
        Platform::Localizer::SetLanguage("Russian");
        _save = UsePreset(0, 1);
    }
    Platform::DateTime Now() const { return Platform::UtcClock::Now(); }
    std::shared_ptr<Mirelock::Json::VeskSaveJson> _save;
};

// Progress is the elapsed share of the interval, held at 1 once the timer has ended, and readiness
// begins exactly at the end.
TEST_F(TimerTest, ProgressReadinessAndTheTimeLeft) {
    auto timer = TimerJson::CreateOrGetTimerWithId("Chest_test", Duration::FromMinutes(10));
    EXPECT_EQ(timer->startDate, Now());
    EXPECT_FLOAT_EQ(timer->GetTimerProgress(), 0.0f);
    _clock.Advance(Duration::FromMinutes(5));
    EXPECT_FLOAT_EQ(timer->GetTimerProgress(), 0.5f);
    // 300 s + 299.9 s = 599.9 s of 600, so the timer is still 0.1 s short.
    _clock.Advance(Duration::FromSeconds(299.9));
    EXPECT_FALSE(TimerJson::IsReady("Chest_test"));
    _clock.Advance(Duration::FromMilliseconds(100));  // exactly 10 minutes
    EXPECT_TRUE(TimerJson::IsReady("Chest_test"));
    _clock.Advance(Duration::FromHours(1));
    EXPECT_FLOAT_EQ(timer->GetTimerProgress(), 1.0f);
    EXPECT_EQ(timer->GetTimeLeftFormatted(), "1с");  // an ended timer shows 1 s

    // The timer ended an hour ago; the reset starts a full 10 minutes from the present clock.
    timer->Reset();
    _clock.Advance(Duration::FromSeconds(600 - 299.5));
    EXPECT_EQ(timer->GetTimeLeftFormatted(), "5м ");  // 299.5 s left reads as 300 s
    // Moves on 240.1 s. A remainder of 59.4 s tells rounding up from rounding to the nearest
    // second, which would give 59. The minutes keep their trailing space when no seconds follow.
    _clock.Advance(Duration::FromSeconds(299.5 - 59.4));
    EXPECT_EQ(timer->GetTimeLeftFormatted(), "1м ");  // 59.4 s reads as 60 s
}

// Each call moves the start by one interval instead of to the present, so time already waited
// counts towards the next unit.
TEST_F(TimerTest, SubtractingAnIntervalStartsTheNextWhereTheLastEnded) {
    auto timer = TimerJson::CreateOrGetTimerWithId("VeskEnergy", Duration::FromMinutes(10));
    timer->startDate = Now() - Duration::FromMinutes(35);  // ended 25 minutes ago
    // The start goes from 35 to 25 minutes ago, so this interval ended 15 minutes ago. Two more
    // calls put the start 5 minutes ago, with 5 of 10 minutes left.
    timer->SubstractInterval();
    EXPECT_TRUE(timer->IsReady());
    EXPECT_EQ(timer->GetTimeLeft(), -Duration::FromMinutes(15));
    timer->SubstractInterval();
    timer->SubstractInterval();
    EXPECT_EQ(timer->GetTimeLeft(), Duration::FromMinutes(5));
}

// The preset already holds this timer at 24 hours, so the 3 minutes asked for are ignored. The
// reset without a notification type changes only the start; the one with a type also replaces the
// interval.
TEST_F(TimerTest, CreateKeepsAnExistingIntervalAndResetWithANotificationTakesTheNewOne) {
    auto timer = TimerJson::CreateOrGetTimerWithId("DailyChest", Duration::FromMinutes(3));
    EXPECT_EQ(timer->interval, Duration::FromHours(24));
    auto same = TimerJson::CreateOrSetTimerWithIdAndReset("DailyChest", Duration::FromMinutes(3));
    EXPECT_EQ(same, timer);
    EXPECT_EQ(timer->interval, Duration::FromHours(24));
    EXPECT_EQ(timer->startDate, Now());
    _clock.Advance(Duration::FromMinutes(1));
    TimerJson::CreateOrSetTimerWithIdAndReset("DailyChest", Duration::FromMinutes(30), NotificationType::DailyChest);
    EXPECT_EQ(timer->interval, Duration::FromMinutes(30));
    const auto pending = Platform::NotificationCenter::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireTime, Now() + Duration::FromMinutes(30));
    EXPECT_EQ(pending[0].title, "Доступен сундук");
    // The timer remembers the id of its notification, which ties the two together when the notice
    // has to be cancelled or moved.
    EXPECT_EQ(timer->notificationId, pending[0].id);
}

TEST_F(TimerTest, ATimerWithoutAPositiveIntervalIsReadyAtOnce) {
    // (interval - left) / interval has no value at 0; such a timer has nothing to wait for.
    for (Duration interval : {Duration::Zero(), -Duration::FromMinutes(5)}) {
        // Both passes use the same id, so the second one finds the timer of the first and must
        // replace its zero interval with the negative one.
        auto timer = TimerJson::CreateOrSetTimerWithIdAndReset("Zero", interval, NotificationType::LockedChest);
        EXPECT_TRUE(timer->IsReady());
        EXPECT_FLOAT_EQ(timer->GetTimerProgress(), 1.0f);
    }
    EXPECT_TRUE(Platform::NotificationCenter::Pending().empty());  // an end in the past schedules nothing
}

// Queries take a null, empty or unknown id quietly, with a null pointer or false. A reset by id
// needs an existing timer and throws otherwise.
TEST_F(TimerTest, NoIdNamesNoTimerAndResettingAMissingOneIsAnError) {
    EXPECT_EQ(TimerJson::GetById(std::nullopt), nullptr);
    EXPECT_EQ(TimerJson::GetById(std::string()), nullptr);
    EXPECT_FALSE(TimerJson::IsReady(std::string()));
    EXPECT_FALSE(TimerJson::IsReady("nowhere"));
    EXPECT_THROW(TimerJson::ResetTimerById("nowhere", NotificationType::LockedChest), std::out_of_range);
}

// The timer starts at 07:08:09.7 and ends at 19.7; at 19.2 it is still running. The save keeps the
// start as 09, so the copy read back ends at 19.0 and is already ready.
TEST_F(TimerTest, ASavedTimerLosesItsFractionOfASecond) {
    _clock.Advance(Duration::FromMilliseconds(700));
    auto timer = TimerJson::CreateOrGetTimerWithId("Chest_frac", Duration::FromSeconds(10));
    _clock.Advance(Duration::FromSeconds(9.5));
    EXPECT_FALSE(timer->IsReady());
    auto reread = Persistence::ReadSaveText(Platform::ToJsonText(*_save), "test");
    EXPECT_TRUE(reread->timers["Chest_frac"]->IsReady());  // up to a second earlier after the round trip
    EXPECT_EQ(timer->ToString(), "start: 05/06/2026 07:08:09 interval: 00:00:10");
}

// The notice must go with the timer, or the player would be told of a chest that has no timer any
// more.
TEST_F(TimerTest, RemovingATimerCancelsItsNotification) {
    TimerJson::CreateOrGetTimerWithId("Chest_x", Duration::FromMinutes(1), NotificationType::LockedChest);
    ASSERT_EQ(Platform::NotificationCenter::Pending().size(), 1u);
    TimerJson::RemoveTimerByIdAndCommit("Chest_x");
    EXPECT_TRUE(Platform::NotificationCenter::Pending().empty());
    EXPECT_FALSE(_save->timers.contains("Chest_x"));
}

class EnergyTest : public TimerTest {
protected:
    void SetUp() override {
        TimerTest::SetUp();
        // With a frame as long as the counter's update interval, the frame counts in the tests
        // below are tick counts.
        Engine().SetFrameDelta(VeskEnergyHandler::updateInterval);  // one frame, one tick
    }
    int Energy() { return _save->ValueOf(Supplies::VeskEnergy); }
    // Writes the amount directly, past Spend and Add, so no countdown or notice starts. Tests that
    // use it create the timer themselves.
    void SetEnergy(int amount) { _save->resources.insert_or_assign("VeskEnergy", amount); }
    // The menu's energy counter appears (the menu scene starts); its first frame already ticks.
    VeskEnergyHandler* OpenMenu() {
        auto* handler = Engine().CreateObject("Energy")->AddComponent<VeskEnergyHandler>();
        Engine().AdvanceFrames(1);
        return handler;
    }
    // Picks the energy notices by their Russian title, so notices of other kinds do not disturb
    // the counts.
    std::vector<Platform::LocalNotification> EnergyNotices() {
        std::vector<Platform::LocalNotification> out;
        for (const auto& n : Platform::NotificationCenter::Pending())
            if (n.title == "Весковая энергия") out.push_back(n);
        return out;
    }
};

// The preset starts at the cap of 10. The countdown and its notice come from the spending itself,
// before the next tick.
TEST_F(EnergyTest, AtTheCapThereIsNoTimerAndSpendingOneStartsTheCountdown) {
    auto* handler = OpenMenu();
    EXPECT_FALSE(_save->timers.contains("VeskEnergy"));
    EXPECT_EQ(handler->TimerText(), "");
    _save->Spend(Supplies::VeskEnergy, 1);
    ASSERT_TRUE(_save->timers.contains("VeskEnergy"));
    EXPECT_EQ(_save->timers["VeskEnergy"]->startDate, Now());
    const auto notices = EnergyNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].fireTime, Now() + Duration::FromMinutes(10));
    Engine().AdvanceFrames(1);
    EXPECT_EQ(handler->TimerText(), "10м ");
}

TEST_F(EnergyTest, SpendingBelowTheCapKeepsTheCountdownAndMovesTheNotice) {
    auto* handler = OpenMenu();
    _save->Spend(Supplies::VeskEnergy, 2);  // 8
    _clock.Advance(Duration::FromMinutes(7));
    Engine().AdvanceFrames(1);
    _save->Spend(Supplies::VeskEnergy, 1);  // 7
    Engine().AdvanceFrames(1);
    EXPECT_EQ(handler->TimerText(), "3м 1с");  // 180 s left
    const auto notices = EnergyNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice is counted from the moment of spending: 3 units missing at 10 minutes each make
    // 30, without taking off the 7 minutes already run.
    EXPECT_EQ(notices[0].fireTime, Now() + Duration::FromMinutes(30));
}

// The timer started 8 minutes before leaving, so 43 minutes have passed on return: four whole
// units and 3 minutes of the fifth.
TEST_F(EnergyTest, UnitsMissedWhileAwayAreCreditedOnePerTick) {
    SetEnergy(5);
    auto timer = TimerJson::CreateOrGetTimerWithId("VeskEnergy", Duration::FromMinutes(10));
    timer->startDate = Now() - Duration::FromMinutes(8);  // the unit is due 2 minutes after leaving
    _clock.Advance(Duration::FromMinutes(35));
    auto* handler = OpenMenu();
    EXPECT_EQ(Energy(), 6);
    // The first unit came with the menu's first frame. Three more ticks bring 7, 8 and 9, and the
    // last finds nothing due, leaving 7 minutes to wait.
    for (int want : {7, 8, 9, 9}) {
        Engine().AdvanceFrames(1);
        EXPECT_EQ(Energy(), want);
    }
    EXPECT_EQ(handler->TimerText(), "7м ");
    EXPECT_EQ(_data.Get("save.json").find("\"VeskEnergy\":9") != std::string::npos, true);  // each unit committed
}

// Two hours are 12 intervals, but only 7 units are missing. The 11 ticks are more than enough, and
// the surplus intervals are dropped with the timer.
TEST_F(EnergyTest, ALongAbsenceFillsUpToTheCapAndThenStops) {
    SetEnergy(3);
    TimerJson::CreateOrGetTimerWithId("VeskEnergy", Duration::FromMinutes(10));
    _clock.Advance(Duration::FromHours(2));
    auto* handler = OpenMenu();
    Engine().AdvanceFrames(10);
    EXPECT_EQ(Energy(), 10);
    EXPECT_FALSE(_save->timers.contains("VeskEnergy"));
    EXPECT_EQ(handler->HeldTimer(), nullptr);
    EXPECT_EQ(handler->TimerText(), "");
}

TEST_F(EnergyTest, ARewardAboveTheCapCancelsTheNoticeAndSchedulesNone) {
    OpenMenu();
    _save->Spend(Supplies::VeskEnergy, 1);
    ASSERT_EQ(EnergyNotices().size(), 1u);
    _save->Add(Supplies::VeskEnergy, 3);  // 12
    EXPECT_TRUE(EnergyNotices().empty());
    EXPECT_FALSE(_save->timers.contains("VeskEnergy"));
    // A separate timer carries the notice. At 12 of 10 the missing amount is negative, and so is
    // its interval, which schedules nothing.
    EXPECT_LT(_save->timers["VeskEnergy_notification"]->interval, Duration::Zero());
}

// Only reaching the cap ends the countdown. Here 4 of 10 minutes have run and 6 remain, while the
// notice is set anew for the 2 units still missing.
TEST_F(EnergyTest, EnergyFromElsewhereBelowTheCapLeavesTheRunningUnitAlone) {
    auto* handler = OpenMenu();
    _save->Spend(Supplies::VeskEnergy, 3);  // 7
    const auto start = _save->timers["VeskEnergy"]->startDate;
    _clock.Advance(Duration::FromMinutes(4));
    _save->Add(Supplies::VeskEnergy, 1);  // 8, an advert's gift
    Engine().AdvanceFrames(1);
    EXPECT_EQ(_save->timers["VeskEnergy"]->startDate, start);
    EXPECT_EQ(handler->TimerText(), "6м ");
    EXPECT_EQ(EnergyNotices()[0].fireTime, Now() + Duration::FromMinutes(20));
}

}  // namespace
