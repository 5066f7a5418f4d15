/*
 * Runs coroutines across frames. Start runs a routine up to its first wait, and then TickFrame and
 * TickEndOfFrame resume those whose wait is over. A routine that awaits another forms a chain of
 * frames linked by `continuation`, of which only the innermost is resumed; when it ends, its
 * parent goes on. The scheduler, the handles and the promises share one RoutineState per routine.
 * A frame cannot be destroyed while it runs, so a stop from inside is only recorded and carried
 * out when control returns to Step.
 */
#include "platform/routine/FrameRoutine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

using Handle = std::coroutine_handle<FrameRoutine::promise_type>;

// The frames are held by bare handle while their promises hold this state by shared_ptr. That
// cycle is broken by destroying the frames, so a routine has to end through Step or Finish.
struct RoutineState {
    Handle current;  // innermost frame of the chain; resuming it continues the routine
    Ref<SceneComponent> owner;
    // Tells a routine started without an owner from one whose owner has died; the Ref tests false
    // in both cases.
    bool hasOwner = false;
    bool running = true;
    bool executing = false;  // inside resume(): destruction must wait
    bool stopRequested = false;
    float waited = 0;             // frame time since the current wait began
    long long resumedFrame = -1;  // frame of the last resume: a wait begun this frame waits at least one frame
};

bool RoutineHandle::IsRunning() const {
    return state && state->running;
}

void FrameRoutine::promise_type::unhandled_exception() {
    // The exception ends here and does not reach the code that called resume(). The flag makes
    // Step, or the awaiting parent, tear down the whole chain, so a parent cannot catch a child's
    // exception.
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Frame routine failed with an unknown exception");
    }
}

FrameRoutine& FrameRoutine::operator=(FrameRoutine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        // Each frame has one owner; clearing the source keeps its destructor from destroying the
        // frame again.
        o._h = nullptr;
    }
    return *this;
}

FrameRoutine::~FrameRoutine() {
    if (_h) _h.destroy();
}

RoutineWait WaitSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.seconds = seconds;
    return w;
}

RoutineWait WaitNextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return w;
}

RoutineWait WaitEndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return w;
}

RoutineWait WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.condition = std::move(condition);
    return w;
}

RoutineWait WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

struct RoutineScheduler::Impl {
    std::vector<std::shared_ptr<RoutineState>> states;
    // Components that started a routine since they were last found to own none: StopAllOwnedBy runs for every
    // component that is disabled or destroyed, and most never start one.
    std::unordered_set<const SceneComponent*> owners;

    static void DestroyChain(RoutineState& st) {
        Handle h = st.current;
        // Cleared first: destructors of the frames' locals run below, and a Stop called from one
        // must not find the chain and destroy it twice.
        st.current = nullptr;
        while (h) {
            // Read before destroy(), because the promise lives inside the frame.
            Handle next = Handle::from_address(h.promise().continuation ? h.promise().continuation.address() : nullptr);
            h.destroy();
            h = next;
        }
        st.running = false;
    }

    static void Finish(RoutineState& st) {
        if (st.current) DestroyChain(st);
        st.running = false;
    }

    // Resumes the innermost frame and unwinds finished frames into their parents.
    static void Step(RoutineState& st) {
        // Goes round again only when a nested frame has ended and its parent can continue; a new
        // wait, a stop or the end of the outermost frame returns.
        while (st.running && st.current) {
            Handle h = st.current;
            st.executing = true;
            st.waited = 0;
            st.resumedFrame = FrameClock::FrameCount();
            // Clears the finished wait. A frame that suspends without setting a new one has kind
            // None and resumes on the next frame.
            h.promise().wait = RoutineWait{};
            h.resume();
            st.executing = false;
            // Checked before anything else, since a stopped or failed chain must not continue even
            // if its frame is done. The frame still exists here because a stop during execution
            // does not destroy it.
            if (st.stopRequested || h.promise().failed) {
                Finish(st);
                return;
            }
            if (st.current != h) return;  // a nested routine took over and is waiting
            if (!h.done()) return;        // waiting
            Handle parent =
                Handle::from_address(h.promise().continuation ? h.promise().continuation.address() : nullptr);
            h.destroy();
            st.current = parent;
            if (!parent) {
                st.running = false;
                return;
            }
            // The parent resumes in the frame its child ends.
        }
    }

    // Resumes every running routine whose wait `due` says is over; routines whose owner died end.
    template <typename Due>
    void ForEachWaiting(Due due) {
        if (states.empty()) return;
        // A resumed routine may start others, which grows `states` and would invalidate the
        // iteration. Routines started during the pass are not visited in it, and the copied
        // pointers keep each state alive.
        auto snapshot = states;
        for (auto& st : snapshot) {
            // A routine visited earlier in this pass may have stopped this one.
            if (!st->running || !st->current) continue;
            if (st->hasOwner && !st->owner) {
                Finish(*st);
                continue;
            }
            if (due(*st)) Step(*st);
        }
        Compact();
    }

    void Compact() {
        std::erase_if(states, [](const std::shared_ptr<RoutineState>& s) { return !s->running; });
    }
};

