/*
 * Settles a pop's colour and whether its host is a bomb; TokenColor::All means no colour of its
 * own, so the first token added decides.
 */
#include "engine/core/PopContext.h"

#include <stdexcept>

#include "engine/core/AbstractToken.h"

namespace Quorvane::Match3::Control {

TokenColor PopContext::GetColor() const {
    if (Color != TokenColor::All) return Color;
    if (tokens.Empty()) throw std::out_of_range("tokens: the pop has no token to take a colour from");
    return tokens[0]->Color();
}

bool PopContext::IsHostBomb() const {
    return host && host->IsBomb();
}

}  // namespace Quorvane::Match3::Control
