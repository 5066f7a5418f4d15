// The swap the core starts when a selected token and a tapped side neighbour make a move.
// Owned by the core (M3Core::swapTokensHandler); the controls' swap pipeline implements it.
#pragma once

#include "platform/grid/GridPoint.h"
#include "platform/tween/Tween.h"

namespace Quorvane::Match3 {

class ISwapTokensHandler {
public:
    virtual ~ISwapTokensHandler() = default;
    /// Swaps the tokens of the two cells, pops what matched or swaps back; the swap's sequence.
    virtual Platform::Sequence SwapTokens(Platform::GridPoint first, Platform::GridPoint second) = 0;
};

}  // namespace Quorvane::Match3
