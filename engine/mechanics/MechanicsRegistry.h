// Registers the board mechanics with the core: a maker for every mechanic key of MECH, and the wall and top-cover
// answers the core, gravity, the scanner and the controls ask (IBoardMechanics). Owned by the board mechanics;
// whoever builds a board scene calls it once before loading a level (RegisterEngineTypes does).
#pragma once

namespace Quorvane::Match3 {

void RegisterMechanicTypes();

}  // namespace Quorvane::Match3
