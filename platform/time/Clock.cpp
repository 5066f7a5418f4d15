/*
 * Implements time spans, UTC dates, two clocks and a stopwatch on one unit, the 100-nanosecond
 * tick. Dates count ticks from 0001-01-01 and pass through day numbers to reach year, month and
 * day. Parsers walk the text with a small cursor and return nothing on bad input, while factories
 * such as FromSeconds and FromParts throw. Each clock reads the system unless a fake source is
 * installed; the fakes are process-wide and separate for UTC and monotonic time. Stopwatch reads
 * the monotonic clock, so faking or advancing that clock moves it too.
 */
#include "platform/time/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace Platform {
namespace {

constexpr std::int64_t DaysTo1970 = 719'162;  // from 0001-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (era-based arithmetic).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // 153 days span five months from March on, and the formula yields the days before each month
    // without a table. 1 January gives (153 * 10 + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01, where era 0 begins, to 1970-01-01, so that
    // 1970-01-01 comes out as 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil, with the same eras and March-based years.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far within the era, so that dividing by 365 gives the year
    // of the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March = 0, so 10 and 11 are January and February; for these the year
    // below goes up by one.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// The division truncates toward zero, which gives the right day for ticks from 0 up.
Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / Duration::TicksPerDay - DaysTo1970);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12, as it indexes the table; callers check the month first.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Rounds to whole milliseconds, halves away from zero: 2.5 ms becomes 3 and -2.5 ms becomes -3.
// Finer parts are lost, so FromSeconds(0.0004) is zero.
Duration FromScaled(double value, double millisecondsPerUnit) {
    const double ms = value * millisecondsPerUnit;
    // Tested separately because NaN would pass both limit comparisons below; infinities are caught
    // there.
    if (std::isnan(ms)) throw std::overflow_error("Duration: value is not a number");
    const double rounded = std::trunc(ms + (ms >= 0 ? 0.5 : -0.5));
    // The largest millisecond count whose ticks still fit in int64, so the multiplication at the
    // end cannot overflow.
    constexpr double limit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / Duration::TicksPerMillisecond);
    if (rounded > limit || rounded < -limit) throw std::overflow_error("Duration: value is too large");
    return Duration::FromTicks(static_cast<std::int64_t>(rounded) * Duration::TicksPerMillisecond);
}

// Small cursor over text for the parsers below.
struct Cursor {
    std::string_view s;
    size_t i = 0;

