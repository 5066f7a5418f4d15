// Chest kinds and rolls: the chest table and its derived texts, the one-pass weighted pick, card counts and
// rarities of a roll, and the regular chest's scenario content, fixed entries by count and extras, all on seeded
// generators and a small card catalogue of known rarities.
#include <gtest/gtest.h>
#include <algorithm>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/shell/ChestContent.h"
#include "game/shell/GameNode.h"
#include "game/shell/Lots.h"
#include "game/shell/Nodes.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskRandomUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/json/Json.h"
#include "platform/scene/ObjectTemplate.h"

namespace {

using Mirelock::Json::Supplies;
using Mirelock::UI::Chests::Lots;
using Mirelock::UI::Chests::VeskChestContentDataObj;
using Mirelock::UI::Chests::VeskRandomUtils;
using Platform::EngineRandom;

TEST(ChestTableTest, RowsInOrderWithTheirDerivedStars) {
    struct Row {
        const char* id;
        int itemsMin, itemsMax, gemsPrice, openingTime, minStars, maxStars;
    };
    // Exactly one of gemsPrice and openingTime is -1 in each row: a chest has either a price or an
    // opening time. The order of the rows counts too, as the loop below pairs them with the
    // dictionary by position.
    const std::vector<Row> rows{{"DailyChest", 1, 2, -1, 900, 1, 3},     {"WoodenChest", 1, 2, -1, 60, 1, 2},
                                {"GoldenChest", 2, 3, -1, 3600, 1, 3},   {"PurpleChest", 3, 4, -1, 21600, 1, 3},
                                {"RareChest", 1, 2, 250, -1, 2, 4},      {"EpicChest", 1, 2, 750, -1, 3, 5},
                                {"LegendaryChest", 2, 4, 1500, -1, 3, 5}};
    // Has to stop the test on a mismatch, because the loop indexes rows without a bounds check.
    ASSERT_EQ(Lots::epicChestsDictionary().size(), rows.size());
    std::size_t i = 0;
    for (const auto& [id, data] : Lots::epicChestsDictionary()) {
        const Row& row = rows[i++];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(id, row.id);
        EXPECT_EQ(data.itemsMin, row.itemsMin);
        EXPECT_EQ(data.itemsMax, row.itemsMax);
        EXPECT_EQ(data.gemsPrice, row.gemsPrice);
        EXPECT_EQ(data.openingTime, row.openingTime);
        // Stars are the rarity index plus one, taken from the first and last rarity with a chance
        // above 0. RareChest has chances for rarities 1 to 3, hence 2 to 4 stars.
        EXPECT_EQ(data.minStars(), row.minStars);
        EXPECT_EQ(data.maxStars(), row.maxStars);
        // The chances are percentages, printed as such in the help text, so a row that is edited
        // must still add up to 100.
        float sum = 0;
        for (float p : data.probabilities) sum += p;
        EXPECT_FLOAT_EQ(sum, 100);
    }
    // Stars start at 1 for a real rarity, so 0 at both ends tells that nothing can drop.
    EXPECT_EQ(Lots::EpicChestData{}.minStars(), 0);
    EXPECT_EQ(Lots::EpicChestData{}.maxStars(), 0);
    EXPECT_THROW(Lots::Get("SilverChest"), std::out_of_range);
}

TEST(ChestTableTest, HelpTextListsOnlyRaritiesThatCanDrop) {
    // The lines for one and five stars are left out because their chance is 0. Whole percentages
    // print without a decimal part, 22.5 keeps its own.
    EXPECT_EQ(Lots::Get("RareChest").GenerateHelpText(),
              "Вероятность выпадения:\n** – 75%\n*** – 22.5%\n**** – 2.5%\n");
    EXPECT_EQ(Lots::Get(Lots::WoodenChest).GenerateHelpText(), "Вероятность выпадения:\n* – 80%\n** – 20%\n");
}

TEST(ChestTableTest, PricesAndNiceNames) {
    EXPECT_EQ(Lots::GetPrice("one_more_chance").supplyType, Supplies::CrystalShards);
    EXPECT_EQ(Lots::GetPrice("one_more_chance").amount, 35);
    EXPECT_THROW(Lots::GetPrice("free_lunch"), std::out_of_range);
    // A space goes before each capital except at the start or where one is already there, so "Gold
    // Chest" is not given a second space. Keys without capitals come back unchanged.
    const std::vector<std::pair<std::string, std::string>> names{{"RareChest", "Rare Chest"},
                                                                 {"LegendaryChest", "Legendary Chest"},
                                                                 {"one_more_chance", "one_more_chance"},
                                                                 {"ABC", "A B C"},
                                                                 {"Gold Chest", "Gold Chest"},
                                                                 {"", ""}};
    for (const auto& [key, nice] : names) EXPECT_EQ(Lots::GetNiceNameByKey(key), nice) << key;
}

TEST(WeightedPickTest, EdgesOfTheOnePassPick) {
    // A fixed seed makes every run draw the same sequence, so these checks cannot fail now and
    // then.
    EngineRandom random(3);
    auto byValue = [](const int& i) { return static_cast<float>(i); };
    const std::vector<int> none;
    // With nothing to pick from, the result is the default value of the element type, here 0.
    EXPECT_EQ((VeskRandomUtils::RandomFloat<int>(none, byValue, random)), 0);
    struct Case {
        std::vector<float> weights;
        std::set<int> possible;
    };
    // Indexes 1.., so the default 0 tells "nothing picked" apart from the first element.
    const std::vector<Case> cases{
        {{0, 0, 0}, {3}},        // a total that stays 0: the last element
        {{0, 0, 5}, {3}},        // the first positive weight replaces picks made at total 0
        {{5, 0, 0}, {1}},        // weight 0 never picked once the total is positive
        {{2, 0, 3, 0}, {1, 3}},  // only the positive ones
    };
    for (const Case& c : cases) {
        std::vector<int> items;
        for (std::size_t i = 1; i <= c.weights.size(); ++i) items.push_back(static_cast<int>(i));
        // Items are numbered from 1 and weights from 0, hence the shift by one.
        auto weight = [&](const int& i) { return c.weights[static_cast<std::size_t>(i - 1)]; };
        std::set<int> seen;
        // 300 draws are plenty to meet every possible element: with weights 2 and 3, the rarer one
        // comes up two times in five.
        for (int n = 0; n < 300; ++n) seen.insert(VeskRandomUtils::RandomFloat<int>(items, weight, random));
        // Comparing whole sets checks both directions: nothing impossible was picked, and nothing
        // possible was missed.
        EXPECT_EQ(seen, c.possible);
    }
}

TEST(WeightedPickTest, PicksInProportionToWeight) {
    EngineRandom random(11);
    const std::vector<int> items{0, 1, 2};
    const float weights[] = {10, 30, 60};
    std::map<int, int> counts;
    // With 20000 draws the standard deviation of a share is at most about 0.0035, so the tolerance
    // of 0.015 is more than four of them wide.
    const int trials = 20000;
    for (int n = 0; n < trials; ++n)
        ++counts[VeskRandomUtils::RandomFloat<int>(
            items, [&](const int& i) { return weights[i]; }, random)];
    EXPECT_NEAR(counts[0] / double(trials), 0.1, 0.015);
    EXPECT_NEAR(counts[1] / double(trials), 0.3, 0.015);
    EXPECT_NEAR(counts[2] / double(trials), 0.6, 0.015);
}

// A card catalogue of one weapon per rarity Common..Rare, one Uncommon spell and one Epic arrow (no Legendary).
class ChestRollTest : public ShellTest::ShellTestBase {
protected:
    // The order matters: the component types must be registered before Card() builds templates,
    // since their JSON names the type "Stats", and the preset is chosen before its nodes are
    // fetched. The assignments replace the whole card lists, so rolls can yield only the five
    // cards named here.
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        UsePreset(0, 2);
        cards = Mirelock::App::Node::Nodes::Cards();
        ASSERT_NE(cards, nullptr);
        cards->weaponsCollection.weapons = {Card("RollCommonSword", "Common"), Card("RollUncommonAxe", "Uncommon"),
                                            Card("RollRareSpear", "Rare")};
        cards->trinketsCollection.trinkets = {Card("RollUncommonSpell", "Uncommon")};
        cards->arrowsCollection.arrows = {Card("RollEpicArrow", "Epic")};
        story = Mirelock::App::Node::Nodes::Story();
        ASSERT_NE(story, nullptr);
    }
    // Registers a template with only a Stats component and returns its name. The registry is
    // reached through static calls and can still hold the card from an earlier test, hence the
    // lookup first; for a name already there, the rarity argument has no effect. Both strings go
    // into the JSON unescaped, so they must not contain quotes.
    static std::string Card(const std::string& name, const std::string& rarity) {
        if (!Platform::TemplateRegistry::Find(name))
            Platform::TemplateRegistry::Register(Platform::ObjectTemplate::FromJson(Platform::Json::parse(
                R"({"name": ")" + name + R"(", "components": [{"type": "Stats", "rarity": ")" + rarity + R"("}]})")));
        return name;
    }
    // Lists card names with duplicates kept, in the order trinkets, weapons, arrows. Supplies are
    // left out, so tests can compare cards while the random extras vary.
    static std::vector<std::string> Names(const VeskChestContentDataObj& c) {
        std::vector<std::string> out;
        for (const auto* list : {&c.trinkets, &c.weapons, &c.arrows})
            for (const auto& card : *list) out.push_back(card->Name());
        return out;
    }
    static int Cards(const VeskChestContentDataObj& c) {
        return static_cast<int>(c.trinkets.size() + c.weapons.size() + c.arrows.size());
    }

