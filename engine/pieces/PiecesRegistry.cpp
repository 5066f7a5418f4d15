#include "engine/pieces/PiecesRegistry.h"

#include "engine/core/EmptyToken.h"
#include "engine/core/M3Templates.h"
#include "engine/pieces/ConeToken.h"
#include "engine/pieces/EggToken.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

void RegisterPieceTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<EmptyToken>();
    ComponentRegistry::Register<EggToken>();
    ComponentRegistry::Register<ConeToken>();
    // The egg's node comes with the board mechanics; until then the egg has its own template.
    M3Templates::Instance().SetBaseMaker("EggToken",
                                         [] { return Platform::TemplateRegistry::FindOrLoad("Templates/EggToken"); });
}

}  // namespace Quorvane::Match3
