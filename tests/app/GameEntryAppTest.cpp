// `mirelock --game`: the game started from its entry with the data folder's save.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "platform/app/AppHost.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/app/FreshProcess.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock {
namespace {

// Starts the game through RunMirelock on a data folder of its own, with Reset acting as the start
// of a new process. Files in the folder outlive a Reset, which lets a test tell what a second
// start loads from disk from what was left in memory.
class GameEntryAppTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    // A second start of the app is a new process: nothing of the last run stays in memory.
    void Reset() { AppTest::ResetAsNewProcess(); }
    std::string Run(int expectedCode = 0) {
        std::ostringstream out, err;
        // EXPECT rather than ASSERT, which GoogleTest allows only in functions returning void.
        // Both streams go into the failure message, though only out is returned.
        EXPECT_EQ(RunMirelock({"--game", "--headless", "--seed", "3", "--data-dir", data.Path()}, {&out, &err}),
                  expectedCode)
            << out.str() << err.str();
        return out.str();
    }
    PlatformTest::TempFolder data;
};

TEST_F(GameEntryAppTest, AFreshDataFolderGetsANewSaveThatRoundTripsAndASecondRunLoadsIt) {
    const std::string first = Run();
    EXPECT_NE(first.find("save: a new player from intro-boss-save; save.json written"), std::string::npos) << first;
    EXPECT_NE(first.find("parses and round-trips byte-exactly"), std::string::npos);
    EXPECT_NE(first.find("entry: language Russian"), std::string::npos);
    EXPECT_NE(first.find("entry: the intro boss battle is due: loading VeskMain"), std::string::npos);
    const std::string text = data.Get("save.json");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Platform::Json::parse(text).dump(), text);  // compact JSON, key order kept

    // Clears memory only; the data folder is kept, so the second run has to read the save from
    // disk.
    Reset();
    const std::string second = Run();
    EXPECT_NE(second.find("save: loaded save.json"), std::string::npos) << second;
    EXPECT_NE(second.find("parses and round-trips byte-exactly"), std::string::npos);
    // A second run must leave the save byte for byte as it was.
    EXPECT_EQ(data.Get("save.json"), text);
    EXPECT_NE(data.Get("analytics.jsonl").find("\"event\":\"first_open\""), std::string::npos);
}

// Calls RunMirelock itself because Run has no way to ask for a picture. A fresh folder makes the
// intro battle due, so the checks look for the battle's own lines and for the absence of the
// menu's page line.
TEST_F(GameEntryAppTest, ANewPlayerEntersTheDueIntroBossBattleAndItsPictureShowsIt) {
    std::ostringstream out, err;
    const std::string picture = data / "battle.png";
    EXPECT_EQ(RunMirelock({"--game", "--headless", "--seed", "3", "--data-dir", data.Path(), "--screenshot", picture},
                          {&out, &err}),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("battle: puzzle "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("battle: hero "), std::string::npos);
    EXPECT_NE(out.str().find("battle: enemy "), std::string::npos);
    EXPECT_EQ(out.str().find("menu: pages"), std::string::npos) << "the battle replaces the menu";
    EXPECT_TRUE(Platform::FileSystem::Exists(picture));
}

TEST_F(GameEntryAppTest, AnUnreadableSaveIsKeptAsideAndTheGameStarts) {
    // JSON that breaks off in the middle of an object.
    data.Put("save.json", "{\"location\":{\"mapIndex\":");
    const std::string out = Run();
    // The name is checked only up to its last hyphen, so what follows it is left open here.
    EXPECT_NE(out.find("save: save.json was unreadable; it is kept as save.unreadable-"), std::string::npos) << out;
    EXPECT_NE(out.find("parses and round-trips byte-exactly"), std::string::npos);
}

// On a fresh folder the intro battle is due, but --page and --message hold it back. Pages count
// from 0, so of the five names in the expected line page 4 is Settings, the last, and 5 is
// refused.
TEST_F(GameEntryAppTest, TheMenuStaysAndItsPictureShowsTheAskedPageAndMessage) {
    std::ostringstream out, err;
    const std::string picture = data / "menu.png";
    EXPECT_EQ(RunMirelock({"--game", "--headless", "--data-dir", data.Path(), "--page", "4", "--message",
                           "Сундук открыт!", "--screenshot", picture},
                          {&out, &err}),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("menu: the battle waits; the menu shows for --page and --message"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("menu: pages Shop, Collection, Map, Pass, Settings; page 4 shown"), std::string::npos);
    EXPECT_NE(out.str().find("menu: a message window is open over it"), std::string::npos);
    EXPECT_TRUE(Platform::FileSystem::Exists(picture));

    Reset();
    // New streams, so the text of the first run cannot satisfy the check for the error.
    std::ostringstream out2, err2;
    EXPECT_EQ(RunMirelock({"--game", "--headless", "--data-dir", data.Path(), "--page", "5"}, {&out2, &err2}), 2);
    EXPECT_NE(err2.str().find("--page needs a page from 0 to 4"), std::string::npos) << err2.str();
    EXPECT_FALSE(ParseCommandLine({"--game", "--page", "x"}).Ok());
    EXPECT_FALSE(ParseCommandLine({"--level", "set-1", "--page", "1"}).Ok()) << "not with a level";
    EXPECT_FALSE(ParseCommandLine({"--game", "--message", ""}).Ok());
}

// Page 2 is the map, counting from Shop as 0. Slot 3 is accepted and 4 is refused, which fixes the
// upper end of the range; a negative number, a letter and an empty value are refused by the parser
// too.
TEST_F(GameEntryAppTest, AChestSlotTouchOpensTheChestWindowOrNothingForABadSlot) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMirelock({"--game", "--headless", "--data-dir", data.Path(), "--page", "2", "--chest-slot", "3"},
                          {&out, &err}),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("menu: chest slot 3 touched (state 0)"), std::string::npos) << out.str();
    for (const char* bad : {"4", "-1", "x", ""})
        EXPECT_FALSE(ParseCommandLine({"--game", "--chest-slot", bad}).Ok()) << bad;
    EXPECT_FALSE(ParseCommandLine({"--battle", "map-1/level-1", "--chest-slot", "1"}).Ok()) << "not with a battle";
    EXPECT_EQ(ParseCommandLine({"--game", "--chest-slot", "2"}).chestSlot, std::optional<int>(2));
}

