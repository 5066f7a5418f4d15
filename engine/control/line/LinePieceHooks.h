// What the line control asks of the line mode's bombs and converter while a line is drawn. Declared with the
// control, which previews blasts and recolours through them; the line pieces implement them.
#pragma once

#include "engine/core/OrderedSet.h"
#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Quorvane::Match3::Control {

class ILineBomb {
public:
    virtual ~ILineBomb() = default;
    /// The cells of the blast, the own cell first; cells off the board may be included.
    virtual Utils::CollectionUtils::OrderedSet<Platform::GridPoint> SelectVictims() = 0;
    /// Whether this bomb's blast turns `nextBomb` into its inverted kind.
    virtual bool CanRotate(AbstractToken* nextBomb) = 0;
};

class ILineConverter {
public:
    virtual ~ILineConverter() = default;
    /// Recolours the plain tokens in reach to the colour, remembering their old colours.
    virtual void ConvertAround(TokenColor color) = 0;
    /// Gives every token it recoloured its old colour back.
    virtual void UnConvertAround() = 0;
};

}  // namespace Quorvane::Match3::Control
