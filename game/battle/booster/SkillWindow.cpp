/*
 * Fills the booster window from a hero's skill and sets neither effect nor finishing action, so a
 * tap leads straight to the cast.
 */
#include "game/battle/booster/SkillWindow.h"

#include <vector>

#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Booster {

UI::BoosterWindow* SkillWindow::OpenSpecialSkillWindow(Knight::VeskKnight& hero) {
    Knight::SpecialSkill::AbstractSpecialSkill* skill = hero.SpecialSkill();
    // Tested before any window is made, so a refusal leaves nothing to close.
    if (!hero.isPlayer || !skill || !hero.IsSkillReady()) return nullptr;
    const std::vector<Knight::VeskKnight*> targets = skill->GetAllTargets(hero);
    UI::BoosterWindow* window = UI::BoosterWindow::OpenBoosterWindow(
        std::vector<Platform::Ref<Knight::VeskKnight>>(targets.begin(), targets.end()));
    if (!window) return nullptr;
    window->SetTitle(skill->title())->SetPortrait(skill->Object())->SetMessage(skill->descriptionFormatted());
    // The picker can outlast its hero, so the caster is held by reference and looked up at the
    // tap; if it is gone, an empty routine is returned and nothing is cast.
    window->SetSkillRoutine([caster = Platform::Ref<Knight::VeskKnight>(&hero)](Knight::VeskKnight* unit) {
        Knight::VeskKnight* live = caster.Get();
        return live ? live->ActivateWithTarget(Platform::Ref<Knight::VeskKnight>(unit)) : Platform::FrameRoutine();
    });
    return window;
}

}  // namespace Mirelock::Battlefield::Board::Booster
