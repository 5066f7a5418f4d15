/*
 * Makes the board pieces known by type to the component registry, then tells the template store
 * where six of the token names get their base template. Two of these load a template by path; the
 * other four read a field of a mechanic node. The node is looked up when the maker runs, not at
 * registration, so registration can come before any node exists.
 */
#include "engine/pieces/PiecesRegistry.h"

#include "engine/core/EmptyToken.h"
#include "engine/core/M3Templates.h"
#include "engine/pieces/AmanitaToken.h"
#include "engine/pieces/BobberBehaviour.h"
#include "engine/pieces/BugsJarToken.h"
#include "engine/pieces/ColorMatchToken.h"
#include "engine/pieces/ColorPieces.h"
#include "engine/pieces/CompassToken.h"
#include "engine/pieces/ConeToken.h"
#include "engine/pieces/DogToken.h"
#include "engine/pieces/EggToken.h"
#include "engine/pieces/GlassBlockToken.h"
#include "engine/pieces/HardBlockers.h"
#include "engine/pieces/HoneyCombToken.h"
#include "engine/pieces/HoneyJarToken.h"
#include "engine/pieces/HoneyMechanicNode.h"
#include "engine/pieces/HoneyToken.h"
#include "engine/pieces/HoseHandleToken.h"
#include "engine/pieces/JamJarToken.h"
#include "engine/pieces/MovesAdditionToken.h"
#include "engine/pieces/MultiCellRegistry.h"
#include "engine/pieces/MysterySackToken.h"
#include "engine/pieces/NutToken.h"
#include "engine/pieces/PinjataNutToken.h"
#include "engine/pieces/SnowToken.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

namespace {

// Builds a maker for one template field of the honey node. The pointer to member picks the field,
// so one function serves the plain honey, the jar and the comb.
M3Templates::Maker HoneyField(Platform::ObjectTemplate HoneyMechanicNode::*field) {
    return [field]() -> Platform::ObjectTemplate {
        // Looked up on each run of the maker, so it follows whichever node is live then; without
        // one the maker returns an empty template instead of reading through null.
        HoneyMechanicNode* node = HoneyMechanicNode::Instance();
        return node ? node->*field : Platform::ObjectTemplate();
    };
}

}  // namespace

void RegisterPieceTypes() {
    // The flag lives as long as the program: a second call returns at once, and nothing is
    // registered or replaced twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Platform::ComponentRegistry;
    // A new piece class needs its own line in this list, or in the function called at its end. A
    // helper component such as NutRandomizer is listed beside the tokens, since it too is a
    // component in its own right.
    ComponentRegistry::Register<EmptyToken>();
    ComponentRegistry::Register<EggToken>();
    ComponentRegistry::Register<ConeToken>();
    ComponentRegistry::Register<GlassBlockToken>();
    ComponentRegistry::Register<BobberBehaviour>();
    ComponentRegistry::Register<BobbersCollectable>();
    ComponentRegistry::Register<HoneyToken>();
    ComponentRegistry::Register<HoneyJarToken>();
    ComponentRegistry::Register<HoneyCombToken>();
    // The node is registered along with its pieces, because the honey makers below read their
    // templates from its fields.
    ComponentRegistry::Register<HoneyMechanicNode>();
    ComponentRegistry::Register<NutToken>();
    ComponentRegistry::Register<CocosNutToken>();
    ComponentRegistry::Register<NutRandomizer>();
    ComponentRegistry::Register<PinjataNutToken>();
    ComponentRegistry::Register<PinjataCandyToken>();
    ComponentRegistry::Register<CompassToken>();
    ComponentRegistry::Register<JamJarToken>();
    ComponentRegistry::Register<ColorMatchToken>();
    ComponentRegistry::Register<IceCubeToken>();
    ComponentRegistry::Register<SculptureToken>();
    ComponentRegistry::Register<StoneToken>();
    ComponentRegistry::Register<ColorfulCupcakeToken>();
    ComponentRegistry::Register<RefrigeratorToken>();
    ComponentRegistry::Register<RefrigeratorBottleToken>();
    ComponentRegistry::Register<MovesAdditionToken>();
    ComponentRegistry::Register<BugsJarToken>();
    ComponentRegistry::Register<AmanitaToken>();
    // Registered for the same reason: the AmanitaToken maker below takes its template from this
    // node.
    ComponentRegistry::Register<AmanitaMechanicNode>();
    ComponentRegistry::Register<MysterySackToken>();
    ComponentRegistry::Register<SnowToken>();
    ComponentRegistry::Register<GrassToken>();
    ComponentRegistry::Register<DogToken>();
    ComponentRegistry::Register<DogBoneToken>();
    ComponentRegistry::Register<DogTreatToken>();
    ComponentRegistry::Register<HoseHandleToken>();
    // The remaining block and active pieces are registered by their own function, under the same
    // once-only flag.
    RegisterBlockAndActivePieceTypes();
    auto& templates = M3Templates::Instance();
    // The egg's and the lily pad's nodes come with the board mechanics; until then each has its own template.
    templates.SetBaseMaker("EggToken", [] { return Platform::TemplateRegistry::FindOrLoad("Templates/EggToken"); });
    // Loaded by path when the maker runs, so this template needs no mechanic node on the board.
    templates.SetBaseMaker("GlassBlockToken",
                           [] { return Platform::TemplateRegistry::FindOrLoad("Templates/GlassBlockToken"); });
    // Same pattern as HoneyField, written out because only one field of this node is needed.
    templates.SetBaseMaker("AmanitaToken", [] {
        AmanitaMechanicNode* node = AmanitaMechanicNode::Instance();
        return node ? node->Token : Platform::ObjectTemplate();
    });
    // The strings are the token names the makers are stored under, so each must match the name by
    // which its piece is requested.
    templates.SetBaseMaker("HoneyToken", HoneyField(&HoneyMechanicNode::Token));
    templates.SetBaseMaker("HoneyJarToken", HoneyField(&HoneyMechanicNode::JarToken));
    templates.SetBaseMaker("HoneyCombToken", HoneyField(&HoneyMechanicNode::CombToken));
}

}  // namespace Quorvane::Match3
