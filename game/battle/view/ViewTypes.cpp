/*
 * Hands the component types of unit views and battle effects to the component registry in one
 * call. It keeps no state of its own and creates no components.
 */
#include "game/battle/view/ViewTypes.h"

#include "game/battle/effects/ArcaneAttack.h"
#include "game/battle/effects/EffectTestTools.h"
#include "game/battle/effects/Glows.h"
#include "game/battle/effects/Swooshes.h"
#include "game/battle/view/BossBar.h"
#include "game/battle/view/DrawOrderGroup.h"
#include "game/battle/view/PooledEffects.h"
#include "game/battle/view/StatusList.h"
#include "game/battle/view/UnitTouchItem.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::Battlefield {

// A new view or effect component that templates should be able to name needs its own line here,
// along with the include of its header.
void RegisterUnitViewTypes() {
    using Platform::ComponentRegistry;
    namespace K = Board::Knight;
    // The types with the K prefix live in the knight namespace; those further down, from Swoosh
    // on, belong to the battlefield namespace itself.
    ComponentRegistry::Register<K::VeskKnightUIItem>();
    ComponentRegistry::Register<K::BossProgressBar>();
    ComponentRegistry::Register<K::SpecialProgressBar>();
    ComponentRegistry::Register<K::DrawOrderGroup>();
    ComponentRegistry::Register<K::AutoDespawn>();
    ComponentRegistry::Register<K::StatusItem>();
    ComponentRegistry::Register<K::StatusItems>();
    ComponentRegistry::Register<Swoosh>();
    ComponentRegistry::Register<BossSwoosh>();
    ComponentRegistry::Register<RangedSwoosh>();
    ComponentRegistry::Register<SwooshTemplates>();
    ComponentRegistry::Register<ArcaneAttack>();
    ComponentRegistry::Register<GlowContoller>();
    ComponentRegistry::Register<GlowChargeController>();
    ComponentRegistry::Register<RedFlash>();
    // The remaining entries are registered unconditionally too, with no check for the editor or a
    // debug build.
    ComponentRegistry::Register<KeyboardInput1>();
    ComponentRegistry::Register<SwooshTriggerTest>();
    ComponentRegistry::Register<TransRightVec>();
}

}  // namespace Mirelock::Battlefield
