// What a battle booster does once the player has picked its target: the base every booster card's action derives
// from (which side it aims at, one unit or all), and the damage, heal, mana and halving actions. A component on
// the booster card; the target picker runs it.
#pragma once

#include <string>
#include <vector>

#include "game/battle/unit/HeroSkillBase.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield {
class VeskKnightsWaveHandler;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Booster::BoosterAction {

using Knight::VeskKnight;
using Knight::SpecialSkill::SpecialSkillTargetTeam;
using Knight::SpecialSkill::SpecialSkillTargetType;

/// Marks an action whose tapped unit only confirms (the action chooses its units itself).
class NoTargetBooster {
public:
    virtual ~NoTargetBooster() = default;
};

class AbstractBoosterAction : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractBoosterAction, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Booster.BoosterAction.AbstractBoosterAction")

public:
    SpecialSkillTargetType targetType = SpecialSkillTargetType::One;
    SpecialSkillTargetTeam targetTeam = SpecialSkillTargetTeam::Enemies;

    /// The action on the picked unit (none: the action's own choice).
    virtual Platform::FrameRoutine Execute(VeskKnight* unit) = 0;
    /// Nothing; kept for templates that pass an object's text.
    virtual Platform::FrameRoutine ExecuteWithObj(std::string lotString);
    virtual bool HasTargets() const { return true; }
    /// The wave handler's own list: the player's knights for Self, the enemies for Enemies (empty without a battle).
    const std::vector<Platform::Ref<VeskKnight>>& GetTargets() const;

    /// Reads "targetType" and "targetTeam".
    void Configure(const Platform::Json& description) override;
};

class DamageAction : public AbstractBoosterAction {
    PLATFORM_TYPE(DamageAction, AbstractBoosterAction, "Mirelock.Battlefield.Board.Booster.BoosterAction.DamageAction")

public:
    static constexpr int kDamage = 20;

    /// The swing hit and 20 of plain damage (not by projectile) on the unit.
    Platform::FrameRoutine Execute(VeskKnight* unit) override;
    /// A copy of the knight's opponents; for One the player's selection among them, else a random one.
    std::vector<VeskKnight*> GetEnemyKnights(const VeskKnight& knight) const;
};

class DamageAllAction : public AbstractBoosterAction, public NoTargetBooster {
    PLATFORM_TYPE(DamageAllAction, AbstractBoosterAction,
                  "Mirelock.Battlefield.Board.Booster.BoosterAction.DamageAllAction")

public:
    float percent = 10;

    /// Every enemy takes nearest(percent x P / 100) by projectile.
    Platform::FrameRoutine Execute(VeskKnight* unit) override;
    void Configure(const Platform::Json& description) override;
};

class HealAction : public AbstractBoosterAction, public NoTargetBooster {
    PLATFORM_TYPE(HealAction, AbstractBoosterAction, "Mirelock.Battlefield.Board.Booster.BoosterAction.HealAction")

public:
    float percent = 60;

    /// One: the unit; All: every player knight. Each heals nearest(maxHP x percent / 100).
    Platform::FrameRoutine Execute(VeskKnight* unit) override;
    void Configure(const Platform::Json& description) override;
};

class FillMPAction : public AbstractBoosterAction, public NoTargetBooster {
    PLATFORM_TYPE(FillMPAction, AbstractBoosterAction, "Mirelock.Battlefield.Board.Booster.BoosterAction.FillMPAction")

public:
    int value = 3;

    /// One: the unit; All: every player knight. Each gains `value` mana.
    Platform::FrameRoutine Execute(VeskKnight* unit) override;
    void Configure(const Platform::Json& description) override;
};

class HalfAllEnemiesHPAction : public AbstractBoosterAction, public NoTargetBooster {
    PLATFORM_TYPE(HalfAllEnemiesHPAction, AbstractBoosterAction,
                  "Mirelock.Battlefield.Board.Booster.BoosterAction.HalfAllEnemiesHPAction")

public:
    /// The unit's maximum health halves.
    Platform::FrameRoutine Execute(VeskKnight* unit) override;
};

/// The battle's roster (none outside a battle).
VeskKnightsWaveHandler* BattleWaves();

/// The units an action of that side and kind affects: the picked one, or the whole side of the player's knights.
std::vector<Platform::Ref<VeskKnight>> PickedOrAllKnights(SpecialSkillTargetType type, VeskKnight* unit);

}  // namespace Mirelock::Battlefield::Board::Booster::BoosterAction
