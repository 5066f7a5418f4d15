// Registers the piece kinds of this library with the component registry and the token factory.
// Owned by the board pieces; launchers and tests call it once before loading a level.
#pragma once

namespace Quorvane::Match3 {

void RegisterPieceTypes();

}  // namespace Quorvane::Match3
