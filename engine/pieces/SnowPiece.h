// What the snow overlay and the snow pieces (the snow heap "SnowToken" and the grass tuft "GrassToken") ask of each
// other: whether a creature hides in the snow, and a redraw of the snow. Owned by the board pieces; the pieces
// implement the first, the snow overlay of the board mechanics the second.
#pragma once

namespace Quorvane::Match3 {

class ISnowPiece {
public:
    virtual ~ISnowPiece() = default;
    virtual bool HasBlackie() const = 0;
};

class ISnowOverlay {
public:
    virtual ~ISnowOverlay() = default;
    /// Chooses and places the snow part for the level and the piece's creature.
    virtual void UpdateSnowView() = 0;
};

}  // namespace Quorvane::Match3
