// The six special skills a hero's weapon can carry (an enemy may carry them too): an area strike that can chain,
// a heal, poison, stun, and the two shields. Each is the skill component on its own template object, made by the
// weapon (or on an enemy's template); the statuses they attach are the status components.
#pragma once

#include <array>
#include <vector>

#include "game/battle/spell/ShotContacts.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

// Damage Value / divider to the targets and to the opponents on the mask's cells around the first target (or the
// caster); with `chain` it jumps on to further units with half the damage each time.
class DamagePlus2HorSpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(DamagePlus2HorSpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.SpecialSkill.DamagePlus2HorSpecialSkill")

public:
    static constexpr int kSide = 5;
    static constexpr float kChainPause = 0.1f;
    static constexpr float kChainLineSeconds = 0.3f;

    std::array<bool, kSide * kSide> damageAreaBoxes{};  // row 0 the top row, column 0 the left one
    std::array<bool, kSide> fillLines{};                // any set flag adds the centre's whole row

    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    /// The grid cells of the mask around the centre, without the centre; each once, in no meaningful order.
    std::vector<Platform::GridPoint> GetPointsAround(Platform::GridPoint centre) const;
    /// Also "damageAreaBoxes" (25 flags) and "fillLines" (5 flags), as text digits or arrays.
    void Configure(const Platform::Json& description) override;

private:
    Platform::FrameRoutine ContinueChainLine(VeskKnight& caster, VeskKnight& target, Platform::Vec3 from);
};

// Heals every target by the percent of its own maximum.
class HealSpecialSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(HealSpecialSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.SpecialSkill.HealSpecialSkill")

public:
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    /// The magic sound, the heal effect, and nearest(maxHP x percent / 100) more health.
    static void Apply(VeskKnight& unit, float percent);
    /// The magic sound, the heal effect, and `value` more mana.
    static void RestoreMP(VeskKnight& unit, int value);
};

// A poison of Value in all on every target, spread over its first tick and `turns` unit turns.
class PoisonAllSkill : public AbstractSpecialSkill, public Spell::Projectile::BubbleCollisionSolver::IPoisonByContact {
    PLATFORM_TYPE(PoisonAllSkill, AbstractSpecialSkill, "Mirelock.Battlefield.Board.Knight.SpecialSkill.PoisonAllSkill")

public:
    int turns = 2;
    Platform::ObjectTemplate poison;  // the Poison status template

    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    /// The poison under the unit with a tick of (int)(total / (turns + 1)).
    void ApplyPoison(VeskKnight& target, float total);
    Platform::FrameRoutine ApplyPoison(Platform::Ref<VeskKnight> unit, int value) override;
    /// Also "turns" and "poison" (a template).
    void Configure(const Platform::Json& description) override;
};

// Stuns the first target and strikes with its linked damage skill.
class StunSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(StunSkill, AbstractSpecialSkill, "Mirelock.Battlefield.Board.Knight.SpecialSkill.StunSkill")

public:
    Platform::ObjectTemplate stun;                          // the Stun status template
    Platform::Ref<DamagePlus2HorSpecialSkill> damageSkill;  // a child object's, found when it wakes

    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    /// Also "stun" (a template).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

// An absorbing shield of Value on the first target.
class AbsorbingShieldSkill : public AbstractSpecialSkill,
                             public Spell::Projectile::BubbleCollisionSolver::IShieldByContact {
    PLATFORM_TYPE(AbsorbingShieldSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.SpecialSkill.AbsorbingShieldSkill")

public:
    Platform::ObjectTemplate shield;  // the AbsorbingShield status template

    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    /// The shield under the unit with that capacity.
    void Apply(VeskKnight& target, int value);
    Platform::FrameRoutine Apply(Platform::Ref<VeskKnight> unit, int value) override;
    /// Also "shield" (a template).
    void Configure(const Platform::Json& description) override;
};

// A bubble on the first target.
class BubbleShieldSkill : public AbstractSpecialSkill {
    PLATFORM_TYPE(BubbleShieldSkill, AbstractSpecialSkill,
                  "Mirelock.Battlefield.Board.Knight.SpecialSkill.BubbleShieldSkill")

public:
    Platform::ObjectTemplate bubbleShield;  // the BubbleShield status template

    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                        std::vector<Platform::Ref<VeskKnight>> targets, float divider) override;
    /// Also "bubbleShield" (a template).
    void Configure(const Platform::Json& description) override;
};

/// Registers the six skills with the scene's component registry.
void RegisterHeroSkillComponents();

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