    bool AtEnd() const { return i >= s.size(); }
    // Returns '\0' at the end, so callers can compare without testing AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // Reads 1..maxDigits decimal digits.
    std::optional<std::int64_t> Number(int maxDigits, int minDigits = 1) {
        std::int64_t v = 0;
        int n = 0;
        // Stops after maxDigits and leaves further digits unread; the caller then fails on them,
        // as it expects a separator or the end.
        while (!AtEnd() && s[i] >= '0' && s[i] <= '9' && n < maxDigits) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (n < minDigits) return std::nullopt;
        return v;
    }
    // Reads a fraction's digits as 100-ns ticks; digits beyond the seventh are dropped.
    std::optional<std::int64_t> FractionTicks(int maxDigits) {
        std::int64_t v = 0;
        int n = 0;
        while (!AtEnd() && s[i] >= '0' && s[i] <= '9') {
            if (n >= maxDigits) return std::nullopt;
            if (n < 7) v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (n == 0) return std::nullopt;
        // Scales a short fraction up to seven digits: ".5" reads 5 and becomes 5,000,000 ticks,
        // half a second.
        for (int k = std::min(n, 7); k < 7; ++k) v *= 10;
        return v;
    }
    void SkipSpaces() {
        while (!AtEnd() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
};

std::int64_t RealUtcTicks() {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime::UnixEpochTicks + ns / 100;
}

// The zero point of steady_clock is unspecified, so just differences between two readings mean
// something.
std::int64_t RealMonotonicTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

// The mutex guards source and offset. The atomic flag lets readers skip the lock while no fake is
// installed.
template <typename T>
struct FakeSource {
    std::mutex mutex;
    std::atomic<bool> active{false};
    std::function<T()> source;
    std::int64_t offset = 0;
};

// A function-local static is built on first use, so the clock also works during the static
// initialisation of other files.
FakeSource<DateTime>& UtcFake() {
    static FakeSource<DateTime> fake;
    return fake;
}

FakeSource<std::int64_t>& MonotonicFake() {
    static FakeSource<std::int64_t> fake;
    return fake;
}

}  // namespace

// ---- Duration ----

Duration Duration::FromDays(double days) {
    return FromScaled(days, 86'400'000.0);
}
Duration Duration::FromHours(double hours) {
    return FromScaled(hours, 3'600'000.0);
}
Duration Duration::FromMinutes(double minutes) {
    return FromScaled(minutes, 60'000.0);
}
Duration Duration::FromSeconds(double seconds) {
    return FromScaled(seconds, 1000.0);
}
Duration Duration::FromMilliseconds(double milliseconds) {
    return FromScaled(milliseconds, 1.0);
}

double Duration::TotalDays() const {
    return static_cast<double>(_ticks) / TicksPerDay;
}
double Duration::TotalHours() const {
    return static_cast<double>(_ticks) / TicksPerHour;
}
double Duration::TotalMinutes() const {
    return static_cast<double>(_ticks) / TicksPerMinute;
}
double Duration::TotalSeconds() const {
    return static_cast<double>(_ticks) / TicksPerSecond;
}
double Duration::TotalMilliseconds() const {
    return static_cast<double>(_ticks) / TicksPerMillisecond;
}

// Days and fraction appear only when not zero: "00:00:05", "1.02:03:04", "00:00:01.5000000". Parse
// reads each of these forms back.
std::string Duration::ToString() const {
    // Unsigned magnitude so the most negative span still prints.
    const bool negative = _ticks < 0;
    const std::uint64_t t = negative ? 0 - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    const std::uint64_t days = t / TicksPerDay;
    const unsigned hours = static_cast<unsigned>(t / TicksPerHour % 24);
    const unsigned minutes = static_cast<unsigned>(t / TicksPerMinute % 60);
    const unsigned seconds = static_cast<unsigned>(t / TicksPerSecond % 60);
    const unsigned fraction = static_cast<unsigned>(t % TicksPerSecond);
    char buf[48];
    int n = 0;
    if (negative) buf[n++] = '-';
    if (days) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction) std::snprintf(buf + n, sizeof buf - n, ".%07u", fraction);
    return buf;
}

// Accepts "d", "hh:mm", "hh:mm:ss", "d.hh:mm", "d.hh:mm:ss" and "d:hh:mm:ss", with an optional
// minus in front and a fraction after seconds. A bare "7" means seven days, not hours.
std::optional<Duration> Duration::Parse(std::string_view text) {
    Cursor c{text};
    c.SkipSpaces();
    const bool negative = c.Eat('-');
    auto first = c.Number(8);
    if (!first) return std::nullopt;

    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (c.AtEnd() || c.Peek() == ' ' || c.Peek() == '\t') {
        days = *first;
    } else {
        std::int64_t parts[4] = {*first, 0, 0, 0};
        int count = 1;
        const bool dotDays = c.Eat('.');
        if (dotDays) {  // "d.hh:mm…": the first number is days
            days = *first;
            auto h = c.Number(2);
            if (!h) return std::nullopt;
            // The hours take the first slot, so the loop below fills minutes and seconds the same
            // way with or without days.
            parts[0] = *h;
        }
        while (count < 4 && c.Eat(':')) {
            auto v = c.Number(2);
            if (!v) return std::nullopt;
            parts[count++] = *v;
        }
        // No colon followed, as in "1.02", which is neither a day count nor a time.
        if (count == 1) return std::nullopt;
        if (count == 4) {  // "d:hh:mm:ss"
            if (dotDays) return std::nullopt;
            days = parts[0];
            hours = parts[1];
            minutes = parts[2];
            seconds = parts[3];
        } else {
            hours = parts[0];
            minutes = parts[1];
            seconds = count == 3 ? parts[2] : 0;
        }
        if (c.Eat('.')) {
            // A fraction belongs to seconds, so "01:30.5" is refused.
            if (count < 3) return std::nullopt;
            auto f = c.FractionTicks(7);
            if (!f) return std::nullopt;
            fraction = *f;
        }
    }
    c.SkipSpaces();
    if (!c.AtEnd()) return std::nullopt;
    // Parts are not carried over: "24:00" is refused, not read as one day. The bound on days also
    // keeps the unsigned sum below from wrapping.
    if (hours > 23 || minutes > 59 || seconds > 59 || days > 10'675'199) return std::nullopt;
    // Summed as an unsigned magnitude: the longest spans lie next to the limits, and the most negative one has no
    // positive twin.
    const auto magnitude = static_cast<std::uint64_t>(days) * TicksPerDay +
                           static_cast<std::uint64_t>(hours) * TicksPerHour +
                           static_cast<std::uint64_t>(minutes) * TicksPerMinute +
                           static_cast<std::uint64_t>(seconds) * TicksPerSecond + static_cast<std::uint64_t>(fraction);
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A negative span may be one tick longer, as int64 reaches one further below zero than above.
    if (magnitude > most + (negative ? 1u : 0u)) return std::nullopt;
    if (negative) return Duration(static_cast<std::int64_t>(0 - magnitude));
    return Duration(static_cast<std::int64_t>(magnitude));
}

// ---- DateTime ----

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999) throw std::out_of_range("year");
    if (month < 1 || month > 12) throw std::out_of_range("month");
    if (day < 1 || day > DaysInMonth(year, month)) throw std::out_of_range("day");
    if (hour < 0 || hour > 23) throw std::out_of_range("hour");
    if (minute < 0 || minute > 59) throw std::out_of_range("minute");
    if (second < 0 || second > 59) throw std::out_of_range("second");
    if (millisecond < 0 || millisecond > 999) throw std::out_of_range("millisecond");
    const std::int64_t days = DaysFromCivil(year, month, day) + DaysTo1970;
    return DateTime(days * Duration::TicksPerDay + hour * Duration::TicksPerHour + minute * Duration::TicksPerMinute +
                    second * Duration::TicksPerSecond + millisecond * Duration::TicksPerMillisecond);
}