    // Both nodes are borrowed from Nodes, not owned. The chest code looks up the same ones, so
    // what a test changes here decides what is rolled.
    Mirelock::UI::CardUI::VeskCardNode* cards = nullptr;
    Mirelock::VeskStory::VeskStoryNode* story = nullptr;
};

TEST_F(ChestRollTest, CardCountsAndRaritiesFollowTheRow) {
    // Rarity of each test card, by name; the Legendary rarity has no card at all.
    const std::map<std::string, int> rarityOf{{"RollCommonSword", 0},
                                              {"RollUncommonAxe", 1},
                                              {"RollRareSpear", 2},
                                              {"RollUncommonSpell", 1},
                                              {"RollEpicArrow", 3}};
    EngineRandom random(5);
    for (const auto& [id, row] : Lots::epicChestsDictionary()) {
        SCOPED_TRACE(id);
        std::set<int> counts, rarities;
        for (int n = 0; n < 300; ++n) {
            VeskChestContentDataObj content = VeskChestContentDataObj::CreateChestContent(row, random);
            // This kind of roll yields cards only; supplies are added by the regular chest's roll.
            EXPECT_TRUE(content.inventoryItems.empty());
            // at() throws for a name outside the map, so a card from any other catalogue would
            // fail the test.
            for (const std::string& name : Names(content)) rarities.insert(rarityOf.at(name));
            // Counts are compared only for rows that cannot roll Legendary. No such card exists
            // here, so in the other rows a pick may yield nothing and the count can fall below
            // itemsMin.
            if (row.probabilities[4] == 0) counts.insert(Cards(content));
        }
        // This checks one direction only: what dropped had a chance. A rarity with a chance need
        // not have dropped.
        for (int r : rarities) EXPECT_GT(row.probabilities[static_cast<std::size_t>(r)], 0) << "rarity " << r;
        if (row.probabilities[4] == 0) {
            std::set<int> expected;
            // Both ends of the range belong to it: a golden chest must have given 2 cards and 3
            // cards, and no other number.
            for (int k = row.itemsMin; k <= row.itemsMax; ++k) expected.insert(k);
            EXPECT_EQ(counts, expected);
        }
    }
}

