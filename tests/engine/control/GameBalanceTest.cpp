// The line mode's progression tables: phases, card levels, hero arrivals and the mock cards of a hero, and the
// hero attack that grows with the card level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/line/GameBalance.h"
#include "engine/control/line/HeroController.h"

namespace {

using Quorvane::Match3::Control::GameBalance;
using Quorvane::Match3::Control::HeroController;
using Quorvane::Match3::Control::HeroData;

// The input is a double so that whole levels and fractional card counts share one table type; each
// test casts it to what its function takes.
struct IntCase {
    double in;
    int out;
};

TEST(GameBalance, PhaseOfALevel) {
    // Pairs such as 19 and 20 sit on both sides of a phase's first level; 5000 shows the phase
    // staying at 16.
    const std::vector<IntCase> table{{0, 1},    {19, 1},   {20, 2},   {49, 2},   {50, 3},   {109, 4},
                                     {110, 5},  {259, 7},  {260, 8},  {409, 9},  {410, 10}, {559, 11},
                                     {560, 12}, {959, 15}, {960, 16}, {5000, 16}};
    for (const auto& c : table) EXPECT_EQ(GameBalance::GetPhase(static_cast<int>(c.in)), c.out) << c.in;
}

TEST(GameBalance, CardLevelCountsTheCostsPaidInFull) {
    // Costs add up: 1 card buys level 1, 2 more buy level 2 and 4 more level 3, so 6 cards still
    // give 2 and 7 give 3.
    const std::vector<IntCase> table{{0, 0}, {0.5, 0},   {1, 1},   {2, 1},      {3, 2},      {6, 2},
                                     {7, 3}, {261.5, 7}, {262, 8}, {68111, 23}, {68112, 24}, {1e9, 24}};
    for (const auto& c : table) EXPECT_EQ(GameBalance::GetLevelOfCard(static_cast<float>(c.in)), c.out) << c.in;
}

TEST(GameBalance, CardsPerLevelGrowWithThePhase) {
    const std::vector<int> chests{9, 10, 12, 13, 15, 16, 18, 19, 21, 22, 24, 25, 27, 28, 30, 31};
    for (int phase = 1; phase <= 16; ++phase)
        EXPECT_EQ(GameBalance::GetPerLevelChest(phase), chests[static_cast<std::size_t>(phase - 1)]) << phase;
    // The total is the level times the chest of its own phase, not a sum over levels: level 20 is
    // in phase 2, so 20 x 10 = 200, where summing would give 19 x 9 + 10 = 181.
    EXPECT_EQ(GameBalance::GetTotalCardsNumberOnLevel(10), 90);
    EXPECT_EQ(GameBalance::GetTotalCardsNumberOnLevel(20), 200);
}

TEST(GameBalance, HeroesArrivedByALevel) {
    const std::vector<IntCase> table{{0, 0}, {1, 1}, {4, 1}, {5, 2}, {10, 3}, {279, 14}, {280, 15}, {1000, 15}};
    for (const auto& c : table) EXPECT_EQ(GameBalance::GetNumberOfHeroesOnLevel(static_cast<int>(c.in)), c.out) << c.in;
}

TEST(GameBalance, MockHeroSharesEachLevelsCardsWithTheHeroesPresent) {
    struct Case {
        const char* hero;
        int level;
        float cards;
        int cardLevel;
    };
    // Hero1 at level 10 has levels 1 to 4 alone (9 + 18 + 27 + 36 = 90), half of levels 5 to 9
    // (315 / 2 = 157.5) and a third of level 10 (90 / 3 = 30), together 277.5. That passes 262,
    // hence card level 8.
    const std::vector<Case> table{{"Hero1", 1, 9.0f, 3}, {"Hero1", 10, 277.5f, 8}, {"Hero2", 10, 187.5f, 7},
                                  {"Hero2", 4, 0.0f, 0}, {"Hero3", 10, 30.0f, 4},  {"NoSuchHero", 10, 0.0f, 0}};
    for (const auto& c : table) {
        EXPECT_FLOAT_EQ(GameBalance::GetMockHeroCards(c.hero, c.level), c.cards) << c.hero << " " << c.level;
        EXPECT_EQ(GameBalance::GetMockHeroByLevel(c.hero, c.level).cardLevel, c.cardLevel) << c.hero << " " << c.level;
    }
}

TEST(HeroAttack, GrowsByOneIncrementEntryPerFourCardLevels) {
    HeroController hero;
    hero.BaseAttack = 100;
    hero.AttackIncrements = {10, 20, 30};
    // Level 1 adds nothing, levels 2 to 4 add 10 each, 5 to 8 add 20 and 9 to 12 add 30, so level
    // 8 gives 100 + 3 x 10 + 4 x 20 = 210.
    const std::vector<IntCase> table{{0, 100}, {1, 100}, {2, 110}, {4, 130}, {5, 150}, {8, 210}, {9, 240}, {12, 330}};
    EXPECT_EQ(hero.GetAttack(), 100) << "no card data";
    for (const auto& c : table) {
        hero.heroData = std::make_shared<HeroData>(HeroData{static_cast<int>(c.in)});
        EXPECT_EQ(hero.GetAttack(), c.out) << "card level " << c.in;
    }
    // Card levels past the designer's table add nothing more.
    hero.heroData->cardLevel = 20;
    EXPECT_EQ(hero.GetAttack(), 330);
    EXPECT_EQ(HeroData{7}.GetBonusLevel(), 2);
}

}  // namespace
