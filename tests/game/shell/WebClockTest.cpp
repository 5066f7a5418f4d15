/*
 * Checks how the game clock follows a time service through an offset added to the device clock.
 * The first use takes the stored offset and starts a sync in the background, and frames run until
 * the answer replaces the offset or a failure leaves it. Local servers play the service in real
 * time while the device clock is fake and stands still, so the offsets are exact however long a
 * request takes. The service has to be set before the sync that is to use it, because the base
 * fixture leaves the host empty.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ShellFixture.h"
#include "game/shell/TimerWebSync.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/LoopbackServer.h"

namespace {

using Mirelock::App::Web::TimerWebSync;
using Platform::Duration;

// No test here sets a language after the fixture's reset, so the toast comes in English.
constexpr const char* kToast = "Network is unavailable. Check your connection and try again.";

class WebClockTest : public ShellTest::ShellTestBase {
protected:
    // Replaces the empty host set by the base fixture. After the first use, a new setting needs an
    // explicit InitSyncTime to be tried.
    void UseService(int port) {
        Platform::AppHost::SetSetting(TimerWebSync::HostSetting, "127.0.0.1");
        Platform::AppHost::SetSetting(TimerWebSync::PortSetting, std::to_string(port));
    }
    // Frames (with a little real time for the worker) until the sync has ended; the frames run meanwhile.
    int RunUntilSynced(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // The limit is measured on the real steady clock, because the fake one moves only when a
        // test moves it. When time runs out the loop just ends, and the caller's own checks then
        // fail instead of the run hanging.
        const auto end = std::chrono::steady_clock::now() + limit;
        int frames = 0;
        while (TimerWebSync::Instance()->IsSyncing() && std::chrono::steady_clock::now() < end) {
            Engine().AdvanceFrames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The count tells the caller how many frames ran while the sync was still busy.
        return frames;
    }
    static std::int64_t UnixMs(Platform::DateTime t) { return t.ToUnixMs(); }
    // The service answers "time" = the device clock + `ahead`.
    void AnswerAhead(PlatformTest::LoopbackServer& server, Duration ahead) {
        // The answer is fixed here, before any request. With the device clock standing still, 90 s
        // ahead gives an offset of exactly 90 s, whatever the real delay.
        const std::string body = "{\"time\":" + std::to_string(UnixMs(Platform::UtcClock::Now() + ahead)) + "}";
        // The handler keeps its own copy of the body, since it runs after this function has
        // returned.
        server.Get("/time", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        server.Start();
    }
};

TEST_F(WebClockTest, ASuccessfulSyncPutsTheGameClockOnTheServiceTime) {
    PlatformTest::LoopbackServer server;
    AnswerAhead(server, Duration::FromSeconds(90));
    UseService(server.Port());
    Platform::LogCapture capture;
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::UtcClock::Now());  // the first use starts a sync, never waits
    RunUntilSynced();
    EXPECT_EQ(TimerWebSync::Instance()->Offset(), Duration::FromSeconds(90));
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::UtcClock::Now() + Duration::FromSeconds(90));
    EXPECT_TRUE(capture.Contains("time:\nReceived: {\"time\":"));
    EXPECT_TRUE(capture.Contains("gap from web: 00:01:30"));
    EXPECT_FALSE(capture.Contains("toast:"));
    // The device clock moving changes nothing once synced: the offset keeps the service's time.
    _clock.Advance(Duration::FromHours(5));
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::UtcClock::Now() + Duration::FromSeconds(90));
}

// Zero is a valid time and not a missing one: the offset becomes minus the device time, and the
// sum is the start of 1970.
TEST_F(WebClockTest, TimeZeroSetsTheOffsetToMinusTheDeviceTimeSince1970) {
    PlatformTest::LoopbackServer server;
    server.Get("/time", [](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"time":0})", "x"); });
    server.Start();
    UseService(server.Port());
    TimerWebSync::GetTime();
    RunUntilSynced();
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::DateTime::FromUnixMs(0));
}

TEST_F(WebClockTest, ErrorsLeaveTheOffsetAndShowTheToast) {
    // Stored before the first use of the clock, which reads it. A value other than zero shows that
    // a failure keeps the offset instead of clearing it.
    Platform::PrefsStore::SetString(TimerWebSync::PrefsKey, "00:05:00");
    struct Case {
        const char* name;
        int status;          // for the HTTP server; 0: the raw listener
        std::string reply;   // the raw listener's bytes (empty: it drops the connection)
        const char* logged;  // what the log must hold
        Platform::LogLevel level;
    };
    // An HTTP error status is logged as an error, a broken connection as a warning. The cut-off
    // answer promises 50 bytes, sends 4 and closes.
    for (const Case& c : {Case{"protocol error", 500, "", "time: HTTP Error: HTTP/1.1 500 Internal Server Error",
                               Platform::LogLevel::Error},
                          Case{"dropped connection", 0, "", "time: Error: ", Platform::LogLevel::Warning},
                          Case{"cut-off answer", 0, "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"ti",
                               "time: Error: ", Platform::LogLevel::Warning}}) {
        SCOPED_TRACE(c.name);
        // Both servers live for one pass, so the one in use stays up until the sync has ended.
        std::unique_ptr<PlatformTest::LoopbackServer> http;
        std::unique_ptr<PlatformTest::RawLoopbackServer> raw;
        if (c.status) {
            http = std::make_unique<PlatformTest::LoopbackServer>();
            http->Get("/time", [s = c.status](const httplib::Request&, httplib::Response& res) { res.status = s; });
            http->Start();
            UseService(http->Port());
        } else {
            raw = std::make_unique<PlatformTest::RawLoopbackServer>(c.reply);
            UseService(raw->Port());
        }
        // A new capture for each case keeps the count of one log entry free of the earlier cases.
        Platform::LogCapture capture;
        TimerWebSync::Instance()->InitSyncTime();
        RunUntilSynced();
        EXPECT_EQ(TimerWebSync::Instance()->Offset(), Duration::FromMinutes(5));  // the stored value stands
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_EQ(capture.Count(c.level), 1);
        // Toasts of earlier cases may still be on screen, so only the newest is compared. The
        // check for an empty list must stop the test, as back() needs an element.
        ASSERT_FALSE(ShellTest::ToastTexts().empty());
        EXPECT_EQ(ShellTest::ToastTexts().back(), kToast);
    }
}

// The request itself succeeds, so the player is not told of a network fault; one warning in the
// log is all. The bodies cover broken JSON, a missing key, text for a number, a number far beyond
// 64-bit milliseconds, an array and an empty object.
TEST_F(WebClockTest, AnAnswerThatIsNoTimeLeavesTheOffsetWithoutAToast) {
    for (const char* body : {"hello", "{\"notime\":5}", "{\"time\":\"soon\"}", "{\"time\":1e300}", "[1]", "{}"}) {
        SCOPED_TRACE(body);
        PlatformTest::LoopbackServer server;
        server.Get("/time", [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "x"); });
        server.Start();
        UseService(server.Port());
        Platform::LogCapture capture;
        TimerWebSync::Instance()->InitSyncTime();
        RunUntilSynced();
        EXPECT_EQ(TimerWebSync::Instance()->Offset(), Duration::Zero());
        EXPECT_TRUE(capture.Contains("the answer is no time"));
        EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), 1);
        EXPECT_TRUE(ShellTest::ToastTexts().empty());
    }
}

TEST_F(WebClockTest, ASlowServiceNeverHoldsUpTheFrames) {
    PlatformTest::LoopbackServer server;
    const std::string body =
        "{\"time\":" + std::to_string(UnixMs(Platform::UtcClock::Now() + Duration::FromHours(1))) + "}";
    server.Get("/time", [body](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back on the server's side for longer than the five frames below may
        // take.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(body, "x");
    });
    server.Start();
    UseService(server.Port());
    TimerWebSync::GetTime();
    const auto start = std::chrono::steady_clock::now();
    Engine().AdvanceFrames(5);
    // The bound is half the server's delay: frames that waited for the answer would need at least
    // 300 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_TRUE(TimerWebSync::Instance()->IsSyncing());
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::UtcClock::Now());  // the device clock meanwhile
    // Each turn sleeps at least 2 ms, so the rest of the 300 ms fits at most about 150 frames.
    // Asking for only 20 leaves room for coarse sleeps.
    EXPECT_GT(RunUntilSynced(), 20);
    EXPECT_EQ(TimerWebSync::Instance()->Offset(), Duration::FromHours(1));
}

// With an empty host no sync starts at all: the clock logs its choice and shows no toast. Only a
// set but unreachable service counts as a network failure.
TEST_F(WebClockTest, WithoutAServiceTheGameRunsOnTheDeviceClock) {
    Platform::LogCapture capture;
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::UtcClock::Now());
    EXPECT_FALSE(TimerWebSync::Instance()->IsSyncing());
    EXPECT_TRUE(capture.Contains("the game clock is the device clock"));
    // A refused connection: the toast, and the device clock.
    UseService(PlatformTest::ClosedLoopbackPort());
    TimerWebSync::Instance()->InitSyncTime();
    RunUntilSynced();
    // Comparing the whole list also proves that the first part, without a service, left no toast.
    EXPECT_EQ(ShellTest::ToastTexts(), std::vector<std::string>{kToast});
    EXPECT_EQ(TimerWebSync::GetTime(), Platform::UtcClock::Now());
}

// The stored offset of -30 s and the service's +2 minutes differ in sign and size, so each check
// shows which of the two is in force.
TEST_F(WebClockTest, TheOffsetIsStoredOnlyWhenDisabledAndAResumeGoesBackToTheStoredOne) {
    Platform::PrefsStore::SetString(TimerWebSync::PrefsKey, "-00:00:30");
    PlatformTest::LoopbackServer server;
    AnswerAhead(server, Duration::FromMinutes(2));
    UseService(server.Port());
    Platform::LogCapture capture;
    TimerWebSync::GetTime();
    EXPECT_EQ(TimerWebSync::Instance()->Offset(), -Duration::FromSeconds(30));  // from prefs until the answer
    EXPECT_TRUE(capture.Contains("gap from prefs: -00:00:30"));
    RunUntilSynced();
    EXPECT_EQ(TimerWebSync::Instance()->Offset(), Duration::FromMinutes(2));
    EXPECT_EQ(Platform::PrefsStore::GetString(TimerWebSync::PrefsKey), "-00:00:30");  // not stored yet

    Platform::AppHost::SetPaused(true);
    // The resume takes up the stored offset again and starts another sync. The server repeats its
    // fixed answer and the device clock has not moved, so the result is 2 minutes once more.
    Platform::AppHost::SetPaused(false);
    EXPECT_TRUE(capture.Contains("pause: True"));
    EXPECT_TRUE(capture.Contains("pause: False"));
    EXPECT_EQ(TimerWebSync::Instance()->Offset(), -Duration::FromSeconds(30));  // reset until the new answer
    RunUntilSynced();
    EXPECT_EQ(TimerWebSync::Instance()->Offset(), Duration::FromMinutes(2));

    // Destroying the object disables it, and that is when the offset is written.
    Engine().DestroyNow(&TimerWebSync::Instance()->Object());
    // Reloads first, so that the check is not met by a value merely held in memory.
    Platform::PrefsStore::Reload();
    EXPECT_EQ(Platform::PrefsStore::GetString(TimerWebSync::PrefsKey), "00:02:00");
}

}  // namespace