TEST_F(ChestRollTest, ARarityWithoutCardsMakesTheChestSmaller) {
    // Three picks, all certain to be Legendary, find no card: each is skipped without falling back
    // to another rarity, and the chest ends up empty.
    Lots::EpicChestData onlyLegendary{3, 3, -1, 60, {0, 0, 0, 0, 100}};
    EngineRandom random(1);
    EXPECT_TRUE(VeskChestContentDataObj::CreateChestContent(onlyLegendary, random).IsEmpty());
    // With no cards at all, a roll still has to return normally.
    cards->weaponsCollection.weapons.clear();
    cards->trinketsCollection.trinkets.clear();
    cards->arrowsCollection.arrows.clear();
    EXPECT_TRUE(VeskChestContentDataObj::CreateChestContent(Lots::Get("LegendaryChest"), random).IsEmpty());
}

TEST_F(ChestRollTest, RegularChestExtrasAreAtMostOnePotionOneMeatOneShard) {
    EngineRandom random(9);
    std::map<Supplies, int> seen;
    const int trials = 4000;
    for (int n = 0; n < trials; ++n) {
        VeskChestContentDataObj content = VeskChestContentDataObj::CreateRegularChestContent("GoldenChest", random);
        int potions = 0, meat = 0, shards = 0;
        for (const auto& supply : content.inventoryItems) {
            EXPECT_EQ(supply.amount, 1);
            ++seen[supply.supplyType];
            // Each comparison adds 0 or 1. The two potion kinds share one counter because a chest
            // may hold only one of them.
            potions += supply.supplyType == Supplies::FillMPPotion || supply.supplyType == Supplies::HealPotionBooster;
            meat += supply.supplyType == Supplies::Meat;
            shards += supply.supplyType == Supplies::VeskOreShards;
        }
        // Equal totals prove that no supply of another kind was added.
        EXPECT_EQ(potions + meat + shards, static_cast<int>(content.inventoryItems.size()));
        EXPECT_LE(potions, 1);
        EXPECT_LE(meat, 1);
        EXPECT_LE(shards, 1);
    }
    // Half of the chests hold a potion, split evenly between the two kinds: about 1000 of each in
    // 4000 rolls. The tolerances are roughly four standard deviations wide.
    EXPECT_NEAR(seen[Supplies::FillMPPotion] / double(trials), 0.25, 0.03);
    EXPECT_NEAR(seen[Supplies::HealPotionBooster] / double(trials), 0.25, 0.03);
    EXPECT_NEAR(seen[Supplies::Meat] / double(trials), 0.5, 0.03);
    EXPECT_NEAR(seen[Supplies::VeskOreShards] / double(trials), 0.05, 0.015);
}

TEST_F(ChestRollTest, ScenarioContentIsTakenOnceAsItIs) {
    VeskChestContentDataObj fixed;
    // The same card twice on purpose: scenario content must not be merged or filtered.
    fixed.weapons.emplace_back(cards->GetWeaponByName("RollRareSpear"));
    fixed.weapons.emplace_back(cards->GetWeaponByName("RollRareSpear"));
    story->FixedChestByScenario = fixed;
    EngineRandom random(2);
    // An unknown kind fails before the scenario content is looked at: it stays for the next roll.
    EXPECT_THROW(VeskChestContentDataObj::CreateRegularChestContent("SilverChest", random), std::out_of_range);
    // Stops here if the failed call used up the content, since the next roll depends on it.
    ASSERT_TRUE(story->FixedChestByScenario.has_value());

    VeskChestContentDataObj first = VeskChestContentDataObj::CreateRegularChestContent("WoodenChest", random);
    EXPECT_EQ(first.ToString(), "RollRareSpear\nRollRareSpear\n");  // no extras
    // Taking the content empties the optional, which is what makes it a one-time gift.
    EXPECT_FALSE(story->FixedChestByScenario.has_value());
    // The second one rolls: a wooden chest has no Rare card.
    for (int n = 0; n < 50; ++n)
        for (const std::string& name : Names(VeskChestContentDataObj::CreateRegularChestContent("WoodenChest", random)))
            EXPECT_NE(name, "RollRareSpear");
}

