// The launchers' developer settings under the tools' name; the record itself lives with the core, where the battle
// launcher reads it too.
#pragma once

#include "engine/core/StandaloneSettings.h"

namespace Mirelock::Tools {

using StandaloneSettings = Quorvane::Match3::StandaloneSettings;

}  // namespace Mirelock::Tools
