// The coin drop's notice to the counters: once per coin of a resource drop that reaches its counter, with the
// resource's name and the coin's value. The counters of the game's menus credit the save from it. The drop itself
// (coins flying to their counter) raises it; static, main thread.
#pragma once

#include <string>

#include "platform/core/Event.h"

namespace Quorvane::Match3::UI {

class DropMaster {
public:
    /// Handlers may add to the save and start tweens; they may not raise it again.
    static inline Platform::Event<const std::string&, int> ResourceDroppedEvent;
};

}  // namespace Quorvane::Match3::UI
