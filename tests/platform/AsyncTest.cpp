/*
 * Drives coroutine tasks by hand: waits on a delay or on the next frame end only when the test
 * calls MainThread::Pump with the length of a frame. Async::Start runs a task up to its first wait
 * and counts it as running until it finishes or Async::Reset destroys it. An awaited task hands
 * its result or its exception to the awaiter. This state is static, so the fixture resets it
 * around each test. The coroutine lambdas take their data as parameters and capture nothing,
 * because captures would die with the temporary closure while the coroutine still waits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"

namespace {

using Platform::Async;
using Platform::AsyncValue;
using Platform::MainThread;
using Platform::Task;

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override { Async::Reset(); }
    void TearDown() override { Async::Reset(); }
    // Pumps `count` frames of 1/60 s.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) MainThread::Pump(1.0f / 60.0f);
    }
};

// The coroutine keeps only a reference to log across its waits, so the caller's vector must
// outlive the task.
Task<int> Twice(int x, std::vector<std::string>& log) {
    log.push_back("twice starts");
    co_await Platform::Delay(500);
    // Time is in seconds; adding 0.5 before the cast rounds to the nearest millisecond, so a sum
    // of frames just under 0.5 s still prints 500, not 499.
    log.push_back("twice resumes at " + std::to_string(static_cast<int>(MainThread::Time() * 1000 + 0.5)));
    co_return 2 * x;
}

Task<> Chain(std::vector<std::string>& log) {
    log.push_back("chain starts");
    // Awaiting starts Twice within the same call, so both "starts" entries are logged before any
    // pump.
    const int v = co_await Twice(21, log);
    log.push_back("got " + std::to_string(v));
    co_await Platform::NextFrame();
    log.push_back("next frame");
}

TEST_F(AsyncTest, DelaysRunOnPumpedFrameTimeAndTasksChain) {
    std::vector<std::string> log;
    Async::Start(Chain(log), "chain");
    // Started tasks run to their first wait at once.
    EXPECT_EQ(log, (std::vector<std::string>{"chain starts", "twice starts"}));
    EXPECT_EQ(Async::RunningCount(), 1u);
    // 29 / 60 = 0.483 s, just short of the delay.
    Frames(29);
    EXPECT_EQ(log.size(), 2u);
    Frames(1);  // 30 frames: 0.5 s
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "twice resumes at 500");
    EXPECT_EQ(log[3], "got 42");
    // NextFrame waits for a pump, not for time to pass, so a frame of zero length is enough.
    MainThread::Pump(0);
    EXPECT_EQ(log.back(), "next frame");
    EXPECT_EQ(Async::RunningCount(), 0u);
}

TEST_F(AsyncTest, ZeroDelayStillWaitsForTheNextPump) {
    std::vector<std::string> log;
    Async::Start([](std::vector<std::string>& l) -> Task<> {
        co_await Platform::Delay(0);
        l.push_back("after");
    }(log));
    EXPECT_TRUE(log.empty());
    MainThread::Pump(0);
    EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST_F(AsyncTest, AnEscapingExceptionIsLoggedOnce) {
    Platform::LogCapture capture;
    Async::Start(
        []() -> Task<> {
            // Moves the throw out of Start and into the later Pump, where nobody awaits the task
            // and the exception can only be logged.
            co_await Platform::NextFrame();
            throw std::runtime_error("no service");
        }(),
        "versus request");
    MainThread::Pump(0);
    EXPECT_TRUE(capture.Contains("versus request failed: no service"));
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(Async::RunningCount(), 0u);
}

TEST_F(AsyncTest, AwaitedExceptionReachesTheAwaiter) {
    std::string caught;
    Async::Start([](std::string& out) -> Task<> {
        try {
            co_await []() -> Task<int> {
                co_await Platform::NextFrame();
                throw std::runtime_error("bad answer");
                co_return 0;
            }();
        } catch (const std::exception& e) {
            out = e.what();
        }
    }(caught));
    MainThread::Pump(0);
    EXPECT_EQ(caught, "bad answer");
}

TEST_F(AsyncTest, ValueFromAWorkerResumesOnTheMainThreadAtThePump) {
    // Copies share one result: the coroutine and the worker each hold their own copy, and this one
    // still sees the value arrive.
    AsyncValue<std::string> value;
    std::thread::id resumedOn;
    std::string got;
    Async::Start([](AsyncValue<std::string> v, std::thread::id& on, std::string& out) -> Task<> {
        out = co_await v;
        on = std::this_thread::get_id();
    }(value, resumedOn, got));
    // The join guarantees that PostSet has finished, so the check below tests the hand-over to the
    // pump and not a race between threads.
    std::thread([value] { value.PostSet("from worker"); }).join();
    EXPECT_FALSE(value.IsDone());  // handed over, not yet taken
    MainThread::Pump(0);
    EXPECT_TRUE(value.IsDone());
    EXPECT_EQ(got, "from worker");
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(AsyncTest, ResetDestroysWaitingTasksAndCancelsTheirWaits) {
    int resumed = 0;
    AsyncValue<int> never;
    Async::Start([](int& r) -> Task<> {
        co_await Platform::Delay(1000);
        ++r;
    }(resumed));
    Async::Start([](AsyncValue<int> v, int& r) -> Task<> {
        co_await v;
        ++r;
    }(never, resumed));
    EXPECT_EQ(Async::RunningCount(), 2u);
    Async::Reset();
    EXPECT_EQ(Async::RunningCount(), 0u);
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    // Setting the value must not resume the coroutine that Reset has destroyed.
    never.Set(1);  // its waiter is gone
    // 120 frames make 2 s, well past the 1 s delay, so a timer left behind would have run.
    Frames(120);
    EXPECT_EQ(resumed, 0);
}

TEST_F(AsyncTest, CancelledTimerNeverRunsEvenWhenDueInTheSamePump) {
    std::vector<int> ran;
    // Declared ahead of both timers because the first callback reads it by reference; it gets its
    // ticket before the pump runs.
    Platform::MainThreadTicket second = 0;
    MainThread::After(0.1, [&] {
        ran.push_back(1);
        MainThread::Cancel(second);
    });
    second = MainThread::After(0.1, [&] { ran.push_back(2); });
    // Both timers are due in this one pump and run in the order they were set, so the pump has to
    // heed a cancellation made by a callback it has just run.
    MainThread::Pump(0.2f);
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