std::int64_t DateTime::ToUnixMs() const {
    const std::int64_t t = _ticks - UnixEpochTicks;
    std::int64_t ms = t / Duration::TicksPerMillisecond;
    // Division truncates toward zero; this makes it round down, so one tick before 1970 is -1 ms,
    // not 0.
    if (t % Duration::TicksPerMillisecond < 0) --ms;
    return ms;
}

int DateTime::Year() const {
    return CivilOf(_ticks).year;
}
int DateTime::Month() const {
    return CivilOf(_ticks).month;
}
int DateTime::Day() const {
    return CivilOf(_ticks).day;
}
int DateTime::DayOfWeek() const {
    // Sunday is 0. Day 0, 0001-01-01, was a Monday, hence the + 1; 1970-01-01 gives 719163 % 7 =
    // 4, a Thursday.
    return static_cast<int>((_ticks / Duration::TicksPerDay + 1) % 7);
}

// The fraction of a second is cut off, so ParseIsoZ reads the text back to the whole second.
std::string DateTime::ToIsoZ() const {
    const Civil c = CivilOf(_ticks);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return buf;
}

// Month first, 24-hour clock, no zone mark.
std::string DateTime::ToGeneralString() const {
    const Civil c = CivilOf(_ticks);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, Hour(), Minute(), Second());
    return buf;
}

