// The stat block of every card template (weapon, spell, arrow, hero, booster, food, item) and the numbers that follow
// from it and the player's record of the card: level limits, the total level across temperings, the value of each
// stat at a level, the experience a card is worth and needs, and the Souls price of a level-up. Pure functions of
// the template, the record and the tuning asset; nothing here writes the save. A component on the card template.
//
// All integer arithmetic is 32-bit; every product with a factor of the tables below or of the tuning asset is made
// in single precision and then truncated toward zero (0.9 x 15 gives 13).
#pragma once

#include <string>
#include <vector>

#include "game/shell/AssetsCollections.h"
#include "game/shell/VeskWeaponJson.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI::CardUI {

enum class Rarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };
PLATFORM_ENUM_NAMES(Rarity, Common, Uncommon, Rare, Epic, Legendary)

// The card family, for the stat bases.
enum class EntityType { Weapon = 0, Arrow = 1, Spell = 2, Hero = 3 };
PLATFORM_ENUM_NAMES(EntityType, Weapon, Arrow, Spell, Hero)

// Growth per total level: Slow 1.5, Normal 2.0, Fast 2.5.
enum class SkillLevelSpeed { Slow = 0, Normal = 1, Fast = 2 };
PLATFORM_ENUM_NAMES(SkillLevelSpeed, Slow, Normal, Fast)

// Scale of the rarity part of a start value: XXS 0.7 ... XXL 1.3.
enum class StatStartMultiplier { XXS = 0, XS = 1, S = 2, M = 3, L = 4, XL = 5, XXL = 6 };
PLATFORM_ENUM_NAMES(StatStartMultiplier, XXS, XS, S, M, L, XL, XXL)

using SkillType = App::AssetsCollections::SkillType;
using StatsSettings = App::AssetsCollections::StatsSettings;

class Stats;

// One stat row of a card.
struct Stat {
    SkillType type = SkillType::Damage;
    int startValue = 0;  // designer offset added to the start value
    SkillLevelSpeed levelSpeed = SkillLevelSpeed::Slow;
    StatStartMultiplier startMultiplier = StatStartMultiplier::M;

    /// Base + startValue + trunc(multiplier x (rarity step x (rarity + 1))).
    int GetStartValue(const Stats& stats) const;
    /// Start value + trunc(speed x (totalLevel - 1)).
    int GetValueAtLevel(int totalLevel, const Stats& stats) const;
    /// std::out_of_range naming the field for a value outside its enumeration.
    float GetSpeed() const;
    float GetStartMultiplier() const;
    /// The "SkillType" table's text of the type followed by ":" (the type's name when the table lacks it).
    std::string GetInfo() const;

    static void Fields(Platform::FieldTable<Stat>& t);
};

class Stats : public Platform::SceneComponent {
    PLATFORM_TYPE(Stats, Platform::SceneComponent, "Mirelock.UI.CardUI.Stats")

public:
    using VeskWeaponJson = App::Json::VeskWeaponJson;
    static constexpr int step = 10;  // levels per unit of rarity or tempering

    EntityType entityType = EntityType::Weapon;
    Rarity rarity = Rarity::Common;
    std::vector<Stat> list;  // display order
    /// The tuning the bases come from; none reads the card node's asset (a new asset's values without a node).
    const StatsSettings* settings = nullptr;

    /// (rarity + tempering) x 10.
    int GetMaxLevel(const VeskWeaponJson& record) const;
    bool IsOnMaxLevel(const VeskWeaponJson& record) const { return record.level >= GetMaxLevel(record); }
    /// Common 2, Uncommon 3, Rare 3, Epic 4, Legendary 4; std::out_of_range for another rarity.
    int MaxTemperLevel() const;
    bool IsOnMaxTemperLevel(const VeskWeaponJson& record) const { return record.tempering >= MaxTemperLevel(); }
    /// (rarity + MaxTemperLevel) x 10: the cap at the last tempering.
    int AbsoluteMaxLevel() const;
    /// level + levelPlus + B(tempering): B(1) = 0, B(2) = (rarity + 1) x 10, B(t) = 2 B(t - 1) + 10.
    int GetTotalLevel(const VeskWeaponJson& record, int levelPlus) const;

    /// The first stat of the type, none without one.
    const Stat* GetStat(SkillType type) const;
    bool HasStat(SkillType type) const { return GetStat(type) != nullptr; }
    bool Contains(SkillType type) const { return HasStat(type); }
    /// The first stat of the type at the record's total level; std::out_of_range naming "type" without one.
    int GetStatValueAtLevel(SkillType type, const VeskWeaponJson& record) const;
    /// The first stat of the list; std::out_of_range for an empty list.
    int GetFirstStatValueAtLevel(const VeskWeaponJson& record) const;
    /// At tempering MaxTemperLevel and level AbsoluteMaxLevel.
    int GetAbsoluteMaxStatValue(SkillType type) const;
    int GetStartStatValue(SkillType type) const;

    /// The experience the card adds when sacrificed: 5 T + 95 rarity + 95.
    int GetPrice(const VeskWeaponJson& record) const;
    /// The experience that leaves the record's level: 5 T + 60 rarity + 95.
    int GetExpCapAtLevel(const VeskWeaponJson& record) const;

    /// The family's base of the tuning asset.
    int GetCommonBase() const;
    /// 15 for arrows and spells, 50 for weapons and heroes.
    int GetCommonRarityStep() const;
    const StatsSettings& Settings() const;

    /// "*" repeated rarity + 1 times.
    std::string printRarityAsStars() const { return printRarityAsStars(rarity); }
    static std::string printRarityAsStars(Rarity rarity);

    /// The Souls a level-up charges for a card at total level `totalLevel` that gains `levelsGained` levels: the sum
    /// over k = 0..n of trunc(powf(growth, T + k) x init), each term truncated; one term even when nothing is gained,
    /// 0 when n < 0.
    static int GetSoulsPrice(int totalLevel, int levelsGained, const StatsSettings& settings);

    /// Reads "entityType", "rarity" and "list" (stat rows).
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::UI::CardUI
