/*
 * Runs the effects of battle boosters as frame routines. An action reads its aim or strength from
 * the template's JSON, takes the picked unit or finds its units through the wave handler, and
 * leaves the change of health or mana to the unit or to the shared skill helpers. The handler is
 * looked up anew at each use, so outside a battle the lists are empty and actions that depend on
 * the roster end without effect. GetTargets supplies the units to choose from before the action
 * runs; Execute then receives the chosen one, or null.
 */
#include "game/battle/booster/BoosterActions.h"

#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/skill/HeroSkills.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/SkillUtils.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/grid/Collections.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Booster::BoosterAction {

namespace {

constexpr float kHundred = 100.0f;

void PlayMagicSound() {
    if (auto* vesk = App::Node::Nodes::GetVesk())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(vesk->magicSound, 1.0f);
}

}  // namespace

// Null both when there is no VeskReferences instance and when its handler is unset, so callers
// check the result before use.
VeskKnightsWaveHandler* BattleWaves() {
    VeskReferences* references = VeskReferences::Instance();
    return references ? references->veskKnightsWaveHandler.Get() : nullptr;
}

Platform::FrameRoutine AbstractBoosterAction::ExecuteWithObj(std::string) {
    co_return;
}

// Returns a reference to the handler's own list, so it follows later roster changes; a caller that
// waits over frames should take a copy. The static empty list gives the case without a battle
// something that outlives the call.
const std::vector<Platform::Ref<VeskKnight>>& AbstractBoosterAction::GetTargets() const {
    static const std::vector<Platform::Ref<VeskKnight>> none;
    const VeskKnightsWaveHandler* waves = BattleWaves();
    if (!waves) return none;
    return targetTeam == SpecialSkillTargetTeam::Self ? waves->knights : waves->enemies;
}

void AbstractBoosterAction::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "targetType", targetType);
    App::Node::NodeFields::ReadValue(d, "targetTeam", targetTeam);
}

// The result is a separate list, so a loop over it is not disturbed by roster changes. Kind One
// with a null unit gives an empty list, not the whole side, and an action's targetTeam plays no
// part here.
std::vector<Platform::Ref<VeskKnight>> PickedOrAllKnights(SpecialSkillTargetType type, VeskKnight* unit) {
    if (type == SpecialSkillTargetType::One)
        return unit ? std::vector<Platform::Ref<VeskKnight>>{unit} : std::vector<Platform::Ref<VeskKnight>>{};
    const VeskKnightsWaveHandler* waves = BattleWaves();
    return waves ? waves->knights : std::vector<Platform::Ref<VeskKnight>>{};
}

// ---- damage ------------------------------------------------------------------------------------------------------

std::vector<VeskKnight*> DamageAction::GetEnemyKnights(const VeskKnight& knight) const {
    std::vector<VeskKnight*> opponents = knight.Enemies();
    // The empty check must come before the random pick below, which needs at least one item.
    if (targetType != SpecialSkillTargetType::One || opponents.empty()) return opponents;
    for (VeskKnight* unit : opponents)
        if (unit->IsSelectedByPlayer()) return {unit};
    return {Platform::RandomItem(opponents)};
}

Platform::FrameRoutine DamageAction::Execute(VeskKnight* picked) {
    Platform::Ref<VeskKnight> unit(picked);
    if (!unit) {
        // With no picked unit, the first player knight stands in as the one whose opponents are
        // searched. For One the search yields a single unit; for other kinds it yields all
        // opponents, and just the first of them is hit.
        const VeskKnightsWaveHandler* waves = BattleWaves();
        VeskKnight* first = waves && !waves->knights.empty() ? waves->knights.front().Get() : nullptr;
        const std::vector<VeskKnight*> opponents = first ? GetEnemyKnights(*first) : std::vector<VeskKnight*>{};
        if (!opponents.empty()) unit = opponents.front();
    }
    VeskKnight* target = unit.Get();
    if (!target) co_return;
    if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->ShowSwingHit(target->Object());
    co_await target->TakeDamage(kDamage, {}, {});
}

Platform::FrameRoutine DamageAllAction::Execute(VeskKnight*) {
    const VeskKnightsWaveHandler* waves = BattleWaves();
    if (!waves) co_return;
    const int power = Knight::Enemy::VeskInsect::CurrentEnemyPower();
    // With percent 10 and a power of 250 this is 10 x 250 / 100 = 25. An exact half goes to the
    // even neighbour: a power of 25 gives 2.5 and so 2, while 35 gives 3.5 and so 4.
    const int amount = Platform::RoundHalfEven(percent * static_cast<float>(power) / kHundred);
    // The routine holds its own copy while DamageMany is awaited, so a change of the roster in
    // those frames does not alter the list it passed.
    const std::vector<Platform::Ref<VeskKnight>> enemies = waves->enemies;
    co_await Knight::SpecialSkill::SpecialSkillUtils::DamageMany(this, amount, enemies, false);
}

void DamageAllAction::Configure(const Platform::Json& d) {
    // Without the base call the template's targetType and targetTeam would be ignored.
    AbstractBoosterAction::Configure(d);
    App::Node::NodeFields::ReadValue(d, "percent", percent);
}

// ---- heal and mana -----------------------------------------------------------------------------------------------

Platform::FrameRoutine HealAction::Execute(VeskKnight* unit) {
    for (const auto& ref : PickedOrAllKnights(targetType, unit))
        if (VeskKnight* k = ref.Get()) Knight::SpecialSkill::HealSpecialSkill::Apply(*k, percent);
    // Nothing is awaited, so all units are healed in one go; this co_return is what makes the
    // function a coroutine.
    co_return;
}

void HealAction::Configure(const Platform::Json& d) {
    AbstractBoosterAction::Configure(d);
    App::Node::NodeFields::ReadValue(d, "percent", percent);
}

Platform::FrameRoutine FillMPAction::Execute(VeskKnight* unit) {
    for (const auto& ref : PickedOrAllKnights(targetType, unit))
        if (VeskKnight* k = ref.Get()) Knight::SpecialSkill::HealSpecialSkill::RestoreMP(*k, value);
    co_return;
}

void FillMPAction::Configure(const Platform::Json& d) {
    AbstractBoosterAction::Configure(d);
    App::Node::NodeFields::ReadValue(d, "value", value);
}

// Acts on the picked unit alone, whatever targetType says. Without one it ends before the sound
// and the swing hit.
Platform::FrameRoutine HalfAllEnemiesHPAction::Execute(VeskKnight* unit) {
    if (!unit) co_return;
    PlayMagicSound();
    if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->ShowSwingHit(unit->Object());
    unit->HalfHP();
    co_return;
}

}  // namespace Mirelock::Battlefield::Board::Booster::BoosterAction
