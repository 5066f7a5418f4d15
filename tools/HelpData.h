// The help record of the level editor's help view: a title and key-combination -> command texts.
// Owned by the level editor and developer tools.
#pragma once

#include <string>

#include "platform/core/OrderedMap.h"

namespace Mirelock::Tools {

struct HelpData {
    std::string title;
    Platform::OrderedMap<std::string, std::string> dictionary;
};

}  // namespace Mirelock::Tools