TEST_F(GameEntryAppTest, TheMapPageIsDraggedPinchedAndSearchedForAnOpponent) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMirelock({"--game", "--headless", "--data-dir", data.Path(), "--map-drag", "0,-200", "--map-zoom",
                           "1.3", "--versus"},
                          {&out, &err}),
              0)
        << out.str() << err.str();
    // Only the sign of the vertical move is checked, not its size, so it need not equal the 200
    // asked for.
    EXPECT_NE(out.str().find("menu: map dragged by (0, -200), moved by (0, -"), std::string::npos) << out.str();
    // 2.5 times 1.3 is 3.25, so the printed scale must begin with 3.
    EXPECT_NE(out.str().find("menu: map pinched from scale 2.5 to 3."), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("menu: versus opponent window open (opponent rank 1"), std::string::npos) << out.str();
    // One number alone, a letter in place of a number, a missing second number, a number out of
    // range, and nan, which can be read as a float but is no distance.
    for (const char* bad : {"1", "x,2", "1,", "3000,0", "nan,1"})
        EXPECT_FALSE(ParseCommandLine({"--game", "--map-drag", bad}).Ok()) << bad;
    // 0.2 and 3 are numbers but lie outside the accepted range, while 1.3 above is inside it.
    for (const char* bad : {"0.2", "3", "x"}) EXPECT_FALSE(ParseCommandLine({"--game", "--map-zoom", bad}).Ok()) << bad;
    EXPECT_FALSE(ParseCommandLine({"--autoplay", "--versus"}).Ok()) << "not with the level player";
    const auto drag = ParseCommandLine({"--game", "--map-drag", "-12.5,40"}).mapDrag;
    ASSERT_TRUE(drag);
    EXPECT_FLOAT_EQ(drag->first, -12.5f);
    EXPECT_FLOAT_EQ(drag->second, 40.0f);
}

// LegendaryChest on page 0, the shop, must report the touch, and WoodenChest must fail with its
// name in the message. An empty name is already refused by the parser.
TEST_F(GameEntryAppTest, AShopChestTouchOpensThePremiumWindowOrFailsForAnUnknownChest) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMirelock(
                  {"--game", "--headless", "--data-dir", data.Path(), "--page", "0", "--shop-chest", "LegendaryChest"},
                  {&out, &err}),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("menu: the shop's LegendaryChest tile touched"), std::string::npos) << out.str();
    std::ostringstream out2, err2;
    // Any nonzero code will do here; the reason is checked through the message.
    EXPECT_NE(
        RunMirelock({"--game", "--headless", "--data-dir", data.Path(), "--shop-chest", "WoodenChest"}, {&out2, &err2}),
        0);
    EXPECT_NE(err2.str().find("the shop has no tile of the chest 'WoodenChest'"), std::string::npos) << err2.str();
    EXPECT_FALSE(ParseCommandLine({"--game", "--shop-chest", ""}).Ok());
    EXPECT_FALSE(ParseCommandLine({"--mode", "smart", "--shop-chest", "RareChest"}).Ok()) << "not with a mode";
}

// No --page is given: --dev-menu alone must bring up the menu on a fresh folder, where the intro
// battle would otherwise be entered.
TEST_F(GameEntryAppTest, TheDeveloperWindowOpensOverTheMenuThoughItsButtonIsHidden) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMirelock({"--game", "--headless", "--data-dir", data.Path(), "--dev-menu"}, {&out, &err}), 0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("menu: the developer window is open over it"), std::string::npos) << out.str();
    EXPECT_TRUE(ParseCommandLine({"--game", "--dev-menu"}).Ok());
    EXPECT_FALSE(ParseCommandLine({"--level", "set-63", "--dev-menu"}).Ok()) << "not with the level player";
}

TEST_F(GameEntryAppTest, GameTakesNoLevelOptions) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMirelock({"--game", "--level", "set-63"}, {&out, &err}), 2);
    // The list is matched as one piece, so adding, removing or reordering an option in the message
    // means changing it here too.
    EXPECT_NE(err.str().find(
                  "--game takes only --headless, --data-dir, --seed, --screenshot, --page, --message, --chest-slot and "
                  "--shop-chest"),
              std::string::npos);
    EXPECT_TRUE(ParseCommandLine({"--game"}).game);
    EXPECT_FALSE(ParseCommandLine({}).game);
}

}  // namespace
}  // namespace Mirelock
