// Frame routines: C++20 coroutines that wait for seconds, frames, conditions, tweens or other
// routines. A routine belongs to a component and stops when that component's object is
// deactivated or destroyed. Starting a routine runs its body up to the first wait at once.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Ref.h"

namespace Platform {

class SceneComponent;
class RoutineScheduler;
struct RoutineState;

// Handle to a started routine; none when default-constructed. Safe to keep after it ends.
struct RoutineHandle {
    std::shared_ptr<RoutineState> state;
    bool IsRunning() const;
    explicit operator bool() const { return state != nullptr; }
};

// What a routine is waiting for. Built by the Wait* helpers below and by awaiting other things.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, Until, Routine };
    Kind kind = Kind::None;
    float seconds = 0;
    std::function<bool()> condition;  // Until: resume once true (polled each frame)
};

class FrameRoutine {
public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<RoutineState> state;   // set when started
        std::coroutine_handle<> continuation;  // the parent routine that awaits this one
        FrameRoutine get_return_object() {
            return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(RoutineWait w) {
            wait = std::move(w);
            return {};
        }
        // Awaiting a nested routine: the child runs until its first wait in the same step.
        struct NestedAwaiter {
            FrameRoutine* child;
            promise_type* parent;
            bool await_ready() const noexcept { return !child->Valid(); }
            bool await_suspend(std::coroutine_handle<promise_type> self);
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(FrameRoutine&& child) { return NestedAwaiter{&child, this}; }
        NestedAwaiter await_transform(FrameRoutine& child) { return NestedAwaiter{&child, this}; }
        // Awaiting a running routine's handle waits for its end (none: no wait).
        struct HandleAwaiter {
            promise_type* self;
            std::shared_ptr<RoutineState> other;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<promise_type>) noexcept;
            void await_resume() const noexcept {}
        };
        HandleAwaiter await_transform(const RoutineHandle& h) { return HandleAwaiter{this, h.state}; }
        bool failed = false;
    };

    FrameRoutine() = default;
    explicit FrameRoutine(std::coroutine_handle<promise_type> h) : _h(h) {}
    FrameRoutine(FrameRoutine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    FrameRoutine& operator=(FrameRoutine&& o) noexcept;
    FrameRoutine(const FrameRoutine&) = delete;
    ~FrameRoutine();

    bool Valid() const { return static_cast<bool>(_h); }
    std::coroutine_handle<promise_type> Release() {
        auto h = _h;
        _h = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> _h;
};

// Waits. A zero or negative seconds wait still waits one frame.
RoutineWait WaitSeconds(float seconds);
RoutineWait WaitNextFrame();
RoutineWait WaitEndOfFrame();
RoutineWait WaitUntil(std::function<bool()> condition);
RoutineWait WaitWhile(std::function<bool()> condition);

// Runs routines for the engine. Each frame: resumes routines whose wait is over (frame phase),
// then at the end of the frame those waiting for it.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(SceneComponent* owner, FrameRoutine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const SceneComponent* owner);
    void StopAll();

    void TickFrame(float deltaSeconds);
    void TickEndOfFrame();
    std::size_t RunningCount() const;

private:
    friend struct FrameRoutine::promise_type;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
