/*
 * Makes the block-covering and active piece classes known to the component registry and hooks a
 * handler to the puzzle-loaded event. The registering happens once per call and needs no level,
 * whereas the handler looks at the core's goals each time a puzzle has loaded and brings up the
 * balloon node if one of them asks for it.
 */
#include "engine/pieces/MultiCellRegistry.h"

#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/pieces/AbstractBarrelToken.h"
#include "engine/pieces/BagOfLeaves.h"
#include "engine/pieces/BlackieOnCarpet.h"
#include "engine/pieces/BoomBox.h"
#include "engine/pieces/BoomBoxPart.h"
#include "engine/pieces/ButterflyToken.h"
#include "engine/pieces/ColoredTractorToken.h"
#include "engine/pieces/Cooler.h"
#include "engine/pieces/CountdownToken.h"
#include "engine/pieces/GunToken.h"
#include "engine/pieces/LineBombKinds.h"
#include "engine/pieces/LineConverterToken.h"
#include "engine/pieces/RocketBasket.h"
#include "engine/pieces/TrayToken.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

namespace {

// A level with a balloon goal feeds balloons in even when none stands on the board at the start.
void WakeBalloonNode() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    // Empty goal entries are skipped, and the first balloon goal ends the search because one call
    // for the node is enough.
    for (const auto& goal : core->targets)
        if (goal && goal->Type() == PuzzleTargetType::Butterfly) {
            // The result is unused; the call is made only for its effect on the node.
            ButterflyMechanicNode::Instance();
            return;
        }
}

}  // namespace

// A new piece of this group needs its own line here. Bases that cannot be instantiated stay out:
// MultiCellToken, for one, has a pure virtual OnHit.
void RegisterBlockAndActivePieceTypes() {
    using Platform::ComponentRegistry;
    // The part is registered along with its hosts, since MultiCellToken fills its block from a
    // part template and expects a BoomBoxPart back.
    ComponentRegistry::Register<BoomBoxPart>();
    ComponentRegistry::Register<BoomBox>();
    ComponentRegistry::Register<BagOfLeaves>();
    ComponentRegistry::Register<SackOfIvy>();
    ComponentRegistry::Register<Cooler>();
    ComponentRegistry::Register<TrayToken>();
    ComponentRegistry::Register<ButterflyToken>();
    ComponentRegistry::Register<ButterflyMechanicNode>();
    ComponentRegistry::Register<CountdownToken>();
    ComponentRegistry::Register<ColoredTractorToken>();
    ComponentRegistry::Register<LineConverterToken>();
    ComponentRegistry::Register<HorLineBombToken>();
    ComponentRegistry::Register<VertLineBombToken>();
    ComponentRegistry::Register<CrossLineBombToken>();
    ComponentRegistry::Register<XLineBombToken>();
    ComponentRegistry::Register<AreaLineBombToken>();
    ComponentRegistry::Register<BigBombToken>();
    ComponentRegistry::Register<CoinsBarrelToken>();
    ComponentRegistry::Register<CrystalTreasureToken>();
    ComponentRegistry::Register<GunToken>();
    ComponentRegistry::Register<RocketBasket>();
    ComponentRegistry::Register<DuplicatorToken>();
    ComponentRegistry::Register<BlackieOnCarpet>();
    // Goals belong to a level, so they are read when the event fires and not during registration.
    // The subscription's token is not kept, so nothing here ends it.
    M3Core::PuzzleLoadedEvent.Subscribe(WakeBalloonNode);
}

}  // namespace Quorvane::Match3
