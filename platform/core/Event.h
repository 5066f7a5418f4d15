// Multicast event: handlers run in subscription order; raising with no listener does nothing.
// A handler may subscribe or unsubscribe (itself or others) while the event is being raised:
// the raise walks a snapshot, and a handler removed mid-raise is not called afterwards.
#pragma once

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
        return slot->token;
    }

    // Removes one subscription; unknown tokens are ignored.
    void Unsubscribe(EventToken token) {
        for (auto it = _slots.begin(); it != _slots.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                _slots.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        if (_slots.empty()) return;
        auto snapshot = _slots;
        for (auto& slot : snapshot)
            if (slot->alive) slot->handler(args...);
    }

    void operator()(Args... args) const { Raise(args...); }

    bool HasListeners() const { return !_slots.empty(); }
    std::size_t ListenerCount() const { return _slots.size(); }
    void Clear() {
        for (auto& s : _slots) s->alive = false;
        _slots.clear();
    }

private:
    struct Slot {
        EventToken token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> _slots;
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
