/*
 * Checks durations, dates and clocks that count time in ticks of 100 nanoseconds. The duration
 * text tests go from ticks to string and back, up to both ends of the 64-bit range. The date tests
 * tie calendar fields, Unix milliseconds and ISO text to one known instant. The clock tests swap
 * the static wall and monotonic clocks for fakes and read them directly or through a Stopwatch;
 * the fixture takes the fakes out again after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/time/Clock.h"

namespace {

using Platform::DateTime;
using Platform::Duration;

constexpr std::int64_t Sec = Duration::TicksPerSecond;
constexpr std::int64_t Min = Duration::TicksPerMinute;
constexpr std::int64_t Hour = Duration::TicksPerHour;
constexpr std::int64_t Day = Duration::TicksPerDay;

TEST(DurationText, FormatsInvariantSpans) {
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    for (const Case& c : {
             // The fraction is left out when it is zero and otherwise has seven digits, so
             // 15,000,000 ticks end in 01.5000000. Days appear only when there is at least one,
             // followed by a dot, and a single minus sign covers the whole span.
             Case{0, "00:00:00"},
             Case{1, "00:00:00.0000001"},
             Case{15 * Sec / 10, "00:00:01.5000000"},
             Case{Day + 2 * Hour + 3 * Min + 4 * Sec, "1.02:03:04"},
             Case{-5 * Sec, "-00:00:05"},
             Case{-(3 * Day + 12 * Hour + 250 * Duration::TicksPerMillisecond), "-3.12:00:00.2500000"},
             Case{23 * Hour + 59 * Min + 59 * Sec + 9'999'999, "23:59:59.9999999"},
             Case{Duration::MaxValue().Ticks(), "10675199.02:48:05.4775807"},
             Case{Duration::MinValue().Ticks(), "-10675199.02:48:05.4775808"},
         }) {
        // The minimum is one tick larger in magnitude than the maximum, so its sign cannot be
        // removed by plain 64-bit negation; the last row covers that case.
        EXPECT_EQ(Duration::FromTicks(c.ticks).ToString(), c.text);
    }
}

TEST(DurationText, ParsesInvariantSpans) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    for (const Case& c : {
             // A lone number means days, two fields mean hours and minutes, and a fourth field in
             // front means days with either a dot or a colon after it. Fields need no padding and
             // outer spaces are ignored. A fraction needs seconds before it and cannot have eight
             // digits. The last row has valid fields but is refused because day 10675199 ends at
             // 02:48:05 and a fraction.
             Case{"00:00:00", 0},
             Case{"1.02:03:04", Day + 2 * Hour + 3 * Min + 4 * Sec},
             Case{"1.02:03:04.5", Day + 2 * Hour + 3 * Min + 4 * Sec + 5 * Sec / 10},
             Case{"-00:01:00", -Min},
             Case{"00:00:00.0000001", 1},
             Case{"3", 3 * Day},
             Case{"02:03", 2 * Hour + 3 * Min},
             Case{"1:02:03:04", Day + 2 * Hour + 3 * Min + 4 * Sec},
             Case{" 1:2:3 ", Hour + 2 * Min + 3 * Sec},
             Case{"", std::nullopt},
             Case{"abc", std::nullopt},
             Case{"24:00:00", std::nullopt},
             Case{"00:60:00", std::nullopt},
             Case{"00:00:60", std::nullopt},
             Case{"1.2", std::nullopt},
             Case{"02:03.5", std::nullopt},
             Case{"00:00:00.12345678", std::nullopt},
             Case{"1.02:03:04:05", std::nullopt},
             Case{"00:00:00x", std::nullopt},
             // Spans next to the limits: the largest of each sign reads, one tick more does not.
             Case{"10675199.02:48:05.4775807", Duration::MaxValue().Ticks()},
             Case{"-10675199.02:48:05.4775808", Duration::MinValue().Ticks()},
             Case{"10675199.02:48:05.4775808", std::nullopt},
             Case{"-10675199.02:48:05.4775809", std::nullopt},
             Case{"10675199.23:59:59", std::nullopt},
         }) {
        const auto parsed = Duration::Parse(c.text);
        // A mismatch leaves the test here, so c.ticks is dereferenced below only when both sides
        // hold a value.
        ASSERT_EQ(parsed.has_value(), c.ticks.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(parsed->Ticks(), *c.ticks) << c.text;
        }
    }
}

TEST(DurationText, FormatThenParseIsIdentity) {
    // The values sit where the text changes form: zero, one tick either side, 23:59:59 as the last
    // whole second without a day part, a long day count with a fraction, and both limits.
    for (std::int64_t t : std::initializer_list<std::int64_t>{
             0, 1, -1, 86399 * Sec, 400 * Day + 7, Duration::MaxValue().Ticks(), Duration::MinValue().Ticks()}) {
        const auto back = Duration::Parse(Duration::FromTicks(t).ToString());
        ASSERT_TRUE(back.has_value()) << t;
        EXPECT_EQ(back->Ticks(), t);
    }
}

TEST(DurationUnits, ConversionsRoundToTheMillisecond) {
    constexpr std::int64_t Ms = Duration::TicksPerMillisecond;
    // The float 75.4f is really about 75.4000015, which would leave some 15 stray ticks; rounding
    // to 75,400 ms removes them.
    EXPECT_EQ(Duration::FromSeconds(75.4f).Ticks(), 75'400 * Ms);
    EXPECT_EQ(Duration::FromSeconds(0.0004).Ticks(), 0);
    // Halves round away from zero, so 0.5 ms becomes 1 ms and -0.5 ms becomes -1 ms, while 0.4 ms
    // above drops to 0.
    EXPECT_EQ(Duration::FromSeconds(0.0005).Ticks(), Ms);
    EXPECT_EQ(Duration::FromSeconds(-0.0005).Ticks(), -Ms);
    EXPECT_EQ(Duration::FromMilliseconds(450).Ticks(), 450 * Ms);
    EXPECT_EQ(Duration::FromMinutes(1.5).Ticks(), 90 * Sec);
    EXPECT_EQ(Duration::FromDays(1).Ticks(), Day);
    EXPECT_DOUBLE_EQ(Duration::FromTicks(15 * Sec / 10).TotalSeconds(), 1.5);
    // At 864,000,000,000 ticks a day this is about 8.6e23, far over the 64-bit limit of about
    // 9.2e18, so it must throw and not wrap.
    EXPECT_THROW(Duration::FromDays(1e12), std::overflow_error);

    // Each part is cut toward zero and carries the sign of the span, so the parts still add up to
    // it. Rounding down would give -2 days here.
    const Duration d = Duration::FromTicks(-(Day + 2 * Hour + 3 * Min + 4 * Sec + 5 * Ms));
    EXPECT_EQ(d.Days(), -1);
    EXPECT_EQ(d.Hours(), -2);
    EXPECT_EQ(d.Minutes(), -3);
    EXPECT_EQ(d.Seconds(), -4);
    EXPECT_EQ(d.Milliseconds(), -5);
}

TEST(DateTimeParts, CalendarAndEpochs) {
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).Ticks(), 0);
    // FromParts goes no finer than a millisecond, which is 10,000 ticks, so the remaining 9,999
    // are added to reach the last tick.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxValue().Ticks());

    const DateTime t = DateTime::FromParts(2026, 12, 18, 1, 58, 44, 500);
    EXPECT_EQ(t.Ticks(), 639'331'559'245'000'000);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 18);
    EXPECT_EQ(t.Hour(), 1);
    EXPECT_EQ(t.Minute(), 58);
    EXPECT_EQ(t.Second(), 44);
    EXPECT_EQ(t.Millisecond(), 500);
    EXPECT_EQ(t.DayOfWeek(), 5);  // Friday
    EXPECT_EQ(t.Date(), DateTime::FromParts(2026, 12, 18));
    // Ticks since the epoch divided by 10,000: 17,975,591,245,000,000 gives 1,797,559,124,500.
    EXPECT_EQ(t.ToUnixMs(), 1'797'559'124'500);
    EXPECT_EQ(DateTime::FromUnixMs(1'797'559'124'500), t);
    // Times before the epoch round down: one tick earlier is already millisecond -1, where cutting
    // toward zero would give 0.
    EXPECT_EQ(DateTime::FromTicks(DateTime::UnixEpochTicks - 1).ToUnixMs(), -1);

    // 2024 is a plain leap year and 2000 is one because 400 divides it; 2100 is divisible by 100
    // but not by 400, so its 29 February is refused.
    EXPECT_NO_THROW(DateTime::FromParts(2024, 2, 29));
    EXPECT_NO_THROW(DateTime::FromParts(2000, 2, 29));
    EXPECT_THROW(DateTime::FromParts(2100, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::FromParts(2026, 13, 1), std::out_of_range);
}

TEST(DateTimeText, IsoAndGeneralForms) {
    // The 999 ms show that both text forms cut the fraction off: the seconds stay 44 and do not
    // round up to 45.
    const DateTime t = DateTime::FromParts(2026, 12, 18, 1, 58, 44, 999);
    EXPECT_EQ(t.ToIsoZ(), "2026-12-18T01:58:44Z");
    EXPECT_EQ(t.ToGeneralString(), "12/18/2026 01:58:44");
    EXPECT_EQ(DateTime::FromParts(5, 3, 7).ToIsoZ(), "0005-03-07T00:00:00Z");

    const DateTime whole = DateTime::FromParts(2026, 12, 18, 1, 58, 44);
    struct Case {
        const char* text;
        std::optional<DateTime> value;
    };
    for (const Case& c : {
             // An offset is subtracted to reach UTC: 04:58:44+03:00 is 01:58:44, and 22:58:44-0300
             // on the 17th runs past midnight to the same instant. Text without a zone is read as
             // UTC.
             Case{"2026-12-18T01:58:44Z", whole},
             Case{"2026-12-18T01:58:44", whole},
             Case{"2026-12-18 01:58:44Z", whole},
             Case{"2026-12-18T04:58:44+03:00", whole},
             Case{"2026-12-17T22:58:44-0300", whole},
             Case{"2026-12-18T01:58:44.9990000Z", t},
             Case{"2026-12-18T01:58Z", DateTime::FromParts(2026, 12, 18, 1, 58)},
             Case{"2026-12-18", DateTime::FromParts(2026, 12, 18)},
             Case{"2026-02-30T00:00:00Z", std::nullopt},
             Case{"2026-13-01T00:00:00Z", std::nullopt},
             Case{"2026-1-01T00:00:00Z", std::nullopt},
             Case{"2026-12-18T25:00:00Z", std::nullopt},
             Case{"2026-12-18T01:58:44Zjunk", std::nullopt},
             Case{"yesterday", std::nullopt},
         }) {
        const auto parsed = DateTime::ParseIsoZ(c.text);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(*parsed, *c.value) << c.text;
        }
    }
    // The round trip holds for whole seconds only, since ToIsoZ drops the milliseconds.
    EXPECT_EQ(DateTime::ParseIsoZ(whole.ToIsoZ()), whole);
}

TEST(DateTimeArithmetic, AddsDurations) {
    const DateTime t = DateTime::FromParts(2026, 12, 31, 23, 0, 0);
    const DateTime later = t + Duration::FromHours(2);
    EXPECT_EQ(later, DateTime::FromParts(2027, 1, 1, 1, 0, 0));
    EXPECT_EQ(later - t, Duration::FromHours(2));
    EXPECT_LT(t, later);
    EXPECT_EQ(later - Duration::FromHours(2), t);
}

class UtcClockTest : public ::testing::Test {
protected:
    // The fakes are set through static calls and would otherwise carry over into later tests.
    // TearDown also runs when an ASSERT ends a test early.
    void TearDown() override {
        Platform::UtcClock::ClearFake();
        Platform::MonotonicClock::ClearFake();
    }
};

TEST_F(UtcClockTest, FakeCanBeFixedAdvancedAndCleared) {
    const DateTime start = DateTime::FromParts(2026, 1, 2, 3, 4, 5);
    Platform::UtcClock::SetFixed(start);
    EXPECT_EQ(Platform::UtcClock::Now(), start);
    EXPECT_EQ(Platform::UtcClock::Now(), start);
    // 799,999 ticks is 79.9999 ms, so a clock that kept only milliseconds would fail here.
    Platform::UtcClock::Advance(Duration::FromTicks(799'999));
    EXPECT_EQ(Platform::UtcClock::Ticks(), start.Ticks() + 799'999);

    int calls = 0;
    // Installing a function drops the earlier advance, and each read of the clock calls the
    // function once, moving it on by one second.
    Platform::UtcClock::SetFake([&] { return start + Duration::FromSeconds(++calls); });
    EXPECT_EQ(Platform::UtcClock::Now(), start + Duration::FromSeconds(1));
    Platform::UtcClock::Advance(Duration::FromMinutes(1));
    // The 62 seconds are the advanced minute plus 2 from the second call. Advance itself must not
    // call the function, or this would be 63.
    EXPECT_EQ(Platform::UtcClock::Now(), start + Duration::FromSeconds(62));

    Platform::UtcClock::ClearFake();
    EXPECT_FALSE(Platform::UtcClock::IsFaked());
    EXPECT_GT(Platform::UtcClock::Now(), DateTime::FromParts(2024, 1, 1));
}

TEST_F(UtcClockTest, StopwatchMeasuresTheFakedMonotonicTime) {
    Platform::MonotonicClock::SetFixed(1'000);
    Platform::Stopwatch watch;
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
    watch.Start();
    Platform::MonotonicClock::Advance(Duration::FromMilliseconds(450));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 450);
    watch.Stop();
    Platform::MonotonicClock::Advance(Duration::FromMilliseconds(1000));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 450);
    watch.Start();
    // Runs add up across Stop and Start: 450 ms and 1.5 ms make 451.5, which is cut to 451.
    Platform::MonotonicClock::Advance(Duration::FromTicks(Duration::TicksPerMillisecond * 3 / 2));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 451);
    EXPECT_TRUE(watch.IsRunning());
    watch.Restart();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());

    // One scoped fake drives both clocks, so the single two-second advance shows up in the
    // stopwatch and in the wall time.
    Platform::ScopedFakeClock clock(DateTime::FromParts(2026, 1, 1), 0);
    auto timed = Platform::Stopwatch::StartNew();
    clock.Advance(Duration::FromSeconds(2));
    EXPECT_EQ(timed.ElapsedMilliseconds(), 2000);
    EXPECT_EQ(Platform::UtcClock::Now(), DateTime::FromParts(2026, 1, 1, 0, 0, 2));
}

}  // namespace
