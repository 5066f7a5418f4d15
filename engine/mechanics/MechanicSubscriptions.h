// The event subscriptions one mechanic holds (its token's events and the core's): a handler does nothing once its
// mechanic is gone, so a mechanic dropped without its Clear never runs late. Owned by the mechanic that holds it.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace Quorvane::Match3 {

class MechanicSubscriptions {
public:
    MechanicSubscriptions() = default;
    MechanicSubscriptions(const MechanicSubscriptions&) = delete;
    MechanicSubscriptions& operator=(const MechanicSubscriptions&) = delete;

    template <class... Args, class Handler>
    void Add(Platform::Event<Args...>& event, Handler handler) {
        std::weak_ptr<char> life = _life;
        const Platform::EventToken token = event.Subscribe([life, handler](Args... args) {
            if (!life.expired()) handler(args...);
        });
        _removers.push_back([&event, token] { event.Unsubscribe(token); });
    }

    bool Empty() const { return _removers.empty(); }

    /// Removes every subscription; only while the events' owners still live.
    void Clear() {
        auto removers = std::move(_removers);
        _removers.clear();
        for (auto& remove : removers) remove();
    }

private:
    std::shared_ptr<char> _life = std::make_shared<char>();
    std::vector<std::function<void()>> _removers;
};

}  // namespace Quorvane::Match3
