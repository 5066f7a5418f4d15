#include "game/battle/booster/SkillWindow.h"

#include <sstream>
#include <vector>

#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/VeskText.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::Battlefield::Board::Booster {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

std::string SkillWindow::Title(const Knight::SpecialSkill::AbstractSpecialSkill& skill) {
    std::string key = skill.Object().Name();
    if (key.ends_with(kCloneSuffix)) key.erase(key.size() - kCloneSuffix.size());
    return App::Utils::VeskTextTab::Skills()[key].value_or(std::string());
}

std::string SkillWindow::DescriptionFormatted(const Knight::SpecialSkill::AbstractSpecialSkill& skill) {
    std::ostringstream percent;
    percent << skill.percent << '%';
    return Platform::FormatIndexed(skill.description, {percent.str()});
}

UI::BoosterWindow* SkillWindow::OpenSpecialSkillWindow(Knight::VeskKnight& hero) {
    Knight::SpecialSkill::AbstractSpecialSkill* skill = hero.SpecialSkill();
    if (!hero.isPlayer || !skill || !hero.IsSkillReady()) return nullptr;
    const std::vector<Knight::VeskKnight*> targets = skill->GetAllTargets(hero);
    UI::BoosterWindow* window = UI::BoosterWindow::OpenBoosterWindow(
        std::vector<Platform::Ref<Knight::VeskKnight>>(targets.begin(), targets.end()));
    if (!window) return nullptr;
    window->SetTitle(Title(*skill))->SetPortrait(skill->Object())->SetMessage(DescriptionFormatted(*skill));
    window->SetSkillRoutine([caster = Platform::Ref<Knight::VeskKnight>(&hero)](Knight::VeskKnight* unit) {
        Knight::VeskKnight* live = caster.Get();
        return live ? live->ActivateWithTarget(Platform::Ref<Knight::VeskKnight>(unit)) : Platform::FrameRoutine();
    });
    return window;
}

}  // namespace Mirelock::Battlefield::Board::Booster
