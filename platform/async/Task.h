// Asynchronous tasks on the main thread: C++20 coroutines that await delays, the next frame, values handed over
// from worker threads, and other tasks. Everything resumes inside MainThread::Pump, so game state is only ever
// touched on the main thread. Owned by the platform async module.
//
//   Task<std::string> Fetch() { co_await Delay(500); co_return "done"; }
//   Task<> Run() { auto text = co_await Fetch(); ... }
//   Async::Start(Run());   // fire and forget: an escaping exception is logged, nothing retries
//
// A Task starts when it is awaited (or handed to Async::Start) and owns its coroutine: destroying a Task that
// has not finished destroys its coroutine and everything it awaits, and cancels the waits it registered.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/MainThread.h"

namespace Platform {

namespace AsyncDetail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            p.done = true;
            return p.continuation ? p.continuation : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

// A wait registered with the main-thread queue; cancelled when the awaiting coroutine is destroyed first.
class QueueAwaiter {
public:
    explicit QueueAwaiter(double seconds) : _seconds(seconds) {}
    QueueAwaiter(const QueueAwaiter&) = delete;
    QueueAwaiter& operator=(const QueueAwaiter&) = delete;
    ~QueueAwaiter() {
        if (_ticket) MainThread::Cancel(_ticket);
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        _ticket = MainThread::After(_seconds, [this, h] {
            _ticket = 0;
            h.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    double _seconds;
    MainThreadTicket _ticket = 0;
};

}  // namespace AsyncDetail

template <typename T = void>
class Task;

namespace AsyncDetail {

// What a task's coroutine hands back: a value, or nothing.
template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T Take() { return std::move(*value); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() const noexcept {}
    void Take() const noexcept {}
};

}  // namespace AsyncDetail

template <typename T>
class Task {
public:
    using promise_type = AsyncDetail::Promise<T>;

    Task() = default;
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_h) _h.destroy();
    }

    bool Valid() const { return static_cast<bool>(_h); }
    bool IsDone() const { return _h && _h.promise().done; }

    struct Awaiter {
        std::coroutine_handle<promise_type> h;
        bool await_ready() const noexcept { return !h || h.promise().done; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
            h.promise().continuation = caller;
            return h;  // starts (or goes on with) the task; it resumes the caller when it ends
        }
        T await_resume() {
            auto& p = h.promise();
            if (p.error) std::rethrow_exception(p.error);
            return p.Take();
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{_h}; }

private:
    friend struct AsyncDetail::Promise<T>;
    explicit Task(std::coroutine_handle<promise_type> h) : _h(h) {}
    std::coroutine_handle<promise_type> _h;
};

namespace AsyncDetail {

template <typename T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace AsyncDetail

/// Resumes after `milliseconds` of pumped frame time (virtual time headless); 0 or less waits one frame.
inline AsyncDetail::QueueAwaiter Delay(int milliseconds) {
    return AsyncDetail::QueueAwaiter(milliseconds / 1000.0);
}
/// Resumes at the next pump.
inline AsyncDetail::QueueAwaiter NextFrame() {
    return AsyncDetail::QueueAwaiter(0);
}

// A value that arrives later, usually from a worker thread: the producer keeps one copy and sets it once, the
// consumers await it or poll IsDone. Awaiting coroutines resume on the main thread, in the order they waited.
template <typename T>
class AsyncValue {
    struct State;  // declared ahead: the awaiter's constructor and member name it before its definition

public:
    AsyncValue() : _state(std::make_shared<State>()) {}

    bool IsDone() const { return _state->value.has_value(); }
    /// Only once IsDone.
    const T& Value() const { return *_state->value; }

    /// Main thread. A second set is ignored.
    void Set(T value) const {
        const auto state = _state;  // a resumed waiter may drop the copy this was called on
        if (state->value) return;
        state->value.emplace(std::move(value));
        // One at a time: a waiter destroyed by an earlier one's resumption leaves the list and is not resumed.
        while (!state->waiters.empty()) {
            const std::coroutine_handle<> h = state->waiters.front().handle;
            state->waiters.erase(state->waiters.begin());
            h.resume();
        }
    }
    /// Any thread: the value is set at the next pump.
    void PostSet(T value) const {
        MainThread::Post([state = _state, v = std::move(value)]() mutable { AsyncValue(state).Set(std::move(v)); });
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<typename AsyncValue::State> s) : _state(std::move(s)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (_id) std::erase_if(_state->waiters, [this](const Waiter& w) { return w.id == _id; });
        }
        bool await_ready() const noexcept { return _state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) {
            _id = ++_state->nextId;
            _state->waiters.push_back({_id, h});
        }
        const T& await_resume() {
            _id = 0;
            return *_state->value;
        }

    private:
        std::shared_ptr<typename AsyncValue::State> _state;
        std::uint64_t _id = 0;
    };
    Awaiter operator co_await() const { return Awaiter(_state); }

private:
    struct Waiter {
        std::uint64_t id;
        std::coroutine_handle<> handle;
    };
    struct State {
        std::optional<T> value;
        std::vector<Waiter> waiters;
        std::uint64_t nextId = 0;
    };
    explicit AsyncValue(std::shared_ptr<State> s) : _state(std::move(s)) {}
    std::shared_ptr<State> _state;
};

class Async {
public:
    /// Fire and forget: starts the task now (it runs to its first wait before this returns) and keeps it until it
    /// ends. An exception that escapes it is logged as an error naming `what`; nothing retries.
    static void Start(Task<> task, std::string what = "task");
    /// Tasks started by Start and not finished yet.
    static std::size_t RunningCount();
    /// Destroys every started task that has not finished (their waits are cancelled), then MainThread::Reset.
    static void Reset();
};

}  // namespace Platform
