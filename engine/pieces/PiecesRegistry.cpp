#include "engine/pieces/PiecesRegistry.h"

#include "engine/core/EmptyToken.h"
#include "engine/core/M3Templates.h"
#include "engine/pieces/ConeToken.h"
#include "engine/pieces/EggToken.h"
#include "engine/pieces/GlassBlockToken.h"
#include "engine/pieces/HoneyCombToken.h"
#include "engine/pieces/HoneyJarToken.h"
#include "engine/pieces/HoneyMechanicNode.h"
#include "engine/pieces/HoneyToken.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

namespace {

M3Templates::Maker HoneyField(Platform::ObjectTemplate HoneyMechanicNode::*field) {
    return [field]() -> Platform::ObjectTemplate {
        HoneyMechanicNode* node = HoneyMechanicNode::Instance();
        return node ? node->*field : Platform::ObjectTemplate();
    };
}

}  // namespace

void RegisterPieceTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<EmptyToken>();
    ComponentRegistry::Register<EggToken>();
    ComponentRegistry::Register<ConeToken>();
    ComponentRegistry::Register<GlassBlockToken>();
    ComponentRegistry::Register<HoneyToken>();
    ComponentRegistry::Register<HoneyJarToken>();
    ComponentRegistry::Register<HoneyCombToken>();
    ComponentRegistry::Register<HoneyMechanicNode>();
    auto& templates = M3Templates::Instance();
    // The egg's and the lily pad's nodes come with the board mechanics; until then each has its own template.
    templates.SetBaseMaker("EggToken", [] { return Platform::TemplateRegistry::FindOrLoad("Templates/EggToken"); });
    templates.SetBaseMaker("GlassBlockToken",
                           [] { return Platform::TemplateRegistry::FindOrLoad("Templates/GlassBlockToken"); });
    templates.SetBaseMaker("HoneyToken", HoneyField(&HoneyMechanicNode::Token));
    templates.SetBaseMaker("HoneyJarToken", HoneyField(&HoneyMechanicNode::JarToken));
    templates.SetBaseMaker("HoneyCombToken", HoneyField(&HoneyMechanicNode::CombToken));
}

}  // namespace Quorvane::Match3
