#include "engine/pieces/MultiCellRegistry.h"

#include "engine/pieces/BagOfLeaves.h"
#include "engine/pieces/BoomBox.h"
#include "engine/pieces/BoomBoxPart.h"
#include "engine/pieces/Cooler.h"
#include "engine/pieces/TrayToken.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

void RegisterBlockAndActivePieceTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<BoomBoxPart>();
    ComponentRegistry::Register<BoomBox>();
    ComponentRegistry::Register<BagOfLeaves>();
    ComponentRegistry::Register<SackOfIvy>();
    ComponentRegistry::Register<Cooler>();
    ComponentRegistry::Register<TrayToken>();
}

}  // namespace Quorvane::Match3
