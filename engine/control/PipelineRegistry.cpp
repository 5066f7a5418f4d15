/*
 * Registers the pipeline's component types once, so that scene templates can create them.
 */
#include "engine/control/PipelineRegistry.h"

#include "engine/control/BoardUIItemHandler.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3::Control {

void RegisterPipelineComponentTypes() {
    // Later calls return at once. The flag is set before the registrations and has no locking, so
    // the first call must not overlap another.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Platform::ComponentRegistry::Register<SwapTokensHandler>();
    Platform::ComponentRegistry::Register<PopTokensHandler>();
    Platform::ComponentRegistry::Register<ShuffleHandler>();
    Platform::ComponentRegistry::Register<BoardUIItemHandler>();
}

}  // namespace Quorvane::Match3::Control
