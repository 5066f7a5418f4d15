// The help record of the level editor's help view: a title and key-combination -> command texts.
// Owned by whoever asks a cell or token for its help (AbstractMechanicsHolder::FillHelpList fills it).
#pragma once

#include <string>

#include "platform/core/OrderedMap.h"

namespace Quorvane::Match3 {

struct HelpData {
    std::string title;
    Platform::OrderedMap<std::string, std::string> dictionary;
};

}  // namespace Quorvane::Match3
