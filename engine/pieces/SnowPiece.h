// What the snow overlay asks of the snow pieces (the snow heap "SnowToken" and the grass tuft "GrassToken"):
// whether a creature hides in the snow. Owned by the board pieces; the pieces implement it.
#pragma once

namespace Quorvane::Match3 {

class ISnowPiece {
public:
    virtual ~ISnowPiece() = default;
    virtual bool HasBlackie() const = 0;
};

}  // namespace Quorvane::Match3
