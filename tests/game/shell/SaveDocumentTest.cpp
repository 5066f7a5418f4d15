/*
 * Pins down the saved game both as text and as records: the keys it writes and their order, what
 * reading restores, and what the location, user id and Init rules yield. Documents come from
 * DevSaveFactory presets or start as a bare VeskSaveJson. Several go through ToJsonText and come
 * back through Persistence::ReadSaveText, then are compared as text or field by field. Persistence
 * also holds one current save, shared state that FullSave sets before it fills its document.
 */
#include <gtest/gtest.h>

#include <set>

#include "ShellFixture.h"
#include "engine/core/TokenColor.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace {

using Mirelock::App::Analytics::VeskAnalyticsJson;
using Mirelock::App::Json::DevSaveFactory;
using Mirelock::App::Json::Persistence;
using Mirelock::App::Json::VeskKnightLocation;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;
using Platform::Duration;

class SaveDocumentTest : public ShellTest::ShellTestBase {};

// A document with something in every key: the mid-game preset, a started and a waiting chest, a named hero,
// counters, a booster, the versus rank and a second map.
std::shared_ptr<VeskSaveJson> FullSave() {
    auto save = DevSaveFactory::Get(1, 4);
    Persistence::SetSave(save);  // a chest's timer goes into the current save
    save->Add(Supplies::CrystalShards, 120);
    save->Add("HealPotionBooster", 2);
    // A duration of 90 starts this chest at once, while -1 leaves the next one waiting, so the
    // text holds both forms.
    save->AddChest("GoldenChest", 90);
    save->AddChest("WoodenChest", -1);
    save->GetKnightJson("Mage")->userName = "Мирра";
    // The key fits the position: 00001004 is the label of map 1, level 4, where the preset stands.
    save->analytics.attempts.insert_or_assign("00001004", 3);
    save->analytics.IncChest("GoldenChest");
    save->analytics.completedScenarios.push_back("WeaponLevelUpScenario");
    save->boosterMap.insert_or_assign("1", "HealPotionBooster");
    // Map 0 goes in after map 1, which the preset already holds, and the text keeps that order. A
    // container sorted by key would write 0 first and fail the prefix check in the round-trip
    // test.
    save->location->levels.insert_or_assign(0, 10);
    save->pvpRank = 117;
    return save;
}