// Starts the child at once, inside the parent's suspension. Returning true leaves the parent
// suspended until Step unwinds to it; returning false resumes it immediately.
bool FrameRoutine::promise_type::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> self) {
    Handle h = child->Release();
    RoutineState* st = parent->state.get();
    if (!st) {
        // Not started through a scheduler: run the child inline as far as it goes.
        h.destroy();
        return false;
    }
    h.promise().state = parent->state;
    h.promise().continuation = self;
    // State, continuation and current are set before the child runs, because the child may itself
    // await a routine and make a deeper frame current.
    st->current = h;
    h.resume();
    if (h.promise().failed || st->stopRequested) {
        // Leave the parent suspended; the scheduler's Step sees the stop and tears down the chain.
        if (h.promise().failed) st->stopRequested = true;
        return true;
    }
    // When a deeper frame is waiting, current is no longer h and the parent stays suspended. A
    // deeper frame that finished at once has already put h back.
    if (st->current == h && h.done()) {
        h.destroy();
        st->current = self;
        return false;  // child finished at once: the parent goes on
    }
    return true;
}

bool FrameRoutine::promise_type::HandleAwaiter::await_ready() const noexcept {
    // An empty handle or an ended routine does not suspend the waiter.
    return !other || !other->running;
}

void FrameRoutine::promise_type::HandleAwaiter::await_suspend(std::coroutine_handle<promise_type>) noexcept {
    self->wait.kind = RoutineWait::Kind::Until;
    // The lambda shares ownership of the awaited state, so it can be polled after the scheduler
    // has dropped it. If the awaited routine ends earlier in a TickFrame pass, the waiter can go
    // on in that pass, otherwise at a later tick.
    self->wait.condition = [o = other] { return !o->running; };
}

RoutineScheduler::RoutineScheduler() : _impl(std::make_unique<Impl>()) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(SceneComponent* owner, FrameRoutine routine) {
    // Takes the frame out of `routine`, whose destructor would otherwise destroy it when Start
    // returns.
    Handle h = routine.Release();
    if (!h) return {};
    auto st = std::make_shared<RoutineState>();
    st->current = h;
    st->hasOwner = owner != nullptr;
    st->owner = owner;
    h.promise().state = st;
    _impl->states.push_back(st);
    if (owner) _impl->owners.insert(owner);
    // Comes after registration, so StopAll or StopAllOwnedBy called from the routine's first
    // stretch finds it. The routine may have ended by the time the handle is returned.
    Impl::Step(*st);
    return RoutineHandle{st};
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.state || !handle.state->running) return;
    if (handle.state->executing) {
        // The routine is stopping itself, directly or through code it called; it runs on to its
        // next suspension, where Step finishes it.
        handle.state->stopRequested = true;
        return;
    }
    Impl::Finish(*handle.state);
}

void RoutineScheduler::StopAllOwnedBy(const SceneComponent* owner) {
    if (!owner || !_impl->owners.contains(owner)) return;
    const auto owns = [owner](const std::shared_ptr<RoutineState>& st) {
        return st->running && st->hasOwner && st->owner.Unchecked() == owner;
    };
    if (std::none_of(_impl->states.begin(), _impl->states.end(), owns)) {
        // The entry is dropped lazily: the call that stops the routines leaves it, and a later
        // call that finds none running removes it.
        _impl->owners.erase(owner);
        return;
    }
    // Iterates a copy because Finish runs destructors of the routines' locals, which may start
    // routines and change `states`.
    for (auto& st : std::vector<std::shared_ptr<RoutineState>>(_impl->states)) {
        if (!st->running || !st->hasOwner || st->owner.Unchecked() != owner) continue;
        if (st->executing)
            st->stopRequested = true;
        else
            Impl::Finish(*st);
    }
}

void RoutineScheduler::StopAll() {
    for (auto& st : std::vector<std::shared_ptr<RoutineState>>(_impl->states)) {
        if (!st->running) continue;
        if (st->executing)
            st->stopRequested = true;
        else
            Impl::Finish(*st);
    }
    // Routines still executing are only marked, so they remain listed until a later Compact.
    _impl->Compact();
}

void RoutineScheduler::TickFrame(float deltaSeconds) {
    _impl->ForEachWaiting([deltaSeconds](RoutineState& st) {
        // Without this, a routine started earlier in the frame would count this frame's time and
        // could pass WaitNextFrame at once.
        if (st.resumedFrame == FrameClock::FrameCount()) return false;  // began waiting this frame
        auto& wait = st.current.promise().wait;
        switch (wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                return true;
            case RoutineWait::Kind::Seconds:
                st.waited += deltaSeconds;
                // The tolerance absorbs float rounding in the sum, so five frames of 0.1 s
                // complete WaitSeconds(0.5) and do not need a sixth.
                return st.waited + 1e-5f >= wait.seconds;
            case RoutineWait::Kind::Until:
            case RoutineWait::Kind::Routine:
                // An empty condition counts as met.
                return !wait.condition || wait.condition();
            case RoutineWait::Kind::EndOfFrame:
                return false;
        }
        return false;
    });
}

void RoutineScheduler::TickEndOfFrame() {
    // There is no same-frame check, so a wait begun during TickFrame ends in the same frame. A
    // routine that waits for the end of frame again is not resumed twice, as each pass visits it
    // once.
    _impl->ForEachWaiting(
        [](RoutineState& st) { return st.current.promise().wait.kind == RoutineWait::Kind::EndOfFrame; });
}

std::size_t RoutineScheduler::RunningCount() const {
    // Ended routines can stay listed until the next Compact, so the size of the list would count
    // too many.
    return std::count_if(_impl->states.begin(), _impl->states.end(),
                         [](const std::shared_ptr<RoutineState>& s) { return s->running; });
}

}  // namespace Platform
