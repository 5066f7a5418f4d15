// A special skill: the strong action a unit uses once its mana is full. A hero's skill hangs on its weapon card (the
// weapon instantiates it), an enemy's is a component on the enemy's template. This base gives what the battle's turn
// and the skill window ask of every skill: its charge time, its sides and targets, and the two ways it is cast; the
// concrete skills implement ActivateImpl. A scene component, owned by its object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/json/JsonRecord.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
}

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
namespace Weapon {
class VeskWeapon;
}
}  // namespace Mirelock::Battlefield::Board::Knight

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

enum class SpecialSkillTargetTeam { Self = 0, Enemies = 1 };
PLATFORM_ENUM_NAMES(SpecialSkillTargetTeam, Self, Enemies)
enum class SpecialSkillTargetType { All = 0, One = 1 };
PLATFORM_ENUM_NAMES(SpecialSkillTargetType, All, One)

class AbstractSpecialSkill : public Platform::SceneComponent {
    PLATFORM_TYPE(AbstractSpecialSkill, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.SpecialSkill.AbstractSpecialSkill")

public:
    Platform::Ref<Weapon::VeskWeapon> veskWeapon;  // the hero's weapon owning this instance; none for an enemy
    std::string description;                       // format text with one placeholder {0}
    SpecialSkillTargetTeam targetTeam = SpecialSkillTargetTeam::Self;
    SpecialSkillTargetType targetType = SpecialSkillTargetType::All;
    int cooldown = 4;  // the hero's maximum mana: game turns to charge
    float percent = 25;
    Platform::ObjectTemplate casterFX, arcaneExplosion, targetFX, arcaneLine;
    bool aroundSelf = false;
    bool chain = false;
    int chainLength = 0;
    std::vector<Platform::Ref<VeskKnight>> usedTargets;

    /// The "Skills" text under the skill object's name without "(Clone)"; empty when the table has none.
    std::string title() const;
    /// The description with {0} replaced by the percent and "%" (25 gives "25%").
    std::string descriptionFormatted() const;
    /// The first child object that is active itself, or none.
    Platform::SceneObject* iconGO() const;
    /// An enemy's skill (a VeskInsect on the skill's own object): the location's enemy power / 12; a hero's: its
    /// weapon's damage at the weapon record's level.
    float BaseValue() const;
    /// nearest(BaseValue x percent / 100), halves to even.
    int Value() const;

    /// The skill's work on the targets; `divider` is 1 for a first strike.
    virtual Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight> caster,
                                                std::vector<Platform::Ref<VeskKnight>> targets, float divider) = 0;

    /// The player's cast on the picked unit: that unit alone, or its whole side.
    Platform::FrameRoutine ActivateWithTarget(Platform::Ref<VeskKnight> caster, Platform::Ref<VeskKnight> target);
    /// An enemy's own cast on the targets it chooses itself.
    Platform::FrameRoutine ActivateAsEnemy(Platform::Ref<VeskKnight> caster);
    /// The units the target picker offers: the caster itself around itself, else a copy of its opponents or side.
    std::vector<VeskKnight*> GetAllTargets(const VeskKnight& caster) const;
    std::vector<VeskKnight*> GetTargetsAsEnemy(const VeskKnight& caster) const;
    /// A copy of the opponents, or of the own side; for one target a single unit (the player's selection when it is
    /// among them, else a random one).
    std::vector<VeskKnight*> GetEnemyKnights(const VeskKnight& caster) const;
    std::vector<VeskKnight*> GetOurKnights(const VeskKnight& caster) const;
    void Clear() { usedTargets.clear(); }

    /// Reads "description", "targetTeam", "targetType", "cooldown", "percent", "aroundSelf", "chain", "chainLength".
    void Configure(const Platform::Json& description) override;

protected:
    static constexpr float kEnemyPowerPerSkillValue = 12.0f;

    /// Steps of a cast with the caster's special-skill handler: hand it the effects, show the title, trigger
    /// "Cast" and wait for the animation's explosion.
    Platform::FrameRoutine CastAnimation(VeskKnight& caster, const std::vector<Platform::Ref<VeskKnight>>& targets);
    static void ShowTitleOver(const VeskKnight& unit, const std::string& text);

private:
    std::vector<VeskKnight*> OneOrAll(std::vector<VeskKnight*> side) const;
};

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