TEST_F(ChestRollTest, FixedEntryMatchesTheOpenedCountWhateverTheKind) {
    auto entry = std::make_shared<VeskChestContentDataObj>();
    entry->arrows.emplace_back(cards->GetArrowByName("RollEpicArrow"));
    // The number is compared with how many chests of the rolled kind have been opened so far, not
    // with a position in the list.
    story->chestContents = {{2, entry}};
    auto save = Save();
    save->analytics.IncChest("PurpleChest");
    save->analytics.IncChest("PurpleChest");  // two purple chests opened: the entry with number 2 matches them
    EngineRandom random(4);
    // Rolling content does not itself count as opening a chest: the count stays at 2, so the entry
    // matches all twenty times.
    for (int n = 0; n < 20; ++n) {
        VeskChestContentDataObj content = VeskChestContentDataObj::CreateRegularChestContent("PurpleChest", random);
        // A purple chest rolls at most three stars, so an Epic arrow proves that the fixed entry
        // was used. Only cards are compared, as extras may be added to them.
        EXPECT_EQ(Names(content), std::vector<std::string>{"RollEpicArrow"});
    }
    // No daily chest counted yet: the count 0 matches no entry, so the daily chest rolls (and never an Epic arrow).
    for (int n = 0; n < 20; ++n)
        for (const std::string& name : Names(VeskChestContentDataObj::CreateRegularChestContent("DailyChest", random)))
            EXPECT_NE(name, "RollEpicArrow");
    // With number 0 the same entry now matches a kind that has not been opened yet.
    story->chestContents = {{0, entry}};
    EXPECT_EQ(Names(VeskChestContentDataObj::CreateRegularChestContent("DailyChest", random)),
              std::vector<std::string>{"RollEpicArrow"});
}

TEST_F(ChestRollTest, TheExtrasOfAFixedEntryGoToEachChestAloneNotIntoTheEntry) {
    // The story node holds this same object through the shared pointer. A roll has to copy it
    // before adding supplies; otherwise they would pile up in the entry, and each later chest
    // would hold those of all earlier ones.
    auto entry = std::make_shared<VeskChestContentDataObj>();
    entry->weapons.emplace_back(cards->GetWeaponByName("RollCommonSword"));
    story->chestContents = {{0, entry}};
    EngineRandom random(9);
    std::size_t mostSupplies = 0;
    for (int n = 0; n < 40; ++n) {
        VeskChestContentDataObj content = VeskChestContentDataObj::CreateRegularChestContent("DailyChest", random);
        EXPECT_EQ(Names(content), std::vector<std::string>{"RollCommonSword"});
        // The largest number over all rolls is kept, because a pile-up would show only in the
        // later chests.
        mostSupplies = std::max(mostSupplies, content.inventoryItems.size());
    }
    // Three is the most one chest can get: a potion, a piece of meat and a shard.
    EXPECT_LE(mostSupplies, 3u) << "the extras of earlier chests do not come again";
    // Guards against a test that proves nothing: with meat in half of the chests, forty without
    // any supply would mean that extras were never added.
    EXPECT_GE(mostSupplies, 1u);
    EXPECT_TRUE(entry->inventoryItems.empty()) << "the designer's entry is unchanged";
}

TEST_F(ChestRollTest, ContentTextListsSpellsWeaponsArrowsThenSupplies) {
    VeskChestContentDataObj content;
    // The lists are filled in the reverse of the expected order, so the text must follow the fixed
    // order of kinds and not the order of insertion.
    content.arrows.emplace_back(cards->GetArrowByName("RollEpicArrow"));
    content.weapons.emplace_back(cards->GetWeaponByName("RollCommonSword"));
    content.trinkets.emplace_back(cards->GetTrinketByName("RollUncommonSpell"));
    content.inventoryItems.push_back({Supplies::Meat, 2});
    // Cards print as their bare name and supplies as "amount of type", each closed by a line
    // break, the last one included.
    EXPECT_EQ(content.ToString(), "RollUncommonSpell\nRollCommonSword\nRollEpicArrow\n2 of Meat\n");
    EXPECT_EQ(VeskChestContentDataObj::CreateEmpty().ToString(), "");
}

}  // namespace
