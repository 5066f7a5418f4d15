// The menu scenarios' lines from the "Story" text table. A missing key shows as the key itself, so that a
// scenario never stalls on an empty cloud.
#pragma once

#include <string>
#include <string_view>

#include "game/shell/VeskText.h"

namespace Mirelock::VeskStory {

inline std::string StoryText(std::string_view key) {
    return App::Utils::VeskTextTab::Story()[key].value_or(std::string(key));
}

}  // namespace Mirelock::VeskStory
