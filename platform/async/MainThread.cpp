#include "platform/async/MainThread.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform {
namespace {

struct Timer {
    MainThreadTicket ticket;
    double due;  // queue time; next-frame wake-ups use -1
    std::function<void()> fn;
};

struct Queue {
    std::mutex postedMutex;  // guards `posted` only: everything else is main-thread state
    std::vector<std::function<void()>> posted;
    std::vector<Timer> timers;
    double time = 0;
    MainThreadTicket nextTicket = 0;
    std::uint64_t generation = 0;            // bumped by Reset, so a pump in progress stops
    std::vector<MainThreadTicket> inFlight;  // collected by the pump in progress and not yet run
};

// Never destroyed: worker threads may still post while the process exits.
Queue& Q() {
    static Queue* q = new Queue;
    return *q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    auto& q = Q();
    std::lock_guard lock(q.postedMutex);
    q.posted.push_back(std::move(fn));
}

void MainThread::Pump(float deltaSeconds) {
    auto& q = Q();
    q.time += std::max(0.0f, deltaSeconds);
    const std::uint64_t generation = q.generation;

    // Timers due now, earliest first, then this frame's wake-ups; new ones wait for a later pump.
    std::vector<Timer> due;
    for (auto it = q.timers.begin(); it != q.timers.end();) {
        if (it->due <= q.time) {
            due.push_back(std::move(*it));
            it = q.timers.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    q.inFlight.clear();
    for (const auto& t : due) q.inFlight.push_back(t.ticket);
    for (auto& t : due) {
        if (q.generation != generation) return;
        // An earlier callback of this pump may have cancelled it.
        auto pos = std::find(q.inFlight.begin(), q.inFlight.end(), t.ticket);
        if (pos == q.inFlight.end()) continue;
        q.inFlight.erase(pos);
        t.fn();
    }
    q.inFlight.clear();

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(q.postedMutex);
        posted.swap(q.posted);
    }
    for (auto& fn : posted) {
        if (q.generation != generation) return;
        fn();
    }
}

double MainThread::Time() {
    return Q().time;
}

MainThreadTicket MainThread::After(double seconds, std::function<void()> fn) {
    auto& q = Q();
    const MainThreadTicket ticket = ++q.nextTicket;
    // A zero wait still waits for the next pump: the timer is due strictly after this moment.
    const double due = q.time + std::max(seconds, 0.0);
    q.timers.push_back({ticket, seconds <= 0 ? -1.0 : due, std::move(fn)});
    return ticket;
}

MainThreadTicket MainThread::NextFrame(std::function<void()> fn) {
    return After(0, std::move(fn));
}

void MainThread::Cancel(MainThreadTicket ticket) {
    if (ticket == 0) return;
    auto& q = Q();
    std::erase_if(q.timers, [ticket](const Timer& t) { return t.ticket == ticket; });
    std::erase(q.inFlight, ticket);
}

std::size_t MainThread::PendingCount() {
    auto& q = Q();
    std::lock_guard lock(q.postedMutex);
    return q.timers.size() + q.posted.size();
}

void MainThread::Reset() {
    auto& q = Q();
    std::vector<Timer> timers;
    std::vector<std::function<void()>> posted;
    timers.swap(q.timers);
    {
        std::lock_guard lock(q.postedMutex);
        posted.swap(q.posted);
    }
    q.time = 0;
    q.inFlight.clear();
    ++q.generation;
    // Destroyed here, outside the queue: a destructor may cancel its own ticket.
}

}  // namespace Platform
