#include "game/battle/unit/HeroSkillBase.h"

#include <nlohmann/json.hpp>

#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "platform/grid/Collections.h"

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

namespace {

std::vector<Platform::Ref<VeskKnight>> Refs(const std::vector<VeskKnight*>& units) {
    return {units.begin(), units.end()};
}

}  // namespace

std::vector<VeskKnight*> AbstractSpecialSkill::GetAllTargets(const VeskKnight& caster) const {
    if (aroundSelf) return {const_cast<VeskKnight*>(&caster)};
    return targetTeam == SpecialSkillTargetTeam::Enemies ? caster.Enemies() : caster.OurGuys();
}

std::vector<VeskKnight*> AbstractSpecialSkill::OneOrAll(std::vector<VeskKnight*> side) const {
    if (targetType != SpecialSkillTargetType::One || side.empty()) return side;
    for (VeskKnight* unit : side)
        if (unit->IsSelectedByPlayer()) return {unit};
    return {Platform::RandomItem(side)};
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetEnemyKnights(const VeskKnight& caster) const {
    return OneOrAll(caster.Enemies());
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetOurKnights(const VeskKnight& caster) const {
    return OneOrAll(caster.OurGuys());
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetTargetsAsEnemy(const VeskKnight& caster) const {
    return targetTeam == SpecialSkillTargetTeam::Enemies ? GetEnemyKnights(caster) : GetOurKnights(caster);
}

Platform::FrameRoutine AbstractSpecialSkill::ActivateWithTarget(Platform::Ref<VeskKnight> caster,
                                                                Platform::Ref<VeskKnight> target) {
    VeskKnight* picked = target.Get();
    if (!caster || !picked) co_return;
    std::vector<VeskKnight*> targets =
        targetType == SpecialSkillTargetType::One ? std::vector<VeskKnight*>{picked} : picked->OurGuys();
    co_await ActivateImpl(caster, Refs(targets), 1.0f);
}

Platform::FrameRoutine AbstractSpecialSkill::ActivateAsEnemy(Platform::Ref<VeskKnight> caster) {
    VeskKnight* unit = caster.Get();
    if (!unit) co_return;
    co_await ActivateImpl(caster, Refs(GetTargetsAsEnemy(*unit)), 1.0f);
}

void AbstractSpecialSkill::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "description", description);
    ReadValue(d, "targetTeam", targetTeam);
    ReadValue(d, "targetType", targetType);
    ReadValue(d, "cooldown", cooldown);
    ReadValue(d, "percent", percent);
    ReadValue(d, "aroundSelf", aroundSelf);
    ReadValue(d, "chain", chain);
    ReadValue(d, "chainLength", chainLength);
    ReadTemplate(d, "casterFX", casterFX);
    ReadTemplate(d, "arcaneExplosion", arcaneExplosion);
    ReadTemplate(d, "targetFX", targetFX);
    ReadTemplate(d, "arcaneLine", arcaneLine);
}

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
