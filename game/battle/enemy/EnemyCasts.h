// The special skills only enemies cast: damage to every knight, a ring of blades, a heal of their own side, a poison
// on knights, and bringing a fallen enemy back. Components on the enemy's template; the enemy casts one when its
// mana is full at the start of its turn.
#pragma once

#include <string>
#include <vector>

#include "game/battle/unit/HeroSkillBase.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill {

using Knight::SpecialSkill::AbstractSpecialSkill;

class EnemySkillValues {
public:
    /// nearest(percent x P / 100): a share of the whole enemy power.
    static int ShareOfPower(float percent);
};

class DamageAllEnemySpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(DamageAllEnemySpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.DamageAllEnemySpecialSkill")

public:
    /// Every player knight on the field takes a share of the enemy power by projectile, after plasma lines.
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
};

class DamageAroundEnemySpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(DamageAroundEnemySpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.DamageAroundEnemySpecialSkill")

public:
    Platform::ObjectTemplate roundProjectileRotator;

    /// Sends the blade ring from the caster and returns at once: the turn ends while the blades spin.
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    void Configure(const Platform::Json& description) override;
};

class HealEnemySpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(HealEnemySpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.HealEnemySpecialSkill")

public:
    /// Heals the caster's side (or one random unit of it) by the skill's value; the given targets are not used.
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
};

class PoisonOneEnemySpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(PoisonOneEnemySpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.PoisonOneEnemySpecialSkill")

public:
    Platform::ObjectTemplate poisonAllSkill;  // the poison skill whose poison and turns are used

    /// Each of the player's knights (or one random one) in turn gets a poison of 3 x the value in all.
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    void Configure(const Platform::Json& description) override;

private:
    // The poison skill's part, made once under this object and kept inactive.
    Platform::SceneObject* PoisonSkillObject();
    Platform::Ref<Platform::SceneObject> _poisonSkill;
};

class ResurrectOneEnemySpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(ResurrectOneEnemySpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.Enemy.SpecialSkill.ResurrectOneEnemySpecialSkill")

public:
    static inline const char* const kResurrectedText = "Resurrected!";
    std::string enemyName = "Zombie";

    /// One fallen enemy of that name comes back (its entry in the dead list goes); nothing when none has fallen.
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill
