// Multicast event: handlers run in subscription order; raising with no listener does nothing.
// A handler may subscribe or unsubscribe (itself or others) while the event is being raised:
// the raise walks a snapshot, and a handler removed mid-raise is not called afterwards.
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

    EventToken Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{++_nextToken, std::move(handler), true});
        _slots.push_back(slot);
        ++_live;
        return slot->token;
    }

    // Removes one subscription; unknown tokens are ignored. Tokens only grow, so the slots are in token order and
    // the one to remove is found by a search; it stays in the list, dead, until the dead outnumber the living
    // (an event with a subscriber per token of a big board would otherwise shift the list on every removal).
    void Unsubscribe(EventToken token) {
        const auto it = std::lower_bound(_slots.begin(), _slots.end(), token,
                                         [](const std::shared_ptr<Slot>& s, EventToken t) { return s->token < t; });
        if (it == _slots.end() || (*it)->token != token || !(*it)->alive) return;
        (*it)->alive = false;
        --_live;
        if (_slots.size() > 2 * _live + 8)
            std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }

    void Raise(Args... args) const {
        if (_live == 0) return;
        auto snapshot = _slots;
        for (auto& slot : snapshot)
            if (slot->alive) slot->handler(args...);
    }

    void operator()(Args... args) const { Raise(args...); }

    bool HasListeners() const { return _live != 0; }
    std::size_t ListenerCount() const { return _live; }
    void Clear() {
        for (auto& s : _slots) s->alive = false;
        _slots.clear();
        _live = 0;
    }

private:
    struct Slot {
        EventToken token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> _slots;  // in token order, dead ones among them
    std::size_t _live = 0;
    EventToken _nextToken = 0;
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