TEST_F(SaveDocumentTest, AFullSaveRoundTripsByteExactly) {
    const std::string text = Platform::ToJsonText(*FullSave());
    Platform::LogCapture capture;
    auto read = Persistence::ReadSaveText(text, "save.json");
    // Texts are compared, not records: writing cuts dates to whole seconds, so a document read
    // back may differ from its source while its text doesn't.
    EXPECT_EQ(Platform::ToJsonText(*read), text);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), 0);  // nothing unknown, nothing repaired
    // The writing order of the document and of a hero record (own keys before the base's).
    EXPECT_TRUE(text.starts_with(R"({"location":{"level":4,"mapIndex":1,"levels":{"1":4,"0":10},"openedMaps":[0,1]},)"
                                 R"("analytics":{"userId":")"))
        << text.substr(0, 120);
    const auto hero = text.find(R"({"weaponId":")");
    ASSERT_NE(hero, std::string::npos);
    // The 46 skips 13 characters up to the quote that opens the id, the 32 of the id and its
    // closing quote; the next 20 are compared. A longer id or a key written in between shifts this
    // window. The name is null because FullSave names only the Mage, and the first record is
    // another hero's.
    EXPECT_EQ(text.substr(hero + 46, 20), R"(,"userName":null,"id)");
    for (const char* key : {"\"appSettings\":", "\"resources\":", "\"knights\":", "\"weapons\":", "\"arrows\":",
                            "\"trinkets\":", "\"knightsMap\":", "\"trinketMap\":", "\"boosterMap\":", "\"arrowsMap\":",
                            "\"timers\":", "\"chests\":[{", "\"pvpRank\":117"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // Read records are shared: a looked-up record is the stored one.
    read->GetKnightJson("Rogue")->level = 9;
    EXPECT_EQ(read->knights[0]->level, 9);
}

TEST_F(SaveDocumentTest, DatesLoseTheirFractionsAndDurationsAreTicks) {
    VeskSaveJson save;
    auto timer = std::make_shared<Mirelock::Json::TimerJson>();
    // Only the start date is set, so the interval 6000000000 and the notification id -1 in the
    // expected text are the defaults of a new timer.
    timer->startDate = Platform::DateTime::FromParts(2026, 1, 2, 3, 4, 5, 678);
    save.timers.insert_or_assign("DailyChest", timer);
    const std::string text = Platform::ToJsonText(save);
    EXPECT_NE(
        text.find(R"("DailyChest":{"startDate":"2026-01-02T03:04:05Z","interval":6000000000,"notificationId":-1})"),
        std::string::npos)
        << text;
    auto read = Persistence::ReadSaveText(text, "test");
    EXPECT_EQ(read->timers["DailyChest"]->startDate, Platform::DateTime::FromParts(2026, 1, 2, 3, 4, 5));
}

TEST_F(SaveDocumentTest, MissingKeysKeepDefaultsAndLevelsWinOverLevel) {
    // The two keys disagree about map 0, 5 against 2, which is what shows whose value survives.
    auto read = Persistence::ReadSaveText(R"({"location":{"level":5,"mapIndex":0,"levels":{"0":2,"-1":1}},)"
                                          R"("resources":{"Souls":3}})",
                                          "test");
    EXPECT_EQ(read->location->level(), 2);  // "level" is set first, then "levels" replaces the map
    EXPECT_EQ(read->location->GetLevelOnMap(-1), 1);
    EXPECT_EQ(read->location->openedMaps, std::vector<int>{0});  // a missing key keeps the default
    EXPECT_EQ(read->ValueOf("Souls"), 3);
    EXPECT_EQ(read->resources.size(), 1u);  // present collections replace the default whole
    // With no analytics in the text, the document still gets a user id of the usual eleven
    // characters.
    EXPECT_EQ(read->analytics.userId.size(), 11u);
    EXPECT_TRUE(read->appSettings.isMusicOn);
    EXPECT_EQ(read->chests.size(), 4u);
}

TEST_F(SaveDocumentTest, LocationLabels) {
    struct Case {
        int map, level;
        const char* label;
    };
    // The map number is padded to five digits and the level to three, joined without a separator:
    // map 12, level 3 gives 00012 and 003. A minus sign stands in front of the five digits, and a
    // level over 999 isn't cut, so 1234 makes the label one character longer.
    for (const Case& c : {Case{0, 1, "00000001"}, Case{1, 12, "00001012"}, Case{12, 3, "00012003"},
                          Case{-1, 1, "-00001001"}, Case{3, 1234, "000031234"}}) {
        EXPECT_EQ(VeskKnightLocation::FromLevelNumber(c.level, c.map).ToEventLabel(), c.label);
    }
    EXPECT_EQ(VeskKnightLocation::FromLevelNumber(3, 0).ToLevelPath(), "NewLevels/map-0/level-3");
    // Paths take the plain numbers without padding, so the second hyphen is the minus sign of map
    // -1.
    EXPECT_EQ(VeskKnightLocation::FromLevelNumber(1, -1).ToLevelPath(), "NewLevels/map--1/level-1");
}

TEST_F(SaveDocumentTest, ALevelWithoutEntryIsOneAndReadingAddsNone) {
    VeskKnightLocation location = VeskKnightLocation::FromLevelNumber(4, 0);
    // Only map 0 has an entry, with level 4; map 2 has none and therefore reads as level 1.
    location.mapIndex = 2;
    EXPECT_EQ(location.level(), 1);
    EXPECT_EQ(location.levels.size(), 1u);
    EXPECT_TRUE(location.IsFirstLevelWithAnimation());
    location.mapIndex = 0;
    EXPECT_FALSE(location.IsFirstLevelWithAnimation());
}

// The shipped maps: map 0 has 10 levels, map 1 20, map 2 (the last) 1.
TEST_F(SaveDocumentTest, NextLevelMovesOnWithinAMapThenToTheNextAndStopsAtTheLast) {
    struct Case {
        const char* name;
        int map, level;
        int wantMap, wantLevel;
        std::vector<int> wantOpened;
    };
    // FromLevelNumber opens map 0 alone, whatever map it is given. That is why leaving map 1 gives
    // {0, 2} and not {0, 1, 2}: NextLevel adds just the map it enters. At the end of the last map
    // it changes neither position nor list.
    for (const Case& c : {Case{"middle of map 0", 0, 3, 0, 4, {0}}, Case{"last of map 0", 0, 10, 1, 1, {0, 1}},
                          Case{"last of map 1", 1, 20, 2, 1, {0, 2}}, Case{"last of the last map", 2, 1, 2, 1, {0}}}) {
        SCOPED_TRACE(c.name);
        VeskKnightLocation location = VeskKnightLocation::FromLevelNumber(c.level, c.map);
        location.NextLevel();
        EXPECT_EQ(location.mapIndex, c.wantMap);
        EXPECT_EQ(location.level(), c.wantLevel);
        EXPECT_EQ(location.openedMaps, c.wantOpened);
    }
    // Moving to a map already played lands on the level "levels" holds there.
    VeskKnightLocation back = VeskKnightLocation::FromLevelNumber(10, 0);
    back.levels.insert_or_assign(1, 7);
    back.NextLevel();
    EXPECT_EQ(back.level(), 7);
}

TEST_F(SaveDocumentTest, DistinctEnemiesInOrderOfFirstAppearance) {
    EXPECT_EQ(VeskKnightLocation::FromLevelNumber(1, 0).GetDistinctEnemies(),
              (std::vector<std::string>{"Slime", "Bat"}));
    Platform::LogCapture capture;
    // A level that can't be found comes back as an empty optional with its path in the log, so
    // callers must test the result before using it.
    EXPECT_FALSE(VeskKnightLocation::FromLevelNumber(99, 0).LoadLevel().has_value());
    EXPECT_TRUE(capture.Contains("No level: NewLevels/map-0/level-99"));
}

TEST_F(SaveDocumentTest, UserIdsAreElevenDistinctCharacters) {
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        const std::string id = VeskAnalyticsJson::NewUserId();
        ids.insert(id);
        EXPECT_EQ(id.size(), 11u);
        // A set drops repeats, so eleven entries mean that no character occurs twice within one
        // id.
        EXPECT_EQ(std::set<char>(id.begin(), id.end()).size(), 11u) << id;
        // isalnum is undefined for negative values other than EOF, and plain char may be signed,
        // hence the cast.
        for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(SaveDocumentTest, InitFillsAFreshDocumentAndRefusesAFilledOne) {
    VeskSaveJson save;
    save.Init();
    EXPECT_EQ(save.arrows.size(), 5u);
    // The slot keys are the texts 0 to 4, and each slot holds the id of the arrow at the same
    // index, not the record itself.
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(*save.arrowsMap[std::to_string(slot)], save.arrows[slot]->id);
    ASSERT_EQ(save.trinkets.size(), 3u);
    EXPECT_EQ(save.trinkets[0]->name, "BombSpell");
    EXPECT_EQ(*save.trinketMap["match5"], save.trinkets[2]->id);
    ASSERT_EQ(save.knights.size(), 1u);
    EXPECT_EQ(save.knights[0]->name, "Rogue");
    EXPECT_EQ(save.knights[0]->weaponId, save.weapons[0]->id);
    EXPECT_EQ(save.weapons[0]->name, "Dagger_1");
    EXPECT_EQ(save.knightsMap["Rogue"], save.knights[0]->id);
    EXPECT_EQ(save.boosterMap.size(), 3u);
    EXPECT_EQ(save.ValueOf("VeskEnergy"), 10);
    EXPECT_EQ(save.location->ToEventLabel(), "00000001");
    // No id means no timer: the lookup returns null instead of throwing, which suits chests that
    // haven't been started.
    auto daily = Mirelock::Json::TimerJson::GetById(std::nullopt);
    EXPECT_EQ(daily, nullptr);
    EXPECT_EQ(save.timers["DailyChest"]->interval, Duration::FromHours(24));
    // Ready straight after Init despite the 24 hour interval, so a new player doesn't wait a day
    // for the first daily chest.
    EXPECT_TRUE(save.timers["DailyChest"]->IsReady());
    for (const auto& card : save.arrows) EXPECT_EQ(card->id.size(), 32u);
    EXPECT_THROW(save.Init(), std::logic_error);  // the hero, the shapes and the daily timer are new keys
}

TEST_F(SaveDocumentTest, RecordTextsAndArrowSlotsByTokenColour) {
    VeskSaveJson save;
    save.Init();
    EXPECT_EQ(save.weapons[0]->ToString(), "*Dagger_1 lvl. 1");
    // The colour leads to a slot, Red to 0 and Yellow to 4, and the stored record itself comes
    // back, so a change made through it changes the save.
    EXPECT_EQ(save.GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor::Red), save.arrows[0]);
    EXPECT_EQ(save.GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor::Yellow), save.arrows[4]);
}

}  // namespace
