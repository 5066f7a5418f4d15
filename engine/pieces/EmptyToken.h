// The empty placeholder piece: holds an empty cell for a moment (a token moving into it, a blast over it).
// Owned by the board pieces; header-only so that the core can register it.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class EmptyToken : public AbstractToken, public IHideInToolbar {
    PLATFORM_TYPE(EmptyToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.EmptyToken")
};

}  // namespace Quorvane::Match3
