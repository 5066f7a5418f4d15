#include "platform/async/Task.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Platform {
namespace {

// The frame of a started task: runs at once, destroys itself when it ends, and is listed until then so that
// Reset can destroy it.
struct Detached {
    struct promise_type {
        promise_type();
        ~promise_type();
        Detached get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept {}
    };
};

std::vector<std::coroutine_handle<Detached::promise_type>>& Running() {
    static auto* running = new std::vector<std::coroutine_handle<Detached::promise_type>>;
    return *running;
}

Detached::promise_type::promise_type() {
    Running().push_back(std::coroutine_handle<promise_type>::from_promise(*this));
}

Detached::promise_type::~promise_type() {
    std::erase(Running(), std::coroutine_handle<promise_type>::from_promise(*this));
}

Detached Run(Task<> task, std::string what) {
    try {
        co_await task;
    } catch (const std::exception& e) {
        Log::Error(what + " failed: " + e.what());
    } catch (...) {
        Log::Error(what + " failed");
    }
}

}  // namespace

void Async::Start(Task<> task, std::string what) {
    if (!task.Valid()) return;
    Run(std::move(task), std::move(what));
}

std::size_t Async::RunningCount() {
    return Running().size();
}

void Async::Reset() {
    // Each destroy unlists itself (and may end others' waits), so take them one at a time.
    while (!Running().empty()) Running().back().destroy();
    MainThread::Reset();
}

}  // namespace Platform
