/*
 * Boots the game on a headless backend and checks what the menu scene and the story node decide
 * from the save. The fixture replaces the background scene load with a recorder, so a due battle
 * or story shows up as a name in a list. Two tests open the menu to watch start-up and a return to
 * it. Others put a prepared save in place, ask the story node directly what is due, and compare
 * its answer with the recorded load. The rest cover the creation of story objects and the map
 * lookups.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/AudioManager.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/i18n/Localizer.h"
#include "platform/loop/SceneManager.h"
#include "platform/notify/NotificationCenter.h"

namespace {

using Mirelock::App::Json::DevSaveFactory;
using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::Player::VeskUIEntryPoint;
using Mirelock::VeskStory::VeskStoryNode;

// The hook set in SetUp fills _loads, and tests that loop over cases empty it themselves between
// passes.
class EntryTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        // OpenMenu loads the scene by its name, so the scene is registered before a test body
        // runs.
        VeskUIEntryPoint::RegisterScene();
        // The stand-in for the play button's background load: records what the entry sent the player to.
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            // The lambda holds this, and gtest builds a new fixture for every test, so the hook is
            // set again in each SetUp and not once for the suite.
            _loads.push_back(scene);
        };
    }
    // Loads the menu scene and runs until its objects have started.
    VeskUIEntryPoint* OpenMenu() {
        Engine().Scenes().LoadScene("VeskUI");
        Engine().AdvanceFrames(2);
        return Engine().FindObjectOfType<VeskUIEntryPoint>();
    }
    // Counts the plays recorded so far in the test, so a value of 1 after two menu openings means
    // the second one started nothing. The reference cast throws std::bad_cast if the engine runs
    // on another backend.
    int AmbiencePlays() {
        auto& sounds = dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend()).Sounds();
        return static_cast<int>(sounds.PlayedClip("MenuAmbience").size());
    }
    std::vector<std::string> _loads;
};

TEST_F(EntryTest, TheFirstLaunchBuildsTheSaveAndGoesStraightToTheIntroBossBattle) {
    std::vector<std::string> labels;
    // Subscribed before the menu opens, because the first amounts are announced while the save is
    // being built. The lambda writes to labels by reference; labels is declared first and so
    // outlives the subscription.
    Platform::ScopedSubscription<Supplies, int> sub(
        Mirelock::Json::VeskSaveJson::SuppliesAmountChanged, [&](Supplies kind, int n) {
            labels.push_back(std::string(Mirelock::Json::NameOf(kind)) + "=" + std::to_string(n));
        });
    auto* entry = OpenMenu();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Platform::Localizer::CurrentLanguage(), "Russian");
    EXPECT_TRUE(Platform::FileSystem::Exists(_data / "save.json"));
    // The whole list is compared, so an extra event or a swapped order fails as well.
    EXPECT_EQ(ShellTest::SentEvents(), (std::vector<std::string>{"first_open", "open"}));
    // The same decision is seen from two sides: the scene passed to the load hook, and the one the
    // entry point reports as due.
    EXPECT_EQ(_loads, std::vector<std::string>{"VeskMain"});
    EXPECT_EQ(entry->DueScene(), "VeskMain");
    // Started: the resource labels hear souls, gems and energy; notifications are set up; the ambience loops.
    // (The first energy event is the new document's Init adding its 10 units.)
    EXPECT_EQ(labels, (std::vector<std::string>{"VeskEnergy=10", "Souls=0", "CrystalShards=0", "VeskEnergy=10"}));
    EXPECT_TRUE(Platform::NotificationCenter::HasChannel("channel_id"));
    auto* audio = Mirelock::App::Audio::AudioManager::Instance();
    EXPECT_EQ(audio->GetChannel(0)->Clip().Name(), "MenuAmbience");
    EXPECT_TRUE(audio->GetChannel(0)->IsPlaying());
    EXPECT_EQ(AmbiencePlays(), 1);
}

TEST_F(EntryTest, ReturningToTheMenuSendsNothingAndLeavesTheAmbienceAlone) {
    UsePreset(0, 2);
    Persistence::Commit();
    OpenMenu();
    Engine().Advance(1.0f);
    // Drops the events of the first opening, so what is read below belongs to the second one.
    Platform::AnalyticsService::ClearRecord();
    OpenMenu();  // back from a battle
    EXPECT_TRUE(ShellTest::SentEvents().empty());
    // The list of played clips is not cleared between the openings, so this 1 covers both.
    EXPECT_EQ(AmbiencePlays(), 1);
    EXPECT_TRUE(_loads.empty());  // map 0 level 2 with one hero: no story is due
}

TEST_F(EntryTest, AHeroIntroductionIsDueByLevelAndHeroCount) {
    struct Case {
        const char* name;
        int level;
        int heroes;
        bool due;
    };
    // The shipped story node: the rogue on level 1, the mage on level 3 (one hero), the warrior on 5 (two heroes).
    for (const Case& c :
         {Case{"rogue", 1, 1, true}, Case{"rogue, a second hero", 1, 2, false}, Case{"mage", 3, 1, true},
          Case{"warrior", 5, 2, true}, Case{"warrior, one hero", 5, 1, false}, Case{"no intro level", 2, 1, false}}) {
        SCOPED_TRACE(c.name);
        // The loop runs inside one fixture, so a load left from the previous case would otherwise
        // count for this one.
        _loads.clear();
        auto save = DevSaveFactory::Get(0, c.level);
        // Empties the preset's heroes so that the count is exactly c.heroes; the keys Hero0, Hero1
        // differ, so no insert overwrites another.
        save->knightsMap.clear();
        for (int i = 0; i < c.heroes; ++i) save->knightsMap.insert_or_assign("Hero" + std::to_string(i), "id");
        Persistence::SetSave(save);
        auto* story = Mirelock::App::Node::Nodes::Story();
        ASSERT_NE(story, nullptr);
        // The returned value and the recorded load have to agree. For the warrior on level 5, two
        // heroes give a value and one VeskStory load, while one hero gives neither.
        EXPECT_EQ(story->ShowSomeStoryIfAny().has_value(), c.due);
        EXPECT_EQ(_loads, c.due ? std::vector<std::string>{"VeskStory"} : std::vector<std::string>{});
    }
}

TEST_F(EntryTest, TheIntroBossBattleIsDueOnlyWhereTheSavesLocationHasALevel) {
    for (const auto& [level, due] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}}) {
        SCOPED_TRACE(level);
        _loads.clear();
        // The save is made for level 1 in every pass and only its location changes, so a different
        // answer can come only from the location.
        auto save = DevSaveFactory::Get(0, 1);
        *save->location = Mirelock::App::Json::VeskKnightLocation::FromLevelNumber(level, -1);
        Persistence::SetSave(save);
        auto* story = Mirelock::App::Node::Nodes::Story();
        ASSERT_NE(story, nullptr);
        // Here the returned scene name is checked too: location level 1 gives VeskMain, levels 2
        // and 0 give no value and no load.
        EXPECT_EQ(story->ShowSomeStoryIfAny(), due ? std::optional<std::string>("VeskMain") : std::nullopt);
        EXPECT_EQ(_loads, due ? std::vector<std::string>{"VeskMain"} : std::vector<std::string>{});
    }
}

TEST_F(EntryTest, OnlyTheFirstStoryRowOfThisSceneAndLocationIsCreated) {
    UsePreset(0, 2);
    OpenMenu();
    auto* story = Mirelock::App::Node::Nodes::Story();
    // Builds a row for map 0, the map of the preset. The template's builder adds nothing, since
    // the test needs just the created object's name.
    auto row = [](VeskStoryNode::SceneType scene, int level, const char* script) {
        VeskStoryNode::VeskStoryScene r;
        r.mapIndex = 0;
        r.level = level;
        r.scene = scene;
        r.scriptObj = Platform::ObjectTemplate(script, [](Platform::SceneObject&) {});
        return r;
    };
    // The first two rows each miss on one condition: the right level in the battle scene, then the
    // menu scene on level 3. The last two match both, so their order decides which one is made.
    story->storyScenes = {row(VeskStoryNode::SceneType::VeskMain, 2, "BattleScript"),
                          row(VeskStoryNode::SceneType::VeskUI, 3, "OtherLevelScript"),
                          row(VeskStoryNode::SceneType::VeskUI, 2, "FirstScript"),
                          row(VeskStoryNode::SceneType::VeskUI, 2, "SecondScript")};
    Platform::SceneObject* made = story->CreateStoryObjIfAny();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "FirstScript(Clone)");
    EXPECT_EQ(Engine().Find("SecondScript(Clone)"), nullptr);
    // Keeps BattleScript and OtherLevelScript, so no row matches the menu on level 2 and the
    // result is null.
    story->storyScenes.resize(2);
    EXPECT_EQ(story->CreateStoryObjIfAny(), nullptr);  // a battle row is never made in the menu
}

TEST_F(EntryTest, TheMapIndexAndLevelProperties) {
    auto* story = Mirelock::App::Node::Nodes::Story();
    EXPECT_EQ(story->GetMapIndex().maps.size(), 3u);
    EXPECT_EQ(story->GetPropsList(1).levelsCount, 20);
    // Index -1 is accepted and gives a list of one level, unlike the missing index 9 below.
    EXPECT_EQ(story->GetPropsList(-1).levelsCount, 1);
    // Capturing starts after the valid lookups, so the count covers just the missing index.
    Platform::LogCapture capture;
    EXPECT_EQ(story->GetPropsList(9).levelsCount, 0);  // missing: an empty list, the editor-only write logged
    EXPECT_GT(capture.Count(Platform::LogLevel::Error) + capture.Count(Platform::LogLevel::Warning), 0);
    auto save = DevSaveFactory::Get(1, 1);
    // The save stands on map 1; opening map 2 makes three opened maps, and the size is asserted
    // before entry 1 is read.
    save->OpenMap(2);
    const auto opened = save->GetOpenedMaps();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1].name, "Чёрный лес");
}

}  // namespace