// A date alone means midnight, and a time without a zone is taken as UTC. Seconds, fraction and
// zone are optional, but a separator after the date must be followed by hours and minutes.
std::optional<DateTime> DateTime::ParseIsoZ(std::string_view text) {
    Cursor c{text};
    c.SkipSpaces();
    auto year = c.Number(4, 4);
    if (!year || !c.Eat('-')) return std::nullopt;
    auto month = c.Number(2, 2);
    if (!month || !c.Eat('-')) return std::nullopt;
    auto day = c.Number(2, 2);
    if (!day) return std::nullopt;
    std::int64_t hour = 0, minute = 0, second = 0, fraction = 0, offsetMinutes = 0;
    if (c.Eat('T') || c.Eat(' ')) {
        auto h = c.Number(2, 2);
        if (!h || !c.Eat(':')) return std::nullopt;
        auto m = c.Number(2, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (c.Eat(':')) {
            auto s = c.Number(2, 2);
            if (!s) return std::nullopt;
            second = *s;
            if (c.Eat('.') || c.Eat(',')) {
                // Up to 64 fraction digits are accepted for sources with finer clocks, but seven
                // of them count.
                auto f = c.FractionTicks(64);
                if (!f) return std::nullopt;
                fraction = *f;
            }
        }
        if (!c.Eat('Z') && (c.Peek() == '+' || c.Peek() == '-')) {
            const bool minus = c.Peek() == '-';
            c.Eat(c.Peek());
            auto oh = c.Number(2, 2);
            if (!oh) return std::nullopt;
            std::int64_t om = 0;
            // The offset may be written "+02", "+0200" or "+02:00".
            if (c.Eat(':') || (!c.AtEnd() && c.Peek() >= '0' && c.Peek() <= '9')) {
                auto v = c.Number(2, 2);
                if (!v) return std::nullopt;
                om = *v;
            }
            if (*oh > 14 || om > 59) return std::nullopt;
            offsetMinutes = (*oh * 60 + om) * (minus ? -1 : 1);
        }
    }
    c.SkipSpaces();
    if (!c.AtEnd()) return std::nullopt;
    // The month test has to precede DaysInMonth, which would otherwise index outside its table.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(static_cast<int>(*year), static_cast<int>(*month)))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t days = DaysFromCivil(*year, static_cast<int>(*month), static_cast<int>(*day)) + DaysTo1970;
    // Local time minus offset is UTC: 01:00 at +02:00 gives minute -120, which falls on 23:00 of
    // the day before without special handling.
    const std::int64_t ticks = days * Duration::TicksPerDay + hour * Duration::TicksPerHour +
                               (minute - offsetMinutes) * Duration::TicksPerMinute + second * Duration::TicksPerSecond +
                               fraction;
    // The offset can push a valid date over either end of the range, as with
    // 0001-01-01T00:00+01:00.
    if (ticks < 0 || ticks > MaxValue().Ticks()) return std::nullopt;
    return DateTime(ticks);
}

// ---- UtcClock ----

DateTime UtcClock::Now() {
    auto& f = UtcFake();
    if (!f.active.load(std::memory_order_acquire)) return DateTime::FromTicks(RealUtcTicks());
    std::lock_guard lock(f.mutex);
    // ClearFake may run between the flag test and the lock, so an empty source falls back to the
    // real time. The source is called with the mutex held and must not call Now, SetFake or
    // Advance on this clock.
    const DateTime base = f.source ? f.source() : DateTime::FromTicks(RealUtcTicks());
    return base + Duration::FromTicks(f.offset);
}

// Replaces any earlier fake and drops its offset. An empty function switches back to the system
// clock.
void UtcClock::SetFake(std::function<DateTime()> source) {
    auto& f = UtcFake();
    std::lock_guard lock(f.mutex);
    f.source = std::move(source);
    f.offset = 0;
    // Stored last, after source and offset are in place.
    f.active.store(static_cast<bool>(f.source), std::memory_order_release);
}

void UtcClock::SetFixed(DateTime at) {
    SetFake([at] { return at; });
}

// On a real clock this first freezes time at the present moment, then moves it; on a faked one it
// adds to the offset. MonotonicClock is not moved along.
void UtcClock::Advance(Duration by) {
    // Must happen before the lock below, since SetFixed takes the same non-recursive mutex.
    if (!IsFaked()) SetFixed(Now());
    auto& f = UtcFake();
    std::lock_guard lock(f.mutex);
    f.offset += by.Ticks();
}

void UtcClock::ClearFake() {
    SetFake({});
}

bool UtcClock::IsFaked() {
    return UtcFake().active.load(std::memory_order_acquire);
}

// ---- MonotonicClock ----

std::int64_t MonotonicClock::Ticks() {
    auto& f = MonotonicFake();
    if (!f.active.load(std::memory_order_acquire)) return RealMonotonicTicks();
    std::lock_guard lock(f.mutex);
    return (f.source ? f.source() : RealMonotonicTicks()) + f.offset;
}

// Same scheme as UtcClock::SetFake, with its own source, offset and mutex.
void MonotonicClock::SetFake(std::function<std::int64_t()> source) {
    auto& f = MonotonicFake();
    std::lock_guard lock(f.mutex);
    f.source = std::move(source);
    f.offset = 0;
    f.active.store(static_cast<bool>(f.source), std::memory_order_release);
}

void MonotonicClock::SetFixed(std::int64_t ticks) {
    SetFake([ticks] { return ticks; });
}

void MonotonicClock::Advance(Duration by) {
    // Freezes the real clock first, outside the lock that SetFixed needs.
    if (!MonotonicFake().active.load(std::memory_order_acquire)) SetFixed(Ticks());
    auto& f = MonotonicFake();
    std::lock_guard lock(f.mutex);
    f.offset += by.Ticks();
}

void MonotonicClock::ClearFake() {
    SetFake({});
}

// ---- Stopwatch ----

Stopwatch Stopwatch::StartNew() {
    Stopwatch s;
    s.Start();
    return s;
}

void Stopwatch::Start() {
    // A second Start keeps the first starting point, so no measured time is lost.
    if (_running) return;
    _startedAt = MonotonicClock::Ticks();
    _running = true;
}

void Stopwatch::Stop() {
    if (!_running) return;
    // Adds this run to the earlier ones, so Start after Stop continues the count. Faking or
    // unfaking the clock during a run would subtract readings with different zero points.
    _accumulated += MonotonicClock::Ticks() - _startedAt;
    _running = false;
}

// Leaves _startedAt alone, as it counts only while running and Start sets it anew.
void Stopwatch::Reset() {
    _accumulated = 0;
    _running = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

// Adds the open run without ending it, so it can be read repeatedly while running.
Duration Stopwatch::Elapsed() const {
    return Duration::FromTicks(_accumulated + (_running ? MonotonicClock::Ticks() - _startedAt : 0));
}

}  // namespace Platform
