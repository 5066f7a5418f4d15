// The empty placeholder piece: holds an empty cell for a moment (a token moving into it, a blast over it).
// Kept with the core, whose cell node holds its template and whose pipelines place and test for it.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class EmptyToken : public AbstractToken, public IHideInToolbar {
    PLATFORM_TYPE(EmptyToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.EmptyToken")
};

}  // namespace Quorvane::Match3
