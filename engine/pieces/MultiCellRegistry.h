// Registers the pieces that cover a block of cells and the pieces that act once the board has settled, with the
// component registry. Owned by the board pieces; RegisterPieceTypes calls it.
#pragma once

namespace Quorvane::Match3 {

void RegisterBlockAndActivePieceTypes();

}  // namespace Quorvane::Match3
