// Dates, durations and the process clocks: UTC wall time and a monotonic source for stopwatches.
// Owned by the platform time module; the only place that reads the wall clock. Both clocks can be faked.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Signed span of time in 100-ns ticks. Text form: [-][d.]hh:mm:ss[.fffffff].
class Duration {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr Duration() = default;
    static constexpr Duration FromTicks(std::int64_t ticks) { return Duration(ticks); }
    // These round to the nearest millisecond (halves away from zero); overflow throws std::overflow_error.
    static Duration FromDays(double days);
    static Duration FromHours(double hours);
    static Duration FromMinutes(double minutes);
    static Duration FromSeconds(double seconds);
    static Duration FromMilliseconds(double milliseconds);
    static constexpr Duration Zero() { return Duration(0); }
    static constexpr Duration MaxValue() { return Duration(INT64_MAX); }
    static constexpr Duration MinValue() { return Duration(INT64_MIN); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;
    // Components of the span (same sign as the span).
    int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    std::string ToString() const;
    // Accepts "d", "[-][d.]hh:mm[:ss[.f…]]" and "d:hh:mm:ss[.f…]"; none on bad text or out-of-range parts.
    static std::optional<Duration> Parse(std::string_view text);

    constexpr Duration operator-() const { return Duration(-_ticks); }
    constexpr Duration operator+(Duration o) const { return Duration(_ticks + o._ticks); }
    constexpr Duration operator-(Duration o) const { return Duration(_ticks - o._ticks); }
    constexpr Duration& operator+=(Duration o) {
        _ticks += o._ticks;
        return *this;
    }
    constexpr Duration& operator-=(Duration o) {
        _ticks -= o._ticks;
        return *this;
    }
    constexpr auto operator<=>(const Duration&) const = default;

private:
    constexpr explicit Duration(std::int64_t ticks) : _ticks(ticks) {}
    std::int64_t _ticks = 0;
};

// A UTC instant in 100-ns ticks since 0001-01-01T00:00:00.
class DateTime {
public:
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(std::int64_t ticks) { return DateTime(ticks); }
    // Throws std::out_of_range naming the bad part.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime FromUnixMs(std::int64_t ms) {
        return DateTime(UnixEpochTicks + ms * Duration::TicksPerMillisecond);
    }
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(3'155'378'975'999'999'999); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Floors toward the past, so instants before 1970 keep their millisecond.
    std::int64_t ToUnixMs() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / Duration::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / Duration::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / Duration::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / Duration::TicksPerMillisecond % 1000); }
    int DayOfWeek() const;  // 0 = Sunday
    DateTime Date() const { return DateTime(_ticks - _ticks % Duration::TicksPerDay); }
    Duration TimeOfDay() const { return Duration::FromTicks(_ticks % Duration::TicksPerDay); }

    // "yyyy-MM-ddTHH:mm:ssZ", fractions dropped.
    std::string ToIsoZ() const;
    // "yyyy-MM-dd[(T| )HH:mm[:ss[.f…]]][Z|±hh[:mm]]"; an offset converts to UTC, no zone means UTC.
    static std::optional<DateTime> ParseIsoZ(std::string_view text);
    // "MM/dd/yyyy HH:mm:ss".
    std::string ToGeneralString() const;

    DateTime operator+(Duration d) const { return DateTime(_ticks + d.Ticks()); }
    DateTime operator-(Duration d) const { return DateTime(_ticks - d.Ticks()); }
    Duration operator-(DateTime o) const { return Duration::FromTicks(_ticks - o._ticks); }
    DateTime& operator+=(Duration d) {
        _ticks += d.Ticks();
        return *this;
    }
    DateTime& operator-=(Duration d) {
        _ticks -= d.Ticks();
        return *this;
    }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    std::int64_t _ticks = 0;
};

// Wall-clock UTC. Tests install a fake; nothing else in the code reads the system clock.
class UtcClock {
public:
    static DateTime Now();
    static std::int64_t Ticks() { return Now().Ticks(); }

    static void SetFake(std::function<DateTime()> source);
    static void SetFixed(DateTime at);
    // Moves the fake forward; without a fake, first fixes the clock at the real time.
    static void Advance(Duration by);
    static void ClearFake();
    static bool IsFaked();
};

// Monotonic time for measuring intervals, in 100-ns ticks from an arbitrary origin. Fakeable like UtcClock.
class MonotonicClock {
public:
    static std::int64_t Ticks();
    static void SetFake(std::function<std::int64_t()> source);
    static void SetFixed(std::int64_t ticks);
    static void Advance(Duration by);
    static void ClearFake();
};

// Installs a fixed UTC (and monotonic) fake for one scope.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(DateTime at, std::int64_t monotonicTicks = 0) {
        UtcClock::SetFixed(at);
        MonotonicClock::SetFixed(monotonicTicks);
    }
    ~ScopedFakeClock() {
        UtcClock::ClearFake();
        MonotonicClock::ClearFake();
    }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
    void Advance(Duration by) {
        UtcClock::Advance(by);
        MonotonicClock::Advance(by);
    }
};

// Millisecond stopwatch over MonotonicClock.
class Stopwatch {
public:
    static Stopwatch StartNew();
    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return _running; }
    Duration Elapsed() const;
    std::int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / Duration::TicksPerMillisecond; }

private:
    std::int64_t _accumulated = 0;
    std::int64_t _startedAt = 0;
    bool _running = false;
};

}  // namespace Platform
