/*
 * Exercises three process-wide services: analytics events written as JSON lines or handed to a
 * sink, local notifications, and the application's pause event. Their state is static and outlives
 * a test, so the fixtures reset it on both sides, and the pause test does so at its end. A fake
 * clock stands in for real time, which makes the written timestamps exact and lets notifications
 * fall due without waiting. Advancing the clock fires nothing by itself: a notification moves from
 * pending to displayed when Poll finds it due.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/AppHost.h"
#include "platform/fs/FileSystem.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/time/Clock.h"

namespace {

using Platform::AnalyticsService;
using Platform::DateTime;
using Platform::Duration;
using Platform::NotificationCenter;

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(_temp.Path());
        // With no sink installed, events go to the file in the data folder; a sink takes them
        // instead of the file.
        AnalyticsService::SetSink(nullptr);
        AnalyticsService::ClearRecord();
    }
    void TearDown() override {
        // The record is cleared while the data path still points into the temporary folder, and
        // the path is dropped before _temp is destroyed along with the fixture.
        AnalyticsService::ClearRecord();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    PlatformTest::TempFolder _temp;
    // Months count from 1, so the parts 3, 4 are written as 03-04. The clock is faked before SetUp
    // runs.
    Platform::ScopedFakeClock _clock{DateTime::FromParts(2026, 3, 4, 5, 6, 7)};
};

TEST_F(AnalyticsServiceTest, EventsAreAppendedAsJsonLinesInTheDataFolder) {
    AnalyticsService::LogEvent("open");
    AnalyticsService::LogEvent("start", "00000001", 1);
    // A missing label or value leaves its key out instead of writing null, and every line, the
    // last included, ends with a newline.
    EXPECT_EQ(_temp.Get("analytics.jsonl"),
              "{\"time\":\"2026-03-04T05:06:07Z\",\"event\":\"open\"}\n"
              "{\"time\":\"2026-03-04T05:06:07Z\",\"event\":\"start\",\"label\":\"00000001\",\"value\":1}\n");
    ASSERT_EQ(AnalyticsService::Recorded().size(), 2u);
    EXPECT_FALSE(AnalyticsService::Recorded()[0].label.has_value());
    EXPECT_EQ(AnalyticsService::Recorded()[1].value, 1);
}

TEST_F(AnalyticsServiceTest, AnInstalledSinkReceivesEveryEvent) {
    struct Counting : Platform::IAnalyticsSink {
        int count = 0;
        void Send(const Platform::AnalyticsEvent&) override { ++count; }
    };
    auto sink = std::make_shared<Counting>();
    AnalyticsService::SetSink(sink);
    AnalyticsService::LogEvent("fail", "00000003", 2);
    EXPECT_EQ(sink->count, 1);
    EXPECT_FALSE(Platform::FileSystem::Exists(_temp / "analytics.jsonl"));
    // Otherwise the service could keep this test's sink for whatever logs an event next.
    AnalyticsService::SetSink(nullptr);
}

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationCenter::Reset(); }
    void TearDown() override { NotificationCenter::Reset(); }
    Platform::ScopedFakeClock _clock{DateTime::FromParts(2026, 1, 1, 12, 0, 0)};
};

TEST_F(NotificationCenterTest, DueNotificationsAreDisplayedAndReceivedInFireOrder) {
    NotificationCenter::RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    EXPECT_TRUE(NotificationCenter::HasChannel("channel_id"));
    const DateTime now = Platform::UtcClock::Now();
    // The later notification is scheduled first, so fire order and scheduling order differ and the
    // check below can tell them apart.
    const int late = NotificationCenter::Schedule("channel_id", "B", "b", "icon", now + Duration::FromMinutes(2));
    const int early = NotificationCenter::Schedule("channel_id", "A", "a", "icon", now + Duration::FromMinutes(1));
    EXPECT_NE(late, early);
    std::vector<int> received;
    // Declared after received, so the subscription ends before the vector its callback writes to
    // is destroyed.
    Platform::ScopedSubscription<const Platform::LocalNotification&> sub(
        NotificationCenter::Received(), [&](const Platform::LocalNotification& n) { received.push_back(n.id); });
    NotificationCenter::Poll();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(NotificationCenter::Pending().size(), 2u);
    // Three minutes pass both due times, 1 and 2 minutes, so a single Poll has to deliver both and
    // sort them by time.
    _clock.Advance(Duration::FromMinutes(3));
    NotificationCenter::Poll();
    EXPECT_EQ(received, (std::vector<int>{early, late}));
    EXPECT_EQ(NotificationCenter::Displayed().size(), 2u);
    NotificationCenter::Poll();  // displayed ones are not received again
    EXPECT_EQ(received.size(), 2u);
    NotificationCenter::CancelAllDisplayed();
    EXPECT_TRUE(NotificationCenter::Displayed().empty());
}

TEST_F(NotificationCenterTest, CancelledNotificationsNeverFire) {
    const DateTime now = Platform::UtcClock::Now();
    const int id = NotificationCenter::Schedule("channel_id", "A", "a", "icon", now + Duration::FromSeconds(1));
    NotificationCenter::Cancel(id);
    NotificationCenter::Cancel(id + 100);  // unknown: ignored
    // Well past the due time of 1 s, so the cancellation is the only reason left for nothing to
    // fire.
    _clock.Advance(Duration::FromSeconds(5));
    NotificationCenter::Poll();
    EXPECT_TRUE(NotificationCenter::Displayed().empty());
    EXPECT_TRUE(NotificationCenter::Pending().empty());
}

TEST(AppHostPauseTest, PauseEventFiresOnChangesOnly) {
    std::vector<bool> seen;
    Platform::ScopedSubscription<bool> sub(Platform::AppHost::PauseEvent(), [&](bool p) { seen.push_back(p); });
    Platform::AppHost::SetPaused(true);
    // Setting the value it already has raises no event, hence two entries from three calls.
    Platform::AppHost::SetPaused(true);
    Platform::AppHost::SetPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // There is no fixture here to restore the static state. The list has been compared already, so
    // an event raised by the reset could not upset the test.
    Platform::AppHost::Reset();
}

}  // namespace
