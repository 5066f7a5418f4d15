/*
 * Computes a card's levels, stat values and prices from its template and the player's record. The
 * record's level and tempering are first folded into one total level, which the stat rows and the
 * price formulas then take as input. A stat row asks its owning Stats for the family base and
 * rarity step, and the base in turn comes from the tuning settings. Values outside an enumeration
 * end in std::out_of_range where a switch has to choose a number.
 */
#include "game/shell/Stats.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskText.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::CardUI {

namespace {

// The formulas calculate with the enumerator's number, 0 for Common to 4 for Legendary, so
// renumbering the enumeration would change levels, values and prices.
int RarityValue(Rarity rarity) {
    return static_cast<int>(rarity);
}

// B(t): the levels of the temperings before the record's one.
int TemperingLevels(int rarity, int tempering) {
    // Temperings 0 and 1 skip the loop and give 0. For Uncommon (1), tempering 2 gives 20,
    // tempering 3 gives 2 x 20 + 10 = 50 and tempering 4 gives 110.
    int levels = 0;
    for (int t = 2; t <= tempering; ++t) levels = t == 2 ? (rarity + 1) * Stats::step : 2 * levels + Stats::step;
    return levels;
}

}  // namespace

// ---- Stat ---------------------------------------------------------------------------------------------------------

float Stat::GetSpeed() const {
    switch (levelSpeed) {
        case SkillLevelSpeed::Slow:
            return 1.5f;
        case SkillLevelSpeed::Normal:
            return 2.0f;
        case SkillLevelSpeed::Fast:
            return 2.5f;
    }
    // Reached only by a number that is no enumerator. Without a default case, the compiler can
    // warn when a new speed lacks its factor.
    throw std::out_of_range("levelSpeed: " + std::to_string(static_cast<int>(levelSpeed)));
}

float Stat::GetStartMultiplier() const {
    switch (startMultiplier) {
        case StatStartMultiplier::XXS:
            return 0.7f;
        case StatStartMultiplier::XS:
            return 0.8f;
        case StatStartMultiplier::S:
            return 0.9f;
        case StatStartMultiplier::M:
            return 1.0f;
        case StatStartMultiplier::L:
            return 1.1f;
        case StatStartMultiplier::XL:
            return 1.2f;
        case StatStartMultiplier::XXL:
            return 1.3f;
    }
    throw std::out_of_range("startMultiplier: " + std::to_string(static_cast<int>(startMultiplier)));
}

int Stat::GetStartValue(const Stats& stats) const {
    const int rarityPart = stats.GetCommonRarityStep() * (RarityValue(stats.rarity) + 1);
    // Only the product is truncated; base and offset are added as integers. A Rare spell with
    // multiplier S has 15 x 3 = 45, and 0.9 x 45 = 40.5 adds 40.
    return stats.GetCommonBase() + startValue + static_cast<int>(GetStartMultiplier() * static_cast<float>(rarityPart));
}

int Stat::GetValueAtLevel(int totalLevel, const Stats& stats) const {
    // Total level 1 is the start value itself. At total level 4 a Slow stat adds trunc(1.5 x 3) =
    // 4.
    return GetStartValue(stats) + static_cast<int>(GetSpeed() * static_cast<float>(totalLevel - 1));
}

std::string Stat::GetInfo() const {
    const std::string name(Platform::EnumName(type));
    return App::Utils::VeskText::Get("SkillType", name).value_or(name) + ":";
}

// These names are the keys of the rows under "list" in a template, so renaming one cuts off
// existing data.
void Stat::Fields(Platform::FieldTable<Stat>& t) {
    t.Field("type", &Stat::type);
    t.Field("startValue", &Stat::startValue);
    t.Field("levelSpeed", &Stat::levelSpeed);
    t.Field("startMultiplier", &Stat::startMultiplier);
}

// ---- Stats --------------------------------------------------------------------------------------------------------

int Stats::GetMaxLevel(const VeskWeaponJson& record) const {
    return (RarityValue(rarity) + record.tempering) * step;
}

int Stats::MaxTemperLevel() const {
    switch (rarity) {
        case Rarity::Common:
            return 2;
        case Rarity::Uncommon:
        case Rarity::Rare:
            return 3;
        case Rarity::Epic:
        case Rarity::Legendary:
            return 4;
    }
    throw std::out_of_range("rarity: " + std::to_string(RarityValue(rarity)));
}

int Stats::AbsoluteMaxLevel() const {
    return (RarityValue(rarity) + MaxTemperLevel()) * step;
}

int Stats::GetTotalLevel(const VeskWeaponJson& record, int levelPlus) const {
    // `levelPlus` lets a caller look ahead without changing the record. An Uncommon card at level
    // 5 and tempering 2 has 5 + 0 + 20 = 25.
    return record.level + levelPlus + TemperingLevels(RarityValue(rarity), record.tempering);
}

const Stat* Stats::GetStat(SkillType type) const {
    // The returned pointer refers into `list` and becomes invalid when the list is changed.
    for (const Stat& stat : list)
        if (stat.type == type) return &stat;
    return nullptr;
}

int Stats::GetStatValueAtLevel(SkillType type, const VeskWeaponJson& record) const {
    const Stat* stat = GetStat(type);
    if (!stat) throw std::out_of_range("type: the card has no stat " + std::string(Platform::EnumName(type)));
    return stat->GetValueAtLevel(GetTotalLevel(record, 0), *this);
}

int Stats::GetFirstStatValueAtLevel(const VeskWeaponJson& record) const {
    if (list.empty()) throw std::out_of_range("list: the card has no stat");
    return list.front().GetValueAtLevel(GetTotalLevel(record, 0), *this);
}

int Stats::GetAbsoluteMaxStatValue(SkillType type) const {
    // A made-up record stands for the fully raised card, so the normal path does the calculation.
    // For Common it has tempering 2 and level 20, which gives total level 30.
    VeskWeaponJson record;
    record.tempering = MaxTemperLevel();
    record.level = AbsoluteMaxLevel();
    return GetStatValueAtLevel(type, record);
}

int Stats::GetStartStatValue(SkillType type) const {
    const Stat* stat = GetStat(type);
    if (!stat) throw std::out_of_range("type: no stat " + std::string(Platform::EnumName(type)));
    return stat->GetStartValue(*this);
}

int Stats::GetPrice(const VeskWeaponJson& record) const {
    // At total level 1 a Rare card is worth 5 + 190 + 95 = 290, while its own level needs 5 + 120
    // + 95 = 220.
    return 5 * GetTotalLevel(record, 0) + 95 * RarityValue(rarity) + 95;
}

int Stats::GetExpCapAtLevel(const VeskWeaponJson& record) const {
    return 5 * GetTotalLevel(record, 0) + 60 * RarityValue(rarity) + 95;
}

const StatsSettings& Stats::Settings() const {
    // An explicitly set pointer wins, then the card node's asset. The engine is checked before the
    // nodes are asked, so the numbers can also be computed without one, from the default settings.
    if (settings) return *settings;
    if (Platform::Engine::Exists())
        if (auto* cards = App::Node::Nodes::Cards()) return cards->statsSettings;
    static const StatsSettings fresh;
    return fresh;
}

int Stats::GetCommonBase() const {
    const StatsSettings& s = Settings();
    switch (entityType) {
        case EntityType::Weapon:
            return s.defaultBase;
        case EntityType::Arrow:
            return s.arrowBase;
        case EntityType::Spell:
            return s.spellBase;
        case EntityType::Hero:
            return s.heroBase;
    }
    throw std::out_of_range("entityType: " + std::to_string(static_cast<int>(entityType)));
}

int Stats::GetCommonRarityStep() const {
    return entityType == EntityType::Arrow || entityType == EntityType::Spell ? 15 : 50;
}

std::string Stats::printRarityAsStars(Rarity rarity) {
    return std::string(static_cast<std::size_t>(RarityValue(rarity) + 1), '*');
}

int Stats::GetSoulsPrice(int totalLevel, int levelsGained, const StatsSettings& s) {
    if (levelsGained < 0) return 0;
    int price = 0;
    // The bound is inclusive, so n levels give n + 1 terms. With growth 1.5, init 10, total level
    // 2 and one level gained, the terms 22.5 and 33.75 become 22 + 33 = 55.
    for (int k = 0; k <= levelsGained; ++k)
        price += static_cast<int>(powf(s.soulsPriceGrowthQ, static_cast<float>(totalLevel + k)) *
                                  static_cast<float>(s.soulsPriceInit));
    return price;
}

void Stats::Configure(const Platform::Json& d) {
    // A key that is absent leaves its field as it was, so a description may give only what differs
    // from the defaults.
    if (auto it = d.find("entityType"); it != d.end())
        Platform::JsonCodec<EntityType>::Read(*it, entityType, "entityType");
    if (auto it = d.find("rarity"); it != d.end()) Platform::JsonCodec<Rarity>::Read(*it, rarity, "rarity");
    if (auto it = d.find("list"); it != d.end()) Platform::JsonCodec<std::vector<Stat>>::Read(*it, list, "list");
}

}  // namespace Mirelock::UI::CardUI
