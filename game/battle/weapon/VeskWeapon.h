// A weapon: both the card the menus show (kept in the save as a card record) and the weapon a unit wields in battle.
// It decides which token colours earn points, which cells a hit covers (a 5 x 5 mask that turns towards the target),
// how the hit is delivered and where the attacker stands (its strategy components), and what follows a hit. A
// component on the weapon template; every unit carries an instance under its node, enemies included.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/TokenColor.h"
#include "game/battle/turn/KnightValues.h"
#include "game/shell/CardHandles.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
}

namespace Mirelock::Battlefield::Board {
class VeskBoard;
}

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
namespace Enemy {
class VeskInsect;
}
namespace SpecialSkill {
class AbstractSpecialSkill;
}
}  // namespace Mirelock::Battlefield::Board::Knight

namespace Mirelock::Battlefield::Board::Knight::Weapon {

namespace HitHandler {
class AbstractHitHandler;
}
namespace AttackPosition {
class AbstractAttackPositionHandler;
}

class VeskWeapon : public Platform::SceneComponent, public UI::CardUI::IWeaponCard {
    PLATFORM_TYPE(VeskWeapon, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.Weapon.VeskWeapon")

public:
    using GridPoint = Platform::GridPoint;
    using TokenColor = Quorvane::Match3::TokenColor;
    static constexpr int kMaskSide = 5;

    VeskWeapon();

    Platform::Ref<Platform::SceneObject> damageArea;  // "DamageArea": one marker per covered cell
    Platform::Ref<VeskBoard> board;
    Platform::Ref<VeskKnight> owner;                        // none for a card template
    std::shared_ptr<App::Json::VeskWeaponJson> weaponJson;  // a hero's weapon record; none for enemy weapons
    Mirelock::Json::VeskKnightName knightName = Mirelock::Json::VeskKnightName::Rogue;
    Mirelock::Json::VeskWeaponClass weaponClass = Mirelock::Json::VeskWeaponClass::Dagger;
    std::vector<TokenColor> weaponColors{TokenColor::Green};  // first = main colour
    bool neutralColor = true;                                 // other colours earn a point too
    bool showDamageArea = false;
    /// The 5 x 5 mask drawn facing East, row by row from the top: entry (r, c) covers the offset (c - 2, 2 - r)
    /// from the owner's anchor, so the centre is the owner's own cell.
    std::array<bool, kMaskSide * kMaskSide> damageAreaBoxes{};
    Platform::ObjectTemplate specialSkill;  // the skill template, none without a skill
    Platform::Ref<Knight::SpecialSkill::AbstractSpecialSkill> specialSkillInst;
    Platform::Ref<Enemy::VeskInsect> veskInsect;
    bool isUIMode = false;
    Platform::Ref<HitHandler::AbstractHitHandler> hitHandler;
    Platform::OrderedMap<GridPoint, float> rotationOnDirection;  // N 90, W 180, S 270, E 0 degrees
    Platform::Ref<AttackPosition::AbstractAttackPositionHandler> attackPositionHandler;

    // ---- card interface
    UI::CardUI::Stats* GetStats() override;
    /// The "Weapons" table's text of the weapon's name.
    std::string Title() const override;
    std::string Desc() const override { return {}; }
    void Equip(UI::CardUI::CardUITemplateHolder& holder) override;
    std::string Name() const override;
    Mirelock::Json::VeskKnightName KnightName() const override { return knightName; }

    /// A new record of this card in the save, committed.
    void AddWeaponToSave();
    /// A new record of this card, carried by the card's hero; committed.
    void EquipToSave();
    /// The weapon's attack: its Damage stat at the record's level (its own record without one; level 1 without
    /// either).
    int GetValueAtLevel() const;
    int GetValueAtLevel(const App::Json::VeskWeaponJson& record) const;
    /// One attack on the target with the points the owner has left: the damage and its delivery.
    Platform::FrameRoutine Hit(Platform::Ref<VeskKnight> target, int points);
    /// The skill instance, else a skill component on the weapon itself; none without a skill.
    Knight::SpecialSkill::AbstractSpecialSkill* SpecialSkill() const;
    /// The cooldown of the weapon's skill (of its instance, or read from the skill template before the weapon has
    /// started); none without a skill.
    std::optional<int> SpecialSkillCooldown() const;
    /// The facing: the first direction whose angle the damage area's rotation is at; West when it is at none (also
    /// while it turns).
    GridPoint CurrentDamageAreaDirection() const;
    /// Turns the damage area towards the target's cell nearest to the owner: 0.3 s when it must turn, 0 s when it
    /// already faces that way or the target is not straight along a row or column (or dead).
    Platform::Tween RotateDamageAreaToEnemy(VeskKnight* target);
    /// Where the owner should stand to hit the enemy (the enemy's footprint asks this weapon's strategy).
    GridPoint GetBestAttackPosition(const VeskKnight& enemy) const;
    /// The running on-hit routine of the weapon's on-hit skill; none without one.
    Platform::RoutineHandle OnHitCompleteRoutine();
    void SetDamageAreaActive(bool active);
    /// Adds this weapon's points and mana share for one popped token to the owner's entries.
    void ScorePointsByTokenColor(TokenColor color, KnightValues& pointsMap, KnightValues& mpMap) const;
    /// Points for one token: 2 for a weapon colour, 1 for another when neutral, else 0.
    int PointsFor(TokenColor color) const;
    /// Mana share for one token: 0.6 for the main colour, 0.3 for a later one, else 0.
    float ManaFor(TokenColor color) const;
    /// The grid points the damage-area markers lie on now, in marker order.
    std::vector<GridPoint> MarkerPoints() const;

    /// Reads "knightName", "weaponClass", "weaponColors", "neutralColor", "showDamageArea", "damageAreaBoxes" (25
    /// booleans or 25 digits 0/1 in one text) and "specialSkill" (a template).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void BuildMarkers();
};

/// Reads a mask of flags: a text of 0/1 digits (other characters separate rows) or an array of booleans or numbers;
/// std::invalid_argument naming `key` when the count differs from the mask's size.
void ReadFlagMask(const Platform::Json& value, std::span<bool> mask, std::string_view key);

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
