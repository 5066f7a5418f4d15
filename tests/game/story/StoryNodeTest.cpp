// The story node's decisions: which scene the start-up loads for a save, which scenario object the scene makes,
// the map-0 chest kind, the shipped designer data, and saves and rows that name nothing of the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "game/shell/ChestContent.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/LoadingView.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/ObjectTemplate.h"

namespace {

using Mirelock::App::Json::VeskKnightLocation;
using Mirelock::VeskStory::VeskStoryNode;
using SceneType = VeskStoryNode::SceneType;

// Asks the story node what is due for a save and checks both its answer and its side effect. At
// puts a save with a given map, level and hero count in place, Row and Script build scenario rows
// that need no shipped template, and the hook set in SetUp writes requested scenes into loaded
// instead of switching to them. The node reads the current save when asked, so At comes before
// each question. Several tests also change the node's own levels or rows to force a match.
class StoryNodeTest : public StoryTest::StoryTestBase {
protected:
    void SetUp() override {
        StoryTestBase::SetUp();
        // With only a name recorded, the active scene stays as it is and one test can ask the node
        // many times. The test of the real background load sets the hook to null.
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            loaded.push_back(scene);
        };
    }
    // A preset save at the location with this many of its heroes (the map-1 presets have all three).
    void At(int map, int level, int heroes = 1) {
        auto save = UsePreset(1, 1);
        ASSERT_EQ(save->knightsMap.size(), 3u);
        save->location = std::make_shared<VeskKnightLocation>();
        save->location->mapIndex = map;
        save->location->SetLevel(level);
        // Starts from three heroes and removes the warrior first, then the mage, while more than
        // the wanted number remain. Two heroes therefore means rogue and mage, and one means the
        // rogue alone; a wanted number of three or more removes nobody.
        for (const char* name : {"Warrior", "Mage"})
            if (static_cast<int>(save->knightsMap.size()) > heroes) save->knightsMap.erase(name);
    }
    // A scenario template whose object carries the name.
    static Platform::ObjectTemplate Script(const std::string& name) {
        return Platform::ObjectTemplate(name, [](Platform::SceneObject&) {});
    }
    static VeskStoryNode::VeskStoryScene Row(int map, int level, SceneType scene, const std::string& name) {
        VeskStoryNode::VeskStoryScene row;
        row.mapIndex = map;
        row.level = level;
        row.scene = scene;
        row.scriptObj = Script(name);
        return row;
    }

    std::vector<std::string> loaded;
};

TEST_F(StoryNodeTest, TheStartUpLoadsTheDueIntroductionOrTheIntroBattle) {
    VeskStoryNode& node = Node();
    // The table below is written for these levels, so a change in the shipped data stops the test
    // here instead of failing row by row.
    ASSERT_EQ(node.rogueOnLevel, 1);
    ASSERT_EQ(node.mageOnLevel, 3);
    ASSERT_EQ(node.warriorOnLevel, 5);
    struct Case {
        int map, level, heroes;
        std::optional<std::string> scene;
    };
    const std::vector<Case> cases = {
        {0, 1, 1, "VeskStory"},   // the rogue's introduction
        {0, 1, 2, std::nullopt},  // two heroes: not the rogue's, and the warrior's level is another
        {0, 3, 1, "VeskStory"},   // the mage's
        {0, 3, 2, std::nullopt}, {0, 5, 2, "VeskStory"},   // the warrior's, with the rogue and the mage
        {0, 5, 1, std::nullopt}, {0, 2, 1, std::nullopt},  // no introduction there
        {1, 1, 1, std::nullopt},                           // introductions are map 0's
        {-1, 1, 1, "VeskMain"},                            // the new player's intro battle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level) + " heroes " +
                     std::to_string(c.heroes));
        At(c.map, c.level, c.heroes);
        loaded.clear();
        EXPECT_EQ(node.ShowSomeStoryIfAny(), c.scene);
        // The returned scene and the load request must agree: one request when a scene is due,
        // none otherwise. Clearing the list before each call keeps earlier rows out of the
        // comparison.
        EXPECT_EQ(loaded, c.scene ? std::vector<std::string>{*c.scene} : std::vector<std::string>{});
    }
    // When two intro levels are one, the warrior's rule still needs two heroes.
    node.warriorOnLevel = 1;
    // The same save gave nothing in the table above, and the rogue's level is still 1. Only the
    // warrior's level has changed, so the scene can be due only through the warrior's rule.
    At(0, 1, 2);
    EXPECT_EQ(node.ShowSomeStoryIfAny(), std::optional<std::string>("VeskStory"));
}

TEST_F(StoryNodeTest, TheIntroBattleLoadsBehindTheLoadingViewWhenTheMenuOpensOnMapMinusOne) {
    Mirelock::App::ShellHooks::LoadSceneInBackground = nullptr;  // the real background load
    Platform::SceneManager::Register("VeskMain",
                                     [](Platform::Scene&) { Platform::Engine::Instance().CreateObject("TheBattle"); });
    At(-1, 1);
    Mirelock::App::Json::Persistence::Commit();
    Engine().Scenes().LoadScene("VeskUI");
    Frames(2);
    auto* view = Engine().FindObjectOfType<Mirelock::UI::LoadingView>();
    ASSERT_NE(view, nullptr) << "the loading view is up";
    EXPECT_EQ(Engine().Scenes().ActiveSceneName(), "VeskUI");
    EXPECT_TRUE(Engine().RunUntil([this] { return Engine().Scenes().ActiveSceneName() == "VeskMain"; }, 3.0f));
    EXPECT_NE(Engine().Find("TheBattle"), nullptr);
}

TEST_F(StoryNodeTest, ASaveOutsideTheMapsOrTheirLevelsStartsNoStoryAndMakesNoScenarioWithOneLineEach) {
    OpenMenu();
    VeskStoryNode& node = Node();
    struct Case {
        int map, level;
        const char* why;
    };
    const std::vector<Case> cases = {
        {7, 1, "map 7 is not on the map list"}, {0, 0, "map 0 has no level 0"},
        {0, 11, "map 0 has no level 11"},  // map 0 has ten
        {-1, 2, "map -1 has no level 2"},       {-2, 1, "map -2 is not on the map list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        At(c.map, c.level, 1);
        // Both a scenario row and the rogue's introduction are set to match the bad location.
        // Without the range check the map 0 cases would start a story and the row would be made,
        // so the empty results come from the check and not from a lack of candidates.
        node.storyScenes = {Row(c.map, c.level, SceneType::VeskUI, "Anywhere")};
        node.rogueOnLevel = c.level;
        loaded.clear();
        Platform::LogCapture capture;
        EXPECT_EQ(node.ShowSomeStoryIfAny(), std::nullopt);
        EXPECT_TRUE(loaded.empty());
        EXPECT_EQ(node.CreateStoryObjIfAny(), nullptr);
        EXPECT_EQ(capture.Entries().size(), 2u) << "one line for the start-up, one for the scenario";
        EXPECT_TRUE(capture.Contains(c.why));
    }
}

TEST_F(StoryNodeTest, TheFirstRowOfTheSceneAndLocationIsMadeAndABattleRowNeverInTheMenu) {
    OpenMenu();
    VeskStoryNode& node = Node();
    At(0, 2);
    // The battle row stands first and shares the location, so a search that ignored the scene
    // would return it. The last two rows both fit, which makes list order decide.
    node.storyScenes = {
        Row(0, 2, SceneType::VeskMain, "BattleOne"),  // the battle's row of the same place
        Row(0, 3, SceneType::VeskUI, "Elsewhere"),
        Row(0, 2, SceneType::VeskUI, "First"),
        Row(0, 2, SceneType::VeskUI, "Second"),
    };
    Platform::SceneObject* made = node.CreateStoryObjIfAny();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name().rfind("First", 0), 0u) << made->Name();
    EXPECT_EQ(made->Parent(), nullptr);

    node.storyScenes = {Row(0, 2, SceneType::VeskMain, "BattleOne")};
    EXPECT_EQ(node.CreateStoryObjIfAny(), nullptr);
    node.storyScenes.clear();
    EXPECT_EQ(node.CreateStoryObjIfAny(), nullptr);
}

TEST_F(StoryNodeTest, ARowNamingNoTemplateIsSkippedWithOneLineAndTheMenuGoesOn) {
    OpenMenu();
    VeskStoryNode& node = Node();
    At(0, 2);
    {
        Platform::LogCapture capture;
        node.Configure(Platform::Json::parse(R"({"storyScenes": [
            {"mapIndex": 0, "level": 2, "scene": "VeskUI", "scriptObj": "Story/NoSuchScenario"}]})"));
        EXPECT_EQ(capture.Entries().size(), 0u) << "nothing logged until the row is due";
    }
    // Opened after the first capture's block has ended, so the single entry counted below comes
    // from making the scenario and not from reading the configuration.
    Platform::LogCapture capture;
    EXPECT_EQ(node.CreateStoryObjIfAny(), nullptr);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("skipped"));
    EXPECT_TRUE(capture.Contains("Story/NoSuchScenario"));
    Frames(10);
    EXPECT_NE(Engine().FindObjectOfType<Mirelock::UI::UIWizard>(), nullptr);
}

TEST_F(StoryNodeTest, OnlyLevelEightOfMapZeroDropsTheGoldenChest) {
    // Levels 7 and 9 on either side of 8 show that the rule is equality and not a threshold.
    for (auto [level, chest] : {std::pair{7, "WoodenChest"}, std::pair{8, "GoldenChest"}, std::pair{9, "WoodenChest"},
                                std::pair{1, "WoodenChest"}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(VeskStoryNode::GetChestOnMap_0(VeskKnightLocation::FromLevelNumber(level, 0)), chest);
    }
}

TEST_F(StoryNodeTest, TheShippedNodeHasItsWindowsPointerAndFixedChestsOfKnownCards) {
    VeskStoryNode& node = Node();
    for (const auto* t :
         {&node.cloudTextWindow, &node.messagePlate, &node.privacyPolicy, &node.inputWindow, &node.pointer})
        EXPECT_TRUE(static_cast<bool>(*t));
    ASSERT_FALSE(node.chestContents.empty());
    for (auto& row : node.chestContents) {
        SCOPED_TRACE(row.number);
        // Starts before GetContent so that warnings raised while the row's card names are looked
        // up are counted, and starts anew for each row so that a failure points to its number.
        Platform::LogCapture capture;
        const auto* content = row.GetContent();
        ASSERT_NE(content, nullptr);
        EXPECT_FALSE(content->IsEmpty());
        EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), 0) << "every card name is known";
    }
}

}  // namespace
