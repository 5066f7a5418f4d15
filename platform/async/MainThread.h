// The main thread's work queue: callbacks posted from any thread, timers and next-frame wake-ups, all run when
// the engine pumps the queue once per frame. Process-wide; the only way results of worker threads reach the game.
#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// Identifies one timer or wake-up; 0 is "none".
using MainThreadTicket = std::uint64_t;

class MainThread {
public:
    /// Any thread: `fn` runs on the main thread at the next pump, in posting order.
    static void Post(std::function<void()> fn);

    /// Main thread, once per frame (the engine calls it after the components' Update): advances the queue's
    /// clock by `deltaSeconds` (frame time, so virtual time headless), runs the timers that came due (earliest
    /// first), the next-frame wake-ups registered before this pump, then the posted callbacks. A callback may
    /// post, add timers and wake-ups; those run at a later pump, never in the same one.
    static void Pump(float deltaSeconds);

    /// Seconds of pumped frame time since start (or the last Reset).
    static double Time();
    /// Main thread: runs `fn` at the first pump at which Time() has reached now + `seconds` (at least the next).
    static MainThreadTicket After(double seconds, std::function<void()> fn);
    /// Main thread: runs `fn` at the next pump.
    static MainThreadTicket NextFrame(std::function<void()> fn);
    /// A timer or wake-up that has not run yet never runs; unknown tickets are ignored.
    static void Cancel(MainThreadTicket ticket);

    /// Waiting timers, wake-ups and posted callbacks.
    static std::size_t PendingCount();
    /// Drops everything waiting (cancelled callbacks are destroyed, not run) and the clock goes back to 0.
    static void Reset();
};

}  // namespace Platform
