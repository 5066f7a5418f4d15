// The log line of a story scenario that ends early (a focus target missing, a menu part gone): the game goes on
// without the rest of that story.
#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::VeskStory {

inline void LogSkipped(const Platform::SceneComponent& scenario, const std::string& reason) {
    Platform::Log::Info("story: " + std::string(scenario.Type().name) + " skipped: " + reason);
}

}  // namespace Mirelock::VeskStory
