// Multicast event: handlers run in subscription order; raising with no listener does nothing.
// A handler may subscribe or unsubscribe (itself or others), clear the event or destroy it while the event is
// being raised: the raise calls the subscriptions that existed when it began and are still there, and a handler
// added mid-raise waits for the next raise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Identifies one subscription; 0 is "none".
using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Copies share the subscriptions (as handlers, not as raises in progress).
    Event(const Event& o) : _slots(o._slots), _live(o._live), _nextToken(o._nextToken) {}
    Event(Event&& o) noexcept
        : _slots(std::move(o._slots)), _live(std::exchange(o._live, 0)), _nextToken(o._nextToken) {
        o.KeepSlotsForRaises();
    }
    Event& operator=(const Event& o) {
        if (this != &o) Replace(std::vector<std::shared_ptr<Slot>>(o._slots), o._live, o._nextToken);
        return *this;
    }
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            Replace(std::move(o._slots), std::exchange(o._live, 0), o._nextToken);
            o.KeepSlotsForRaises();
        }
        return *this;
    }
    ~Event() {
        if (!_raising) return;
        // The raises in progress stop after the running handler, which must outlive this: the outermost keeps
        // the handlers until it returns.
        for (RaiseFrame* f = _raising; f; f = f->outer) f->gone = true;
        KeepSlotsForRaises();
    }

    EventToken Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{++_nextToken, std::move(handler), true});
        _slots.push_back(slot);
        ++_live;
        return slot->token;
    }

    // Removes one subscription; unknown tokens are ignored. Tokens only grow, so the slots are in token order and
    // the one to remove is found by a search; it stays in the list, dead, until the dead outnumber the living
    // (an event with a subscriber per token of a big board would otherwise shift the list on every removal) and
    // no raise is running.
    void Unsubscribe(EventToken token) {
        const auto it = std::lower_bound(_slots.begin(), _slots.end(), token,
                                         [](const std::shared_ptr<Slot>& s, EventToken t) { return s->token < t; });
        if (it == _slots.end() || (*it)->token != token || !(*it)->alive) return;
        (*it)->alive = false;
        --_live;
        if (!_raising && _slots.size() > 2 * _live + 8)
            std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }

    // Walks the list in place: nothing is erased while a raise runs, and slots added by a handler lie past the
    // count taken at the start.
    void Raise(Args... args) const {
        if (_live == 0) return;
        RaiseScope scope(*this);
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count && i < _slots.size(); ++i) {
            Slot& slot = *_slots[i];
            if (!slot.alive) continue;
            slot.handler(args...);
            if (scope.frame.stop) return;
        }
    }

    void operator()(Args... args) const { Raise(args...); }

    bool HasListeners() const { return _live != 0; }
    std::size_t ListenerCount() const { return _live; }
    void Clear() {
        for (auto& s : _slots) s->alive = false;
        if (!_raising) _slots.clear();  // else the dead go at the next unsubscribe after the raise
        _live = 0;
    }

private:
    struct Slot {
        EventToken token;
        Handler handler;
        bool alive;
    };
    // One raise in progress, innermost first.
    struct RaiseFrame {
        RaiseFrame* outer = nullptr;
        bool stop = false;  // the event's subscriptions were replaced (moved, assigned) or it is gone
        bool gone = false;  // the event is destroyed: not to be touched again
        std::vector<std::shared_ptr<Slot>> kept;  // handlers replaced mid-raise, kept until the outermost returns
    };
    struct RaiseScope {
        const Event& event;
        RaiseFrame frame;
        explicit RaiseScope(const Event& e) : event(e) {
            frame.outer = e._raising;
            e._raising = &frame;
        }
        ~RaiseScope() {
            if (!frame.gone) event._raising = frame.outer;
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
    };

    // The raises in progress stop after the running handler, which must outlive the list it came from: the
    // outermost raise keeps the old slots until it returns.
    void KeepSlotsForRaises() {
        if (!_raising) return;
        RaiseFrame* outermost = _raising;
        for (RaiseFrame* f = _raising; f; f = f->outer) {
            f->stop = true;
            outermost = f;
        }
        outermost->kept.insert(outermost->kept.end(), _slots.begin(), _slots.end());
        _slots.clear();
        _live = 0;
    }
    void Replace(std::vector<std::shared_ptr<Slot>> slots, std::size_t live, EventToken nextToken) {
        KeepSlotsForRaises();
        _slots = std::move(slots);
        _live = live;
        _nextToken = nextToken;
    }

    std::vector<std::shared_ptr<Slot>> _slots;  // in token order, dead ones among them
    std::size_t _live = 0;
    EventToken _nextToken = 0;
    mutable RaiseFrame* _raising = nullptr;
};

// Holds one subscription and removes it when destroyed or reset.
template <typename... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& ev, typename Event<Args...>::Handler h) : _event(&ev) {
        _token = ev.Subscribe(std::move(h));
    }
    ScopedSubscription(ScopedSubscription&& o) noexcept : _event(o._event), _token(std::exchange(o._token, 0)) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _event = o._event;
            _token = std::exchange(o._token, 0);
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (_event && _token) _event->Unsubscribe(_token);
        _token = 0;
    }

private:
    Event<Args...>* _event = nullptr;
    EventToken _token = 0;
};

}  // namespace Platform
