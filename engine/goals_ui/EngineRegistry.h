// Registers every engine library with the component registry and with the core: the component types the templates
// name, the token makers, the mechanics' makers and answers, and the board UI's services. Owned by the board UI, the
// top engine library; whoever builds a board scene (the level scene, the editor, the tests) calls it once before
// making the scene. Safe to call again.
#pragma once

namespace Quorvane::Match3 {

void RegisterEngineTypes();

}  // namespace Quorvane::Match3
