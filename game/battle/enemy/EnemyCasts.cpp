/*
 * Carries out the enemies' skills: damage to the wave handler's knights, a ring of blades,
 * healing, poison and bringing back a fallen enemy. Each ActivateImpl is a frame routine that
 * ignores the unit list and the number handed to it; the skills that need units find them through
 * the caster. A routine ends without effect when the caster, wave handler or template it needs is
 * absent.
 */
#include "game/battle/enemy/EnemyCasts.h"

#include <algorithm>

#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/SkillUtils.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/TextUtils.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill {

namespace {

constexpr float kHundred = 100.0f;

// Raw pointers may dangle once a routine has waited; a Ref reads as null when its unit is gone.
std::vector<Platform::Ref<VeskKnight>> Refs(const std::vector<VeskKnight*>& units) {
    return {units.begin(), units.end()};
}

}  // namespace

int EnemySkillValues::ShareOfPower(float percent) {
    // Uses the enemy power at the time of the call: 25 percent of 50 is 12.5, which rounds to the
    // even 12.
    return Platform::RoundHalfEven(percent * static_cast<float>(VeskInsect::CurrentEnemyPower()) / kHundred);
}

Platform::FrameRoutine DamageAllEnemySpecialSkill::ActivateImpl(Platform::Ref<VeskKnight> caster,
                                                                std::vector<Platform::Ref<VeskKnight>>, float) {
    VeskKnight* unit = caster.Get();
    VeskKnightsWaveHandler* waves = unit ? unit->knightsWaveHandler.Get() : nullptr;
    if (!waves) co_return;
    // A copy, because the wave handler's own list can change while the routine waits for the
    // damage to be dealt.
    const std::vector<Platform::Ref<VeskKnight>> knights = waves->knights;
    co_await Knight::SpecialSkill::SpecialSkillUtils::DamageMany(this, EnemySkillValues::ShareOfPower(percent), knights,
                                                                 true);
}

Platform::FrameRoutine DamageAroundEnemySpecialSkill::ActivateImpl(Platform::Ref<VeskKnight>,
                                                                   std::vector<Platform::Ref<VeskKnight>>, float) {
    // The cast does not wait for the ring: it ends in the same step, and the ring goes on by
    // itself under this object.
    if (roundProjectileRotator)
        Platform::Engine::Instance().Instantiate(roundProjectileRotator, &Object());
    else
        Platform::Log::Warning(Object().Name() + ": the blade ring skill has no ring template");
    co_return;
}

void DamageAroundEnemySpecialSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    App::Node::NodeFields::ReadTemplate(d, "roundProjectileRotator", roundProjectileRotator);
}

Platform::FrameRoutine HealEnemySpecialSkill::ActivateImpl(Platform::Ref<VeskKnight> caster,
                                                           std::vector<Platform::Ref<VeskKnight>>, float) {
    VeskKnight* unit = caster.Get();
    if (!unit) co_return;
    const int amount = Value();
    for (const auto& ref : Refs(GetOurKnights(*unit)))
        if (VeskKnight* k = ref.Get()) k->Heal(amount);
}

Platform::SceneObject* PoisonOneEnemySpecialSkill::PoisonSkillObject() {
    // Made on first use and kept for later casts; a new one is made if the kept object was
    // destroyed.
    if (Platform::SceneObject* made = _poisonSkill.Get()) return made;
    if (!poisonAllSkill) return nullptr;
    Platform::SceneObject* made = Platform::Engine::Instance().Instantiate(poisonAllSkill, &Object());
    // Inactive, as it only carries the poison component that ActivateImpl calls directly.
    made->SetActive(false);
    _poisonSkill = made;
    return made;
}

Platform::FrameRoutine PoisonOneEnemySpecialSkill::ActivateImpl(Platform::Ref<VeskKnight> caster,
                                                                std::vector<Platform::Ref<VeskKnight>>, float) {
    VeskKnight* unit = caster.Get();
    if (!unit) co_return;
    Platform::SceneObject* skill = PoisonSkillObject();
    auto* poison = skill ? skill->GetComponent<Spell::Projectile::BubbleCollisionSolver::IPoisonByContact>() : nullptr;
    if (!poison) {
        Platform::Log::Warning(Object().Name() + ": the poison skill has no poison to give");
        co_return;
    }
    const int amount = Value();
    // The units are poisoned one after another, each wait ending before the next begins, and a
    // unit gone by its turn is skipped. A Value of 5 is passed on as 15.
    for (const auto& target : Refs(GetEnemyKnights(*unit)))
        if (target) co_await poison->ApplyPoison(target, amount * 3);
}

void PoisonOneEnemySpecialSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    App::Node::NodeFields::ReadTemplate(d, "poisonAllSkill", poisonAllSkill);
}

Platform::FrameRoutine ResurrectOneEnemySpecialSkill::ActivateImpl(Platform::Ref<VeskKnight> caster,
                                                                   std::vector<Platform::Ref<VeskKnight>>, float) {
    VeskKnight* unit = caster.Get();
    VeskKnightsWaveHandler* waves = unit ? unit->knightsWaveHandler.Get() : nullptr;
    if (!waves) co_return;
    // Only the first match is taken out: if the name stands in the list twice, one entry stays for
    // a later cast. Without a match nobody is spawned.
    auto dead = std::find(waves->deadEnemies.begin(), waves->deadEnemies.end(), enemyName);
    if (dead == waves->deadEnemies.end()) co_return;
    waves->deadEnemies.erase(dead);
    if (VeskKnight* back = waves->SpawnOne(enemyName))
        App::Utils::TextUtils::ShowTextOverKnight(back->Object(), kResurrectedText, 1.0f);
}

void ResurrectOneEnemySpecialSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    // Compared exactly with the names in deadEnemies and also passed to SpawnOne, so the spelling
    // must fit both.
    App::Node::NodeFields::ReadValue(d, "enemyName", enemyName);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill
