// Card stats and formulas: level limits, total levels across temperings, stat values at the levels the rules list
// (single-precision products, then truncation), experience, the Souls price, the experience calculator of the
// level-up window, prices of supplies, and the enemy power of a location.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Stats.h"
#include "game/shell/SupplyPrice.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/XPCalculator.h"

namespace {

using Mirelock::App::Json::VeskKnightLocation;
using Mirelock::App::Json::VeskWeaponJson;
using Mirelock::UI::CardUI::EntityType;
using Mirelock::UI::CardUI::Rarity;
using Mirelock::UI::CardUI::SkillLevelSpeed;
using Mirelock::UI::CardUI::SkillType;
using Mirelock::UI::CardUI::Stat;
using Mirelock::UI::CardUI::Stats;
using Mirelock::UI::CardUI::StatsSettings;
using Mirelock::UI::CardUI::StatStartMultiplier;

// Builds a card's saved record with just the two inputs that the level formulas vary here;
// temperings count from 1.
VeskWeaponJson Record(int level, int tempering) {
    VeskWeaponJson r;
    r.level = level;
    r.tempering = tempering;
    return r;
}

// A stat block not attached to an object, reading the given tuning.
struct Card {
    // The stat block points at the settings member of this same object. Don't copy or move a Card:
    // the copy's stats would go on reading the original's tuning. In return, a change to
    // card.settings takes effect without building a new card.
    explicit Card(Rarity rarity, EntityType type = EntityType::Weapon, Stat stat = {}) {
        stats.rarity = rarity;
        stats.entityType = type;
        stats.settings = &settings;
        stats.list.push_back(stat);
    }
    StatsSettings settings;
    Stats stats;
};

TEST(CardStatsTest, LevelLimitsByRarityAndTempering) {
    struct Case {
        Rarity rarity;
        int maxTemper, absoluteMax;
        const char* stars;
    };
    const std::vector<Case> cases{{Rarity::Common, 2, 20, "*"},
                                  {Rarity::Uncommon, 3, 40, "**"},
                                  {Rarity::Rare, 3, 50, "***"},
                                  {Rarity::Epic, 4, 70, "****"},
                                  {Rarity::Legendary, 4, 80, "*****"}};
    for (const Case& c : cases) {
        Card card(c.rarity);
        EXPECT_EQ(card.stats.MaxTemperLevel(), c.maxTemper);
        EXPECT_EQ(card.stats.AbsoluteMaxLevel(), c.absoluteMax);
        EXPECT_EQ(card.stats.printRarityAsStars(), c.stars);
    }
    Card rare(Rarity::Rare);
    // The limit rises by 10 with each tempering: 30, 40, and then 50 at tempering 3, which is the
    // absolute limit in the table above.
    EXPECT_EQ(rare.stats.GetMaxLevel(Record(1, 1)), 30);
    EXPECT_EQ(rare.stats.GetMaxLevel(Record(1, 2)), 40);
    EXPECT_TRUE(rare.stats.IsOnMaxLevel(Record(30, 1)));
    EXPECT_FALSE(rare.stats.IsOnMaxTemperLevel(Record(1, 2)));
    EXPECT_TRUE(rare.stats.IsOnMaxTemperLevel(Record(1, 3)));
    // Legendary is the last rarity, so 5 lies past the table and has to throw instead of yielding
    // some limit.
    rare.stats.rarity = static_cast<Rarity>(5);
    EXPECT_THROW(rare.stats.MaxTemperLevel(), std::out_of_range);
}

TEST(CardStatsTest, TotalLevelCountsTheLevelsOfEarlierTemperings) {
    Card common(Rarity::Common);
    Card rare(Rarity::Rare);
    // B(t) for Common 0, 10, 30, 70; for Rare 0, 30, 70, 150.
    const std::vector<int> commonB{0, 10, 30, 70};
    // The steps are 30, 40 and 80, so these offsets are not sums of the level limits, which would
    // add 50 for the third tempering.
    const std::vector<int> rareB{0, 30, 70, 150};
    // Tempering 4 is past the last one of both rarities (2 for Common, 3 for Rare), yet the
    // formula still has to give a value there.
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(common.stats.GetTotalLevel(Record(1, t), 0), 1 + commonB[static_cast<std::size_t>(t - 1)]);
        EXPECT_EQ(rare.stats.GetTotalLevel(Record(1, t), 0), 1 + rareB[static_cast<std::size_t>(t - 1)]);
    }
    // The second argument is levels added on top of the record: 7 + 2 = 9 at tempering 1, where
    // the offset is 0.
    EXPECT_EQ(common.stats.GetTotalLevel(Record(7, 1), 2), 9);
}

TEST(CardStatsTest, StatValuesMultiplyInSinglePrecisionThenTruncate) {
    // The rarity part of a Common arrow's start value: 0.7 x 15 gives 10, 0.9 x 15 gives 13, 1.1 x 15 gives 16,
    // 1.3 x 15 gives 19 (not 11, 14, 17, 20); the shipped base 10 comes on top.
    struct Case {
        StatStartMultiplier multiplier;
        int rarityPart;
    };
    // Each product ends in .5 (10.5, 13.5, 16.5, 19.5), so rounding to nearest in place of
    // truncating would show up in every case.
    for (const Case& c : {Case{StatStartMultiplier::XXS, 10}, Case{StatStartMultiplier::S, 13},
                          Case{StatStartMultiplier::L, 16}, Case{StatStartMultiplier::XXL, 19}}) {
        for (EntityType type : {EntityType::Arrow, EntityType::Spell}) {
            Card card(Rarity::Common, type, Stat{SkillType::Damage, 0, SkillLevelSpeed::Slow, c.multiplier});
            // With both bases at 0 the result is the rarity part alone, whichever base the type
            // reads.
            card.settings.arrowBase = card.settings.spellBase = 0;
            EXPECT_EQ(card.stats.GetStartStatValue(SkillType::Damage), c.rarityPart);
            card.settings.arrowBase = card.settings.spellBase = 10;
            EXPECT_EQ(card.stats.GetStartStatValue(SkillType::Damage), 10 + c.rarityPart);
        }
    }
    // A Rare weapon (Damage, 0, Normal, M) on base 87: 237 at the start, 255 at level 10, 297 at level 1 of
    // tempering 2 (total level 31).
    Card rare(Rarity::Rare, EntityType::Weapon, Stat{SkillType::Damage, 0, SkillLevelSpeed::Normal});
    // The start value is base 87, plus the stat's own 0, plus 150 for a Rare weapon.
    EXPECT_EQ(rare.stats.GetStartStatValue(SkillType::Damage), 237);
    EXPECT_EQ(rare.stats.GetStatValueAtLevel(SkillType::Damage, Record(1, 1)), 237);
    // Normal speed adds 2 per level gained since total level 1: 9 x 2 = 18 gives 255, and below 30
    // x 2 = 60 gives 297.
    EXPECT_EQ(rare.stats.GetStatValueAtLevel(SkillType::Damage, Record(10, 1)), 255);
    EXPECT_EQ(rare.stats.GetStatValueAtLevel(SkillType::Damage, Record(1, 2)), 297);
    EXPECT_EQ(rare.stats.GetFirstStatValueAtLevel(Record(10, 1)), 255);
    // At the last tempering (3) and the absolute cap (50): total level 50 + 70 = 120.
    EXPECT_EQ(rare.stats.GetAbsoluteMaxStatValue(SkillType::Damage), 237 + 2 * 119);
    // Slow growth truncates: 1.5 x 3 = 4.5 gives 4; heroes take the hero base.
    Card hero(Rarity::Common, EntityType::Hero, Stat{SkillType::HP, 13, SkillLevelSpeed::Slow});
    // The sum is hero base 87, the stat's own 13, 50 for Common, and 4 for the three levels
    // gained.
    EXPECT_EQ(hero.stats.GetStatValueAtLevel(SkillType::HP, Record(4, 1)), 87 + 13 + 50 + 4);
    EXPECT_FALSE(hero.stats.HasStat(SkillType::Damage));
    // A stat the card lacks throws and does not read as 0, so callers have to ask HasStat first.
    EXPECT_THROW(hero.stats.GetStatValueAtLevel(SkillType::Damage, Record(1, 1)), std::out_of_range);
    Stat bad;
    bad.levelSpeed = static_cast<SkillLevelSpeed>(3);
    EXPECT_THROW(bad.GetSpeed(), std::out_of_range);
    bad.startMultiplier = static_cast<StatStartMultiplier>(7);
    EXPECT_THROW(bad.GetStartMultiplier(), std::out_of_range);
}

TEST(CardStatsTest, ExperienceAndTheSoulsPrice) {
    Card common(Rarity::Common);
    // Price and experience cap share the form 5 x level + k x rarity + 95, with k = 95 for the
    // price and 60 for the cap. Common counts as rarity 0, so both give 100 at level 1; for Epic,
    // rarity 3, they part: 390 against 285 at level 2.
    EXPECT_EQ(common.stats.GetPrice(Record(1, 1)), 100);
    EXPECT_EQ(common.stats.GetExpCapAtLevel(Record(1, 1)), 100);
    Card epic(Rarity::Epic);
    EXPECT_EQ(epic.stats.GetPrice(Record(2, 1)), 5 * 2 + 95 * 3 + 95);
    EXPECT_EQ(epic.stats.GetExpCapAtLevel(Record(2, 1)), 5 * 2 + 60 * 3 + 95);
    const StatsSettings fresh;
    // Each term in single precision: 1.05f is a little below 1.05, so powf(1.05f, 1) x 100 truncates to 104;
    // 1.05f^2 x 100 = 110.249.. and 1.05f^3 x 100 = 115.762.. give 110 and 115.
    EXPECT_EQ(Stats::GetSoulsPrice(1, 0, fresh), 104) << "one term even when no level is gained";
    // The sum runs from the current level to the level after the gain, both included, and
    // truncates each term: 104 + 110 + 115 = 329. Truncating only the total would give 331.
    EXPECT_EQ(Stats::GetSoulsPrice(1, 2, fresh), 104 + 110 + 115);
    EXPECT_EQ(Stats::GetSoulsPrice(10, 0, fresh), 162);  // 1.05f^10 x 100 = 162.889..
    // A gain of -1 leaves no term in the sum, so the price is 0.
    EXPECT_EQ(Stats::GetSoulsPrice(1, -1, fresh), 0);
}

// A card template with the stat block, as the level-up window's handle holds it.
class CardTemplate : public Platform::SceneComponent, public Mirelock::UI::CardUI::IVeskCard {
public:
    // Not owned: it points at the Stats component on the same scene object and stays null until
    // the fixture sets it.
    Stats* stats = nullptr;
    std::string Name() const override { return "Dagger_1"; }
    Stats* GetStats() override { return stats; }
    std::string Title() const override { return ""; }
    std::string Desc() const override { return ""; }
    void Equip(Mirelock::UI::CardUI::CardUITemplateHolder&) override {}
};

// Builds the handle a calculator reads: a card object with its stats and template, and a fresh
// record of the same name. The rarity is left at its default, which the tests rely on being
// Common.
class XPCalculatorTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Platform::SceneObject* card = Engine().CreateObject("Dagger_1");
        stats = card->AddComponent<Stats>();
        // The component reads the fixture's own tuning through this pointer, so a test that
        // changes settings changes the card as well.
        stats->settings = &settings;
        card->AddComponent<CardTemplate>()->stats = stats;
        holder = Engine().CreateObject("Handle")->AddComponent<Mirelock::UI::CardUI::CardUITemplateHolder>();
        holder->template_ = card;
        holder->weaponJson = std::make_shared<VeskWeaponJson>("Dagger_1");
    }
    StatsSettings settings;
    Stats* stats = nullptr;
    Mirelock::UI::CardUI::CardUITemplateHolder* holder = nullptr;
};

TEST_F(XPCalculatorTest, ExperienceBuysLevelsUpToTheCap) {
    // A Common card at tempering 1: caps 100 (level 1), 105 (2), 110 (3) ... and level 10 at most.
    Mirelock::UI::Window::LevelUp::XP::XPCalculator calc(*holder);
    // A fresh record is at level 1 of tempering 1, where a Common card may reach level 10.
    EXPECT_EQ(calc.maxLevel, 10);
    // The argument is the whole amount of experience offered, not an addition to the last call;
    // each call counts again from the record's level.
    calc.UpdateProgressBar(99.0f);
    EXPECT_EQ(calc.NewLevels(), 0);
    EXPECT_EQ(calc.ProgressText(), "99/100");
    EXPECT_FLOAT_EQ(calc.ProgressBarValue(), 0.99f);
    calc.UpdateProgressBar(100.0f);  // exactly the cap reaches the next level
    EXPECT_EQ(calc.NewLevels(), 1);
    EXPECT_EQ(calc.XP(), 0);
    EXPECT_EQ(calc.ProgressText(), "0/105");
    // 255 pays 100 for level 1 and 105 for level 2, which leaves 50 towards the cap of 110.
    calc.UpdateProgressBar(100.0f + 105.0f + 50.0f);
    EXPECT_EQ(calc.NewLevels(), 2);
    EXPECT_EQ(calc.XP(), 50);
    calc.UpdateProgressBar(1.0e6f);  // far past the cap
    EXPECT_TRUE(calc.IsMaxLevel());
    EXPECT_FLOAT_EQ(calc.ProgressBarValue(), 1.0f);
    // Level 9 is the last one that can be left, so its cap, 5 x 9 + 95 = 140, is what a full bar
    // shows. Experience beyond it is not displayed.
    const int cap = calc.GetMaxAtLevel(9);
    EXPECT_EQ(cap, 140);
    EXPECT_EQ(calc.ProgressText(), std::to_string(cap) + "/" + std::to_string(cap));
    EXPECT_EQ(calc.XP(), cap);
    EXPECT_EQ(holder->weaponJson->level, 1) << "the calculator works on its own copy of the record";
    // This is close to the largest float and far beyond the range of int, so the level limit has
    // to end the counting, not the experience running out.
    calc.UpdateProgressBar(3.0e38f);  // a broken amount still ends
    EXPECT_TRUE(calc.IsMaxLevel());
}

TEST(SupplyPriceTest, ContainsSubtractsAndAdds) {
    using Mirelock::Json::Supplies;
    using Mirelock::UI::WeaponUI::SupplyPrice;
    const SupplyPrice price = SupplyPrice::CreateInstance(Supplies::Souls, 30);
    Platform::OrderedMap<std::string, int> supplies;
    // A supply missing from the map counts as not enough; the lookup neither throws nor needs an
    // entry.
    EXPECT_FALSE(price.ContainsIn(supplies));
    supplies.insert_or_assign("Souls", 30);
    // Having exactly the price is enough.
    EXPECT_TRUE(price.ContainsIn(supplies));
    price.SubtractFrom(supplies);
    // Spending everything leaves the entry in the map with amount 0; at() would throw if it had
    // been removed.
    EXPECT_EQ(supplies.at("Souls"), 0);
    EXPECT_FALSE(price.ContainsIn(supplies));
    const SupplyPrice sum = price + SupplyPrice::CreateInstance(Supplies::CrystalShards, 5);
    // The sum takes its type from the left operand and adds the amounts: 30 + 5 = 35.
    EXPECT_EQ(sum.supplyType, Supplies::Souls);
    EXPECT_EQ(sum.amount, 35);
    EXPECT_EQ(sum.ToString(), "35 of Souls");
    EXPECT_EQ(price.Clone().amount, 30);
}

TEST(EnemyPowerTest, ByMapAndGrowthStep) {
    const StatsSettings fresh;
    struct Case {
        int map, level, power;
    };
    // On map 1 the power grows by a tenth for every seven full levels: levels 0 to 6 give 1250, 7
    // to 13 give 1375, and from 14 on 1512.5 is truncated to 1512. Level 20 is still in the second
    // step. The other maps are checked at one level each.
    for (const Case& c :
         {Case{0, 5, 900}, Case{1, 0, 1250}, Case{1, 1, 1250}, Case{1, 6, 1250}, Case{1, 7, 1375}, Case{1, 13, 1375},
          Case{1, 14, 1512}, Case{1, 20, 1512}, Case{-1, 1, 500}, Case{2, 1, 10}, Case{5, 3, 10}}) {
        SCOPED_TRACE(std::to_string(c.map) + "/" + std::to_string(c.level));
        EXPECT_EQ(Mirelock::UI::CardUI::VeskCardNode::GetEnemyPowerAtLocation(
                      VeskKnightLocation::FromLevelNumber(c.level, c.map), fresh),
                  c.power);
    }
    StatsSettings flat;
    // A step length of 0 must turn growth off, not be divided by: level 30 keeps the starting
    // 1250.
    flat.growthStepLevels = 0;
    EXPECT_EQ(
        Mirelock::UI::CardUI::VeskCardNode::GetEnemyPowerAtLocation(VeskKnightLocation::FromLevelNumber(30, 1), flat),
        1250);
}

}  // namespace
