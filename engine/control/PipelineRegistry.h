// Registers the move pipeline's components (swap, pop, reshuffle, board touch) for scene templates.
// Owned by the controls subsystem; safe to call more than once.
#pragma once

namespace Quorvane::Match3::Control {

void RegisterPipelineComponentTypes();

}  // namespace Quorvane::Match3::Control
