/*
 * Gathers the registration calls of the engine's libraries into one function, so that a scene
 * builder needs a single call.
 */
#include "engine/goals_ui/EngineRegistry.h"

#include "engine/control/ClassicM3Control.h"
#include "engine/control/PipelineRegistry.h"
#include "engine/core/MechanicNode.h"
#include "engine/goals_ui/IceCubeItems.h"
#include "engine/goals_ui/LineUnitLists.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3UILineController.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "engine/pieces/PiecesRegistry.h"

namespace Quorvane::Match3 {

// There is no guard against repetition: another call runs every registration again, so whatever is
// added here must tolerate being registered twice.
void RegisterEngineTypes() {
    RegisterCoreComponentTypes();
    Control::RegisterControlComponentTypes();
    Control::RegisterPipelineComponentTypes();
    RegisterPieceTypes();
    RegisterMechanicTypes();
    UI::RegisterM3UITypes();
    Mechanic::Behaviour::IceCube::RegisterIceCubeItemTypes();
    Platform::ComponentRegistry::Register<UI::LineControlMockUI>();
    Platform::ComponentRegistry::Register<UI::LineHeroRow>();
    Platform::ComponentRegistry::Register<UI::M3UILineController>();
}

}  // namespace Quorvane::Match3
