// The story scene: which introduction its master switches on for the save's level, what it does when none is due or
// the save has no location, and the real hand-over with the menu: the menu sends a one-hero save on the mage's level
// into the story scene, whose end loads the menu again.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/story/CompanionIntro.h"
#include "game/story/RogueIntro.h"
#include "platform/core/Log.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/text/TextFormat.h"

namespace {

using Mirelock::App::Json::DevSaveFactory;
using Mirelock::VeskStory::Intro::StoryMaster;
using StoryTest::IntroTestBase;

// Drives the story scene in three ways: instantiated directly for chosen levels, abandoned at the
// name input, and entered from the menu and played to its end. The node's levels and the save have
// to be in place before the scene is made, because its master chooses the introductions from them.
// Scene requests are collected in loads, except in the last test, which lets them happen. Progress
// is judged by the save file as well as by the screen.
class StorySceneTest : public IntroTestBase {
protected:
    void SetUp() override {
        IntroTestBase::SetUp();
        // An empty scene to switch to, which clears away the previous case's objects without
        // starting any menu or story logic.
        Platform::SceneManager::Register("StoryTestBlank", [](Platform::Scene&) {});
    }
};

TEST_F(StorySceneTest, TheMasterSwitchesOnEachIntroWhoseLevelIsTheSavesWhateverTheMap) {
    struct Case {
        const char* name;
        int rogueOn, mageOn, warriorOn;
        int map, level;
        bool hasLocation;
        std::vector<bool> active;  // rogue, mage, warrior
    };
    // Levels alone decide here: with the mage on 3, a save on map 1 level 3 still starts the mage.
    // With rogue and mage both on 2, a save on level 2 starts both, so the master does not stop at
    // the first match.
    const std::vector<Case> cases = {
        {"the rogue's level", 1, 3, 5, 0, 1, true, {true, false, false}},
        {"the mage's level", 1, 3, 5, 0, 3, true, {false, true, false}},
        {"the warrior's level", 1, 3, 5, 0, 5, true, {false, false, true}},
        {"the map is not tested", 1, 3, 5, 1, 3, true, {false, true, false}},
        {"two intros on one level both start", 2, 2, 5, 0, 2, true, {true, true, false}},
        {"no intro on the level", 1, 3, 5, 0, 4, true, {false, false, false}},
        {"a save without a location", 1, 3, 5, 0, 1, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        Engine().Scenes().LoadScene("StoryTestBlank");
        Frames(1);
        Node().rogueOnLevel = c.rogueOn;
        Node().mageOnLevel = c.mageOn;
        Node().warriorOnLevel = c.warriorOn;
        auto save = DevSaveFactory::Get(c.map, c.level);
        if (!c.hasLocation) save->location = nullptr;
        // The save and the three levels are set before the scene is instantiated below; set later,
        // the master could already have chosen from the previous case's values.
        Mirelock::App::Json::Persistence::SetSave(save);
        Platform::LogCapture log;
        Platform::SceneObject* scene = Engine().Instantiate(Platform::TemplateRegistry::FindOrLoad("Scenes/VeskStory"));
        ASSERT_NE(scene, nullptr);
        auto* master = scene->GetComponent<StoryMaster>();
        ASSERT_NE(master, nullptr);
        Frames(2);
        const std::vector<bool> active = {master->introRogue->ActiveSelf(), master->introMage->ActiveSelf(),
                                          master->introWarrior->ActiveSelf()};
        EXPECT_EQ(active, c.active);
        const bool none = c.active == std::vector<bool>{false, false, false};
        // The skip message and the request for the menu belong together: both are expected when no
        // introduction is active, and neither when at least one is.
        EXPECT_EQ(log.Contains("story: StoryMaster skipped"), none);
        Seconds(0.5f);
        EXPECT_EQ(loads, none ? std::vector<std::string>{"VeskUI"} : std::vector<std::string>{})
            << "with nothing to show the player goes on to the menu";
        Engine().Destroy(scene);
    }
}

TEST_F(StorySceneTest, AnIntroLeftAtTheNameInputLeavesAWholeSaveAndIsDueAgain) {
    struct Case {
        const char* name;
        int level;
        const char* plate;
        std::vector<std::string> heroes;  // on disk after leaving
    };
    const std::vector<Case> cases = {
        {"the rogue: the fresh save, no name yet", 1, "story_plate_1", {"Rogue"}},
        {"the mage: nobody added yet", 3, "story_plate_2", {"Rogue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = DevSaveFactory::Get(0, c.level);
        // A marker amount that shows which save ends up on disk. The rogue's introduction begins a
        // fresh save, so 500 is expected there, while the mage's continues the given one and must
        // keep 1234.
        before->resources["Souls"] = 1234;
        OpenStory(before);
        if (c.level == 1) ConfirmPrivacy();
        TapAway("StoryPlate", StoryText(c.plate));
        Seconds(1.1f);
        TapAway("StoryCloud", StoryText("hi_my_name"));
        ASSERT_NE(OpenWindow("NameInput"), nullptr);
        Engine().Scenes().LoadScene("StoryTestBlank");  // the player quits here
        Frames(2);

        // Drops the save held in memory, so the next call reads what was really written. Without
        // it the checks would see unsaved state and prove nothing about the file.
        Mirelock::App::Json::Persistence::Reset();  // the next start reads the file
        auto saved = Mirelock::App::Json::Persistence::Save();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(HeroNames(*saved), c.heroes);
        EXPECT_EQ(UserName(*saved, "Rogue"), std::nullopt);
        EXPECT_EQ(saved->ValueOf(Mirelock::Json::Supplies::Souls), c.level == 1 ? 500 : 1234);
        loads.clear();
        // Leaving before the name is confirmed must not use up the introduction: the hero count on
        // disk is still one, so the same level makes it due again.
        EXPECT_EQ(Node().ShowSomeStoryIfAny(), "VeskStory");
    }
}

TEST_F(StorySceneTest, TheMenuOnTheMagesLevelLeadsIntoTheMageIntroWhoseEndLoadsTheMenu) {
    Mirelock::App::ShellHooks::LoadSceneInBackground = nullptr;  // the scenes load for real
    UsePreset(0, 3);
    Mirelock::App::Json::Persistence::Commit();
    Engine().Scenes().LoadScene("VeskUI");
    auto active = [this](const char* scene) { return Engine().Scenes().ActiveSceneName() == scene; };
    ASSERT_TRUE(Engine().RunUntil([&] { return active("VeskStory"); }, 2.0f));
    Frames(2);
    auto* mage = Engine().FindObjectOfType<Mirelock::VeskStory::Intro::MageIntro>();
    ASSERT_NE(mage, nullptr);
    EXPECT_EQ(Engine().FindObjectOfType<Mirelock::VeskStory::Intro::RogueIntro>(), nullptr);

    TapAway("StoryPlate", StoryText("story_plate_2"));
    Seconds(1.1f);
    TapAway("StoryCloud", StoryText("hi_my_name"));
    ConfirmName(std::string("Искра"));
    // Read while the introduction is still running: the mage and the name must reach the file when
    // the name is confirmed, not at the end of the story.
    auto saved = SavedFile();
    EXPECT_EQ(HeroNames(*saved), (std::vector<std::string>{"Rogue", "Mage"}));
    EXPECT_EQ(UserName(*saved, "Mage"), "Искра");
    TapAway("StoryCloud", Platform::FormatIndexed(StoryText("hi_my_name_m"), {"Искра"}));
    ASSERT_TRUE(Engine().RunUntil([this] { return OpenWindow("StoryCloud") != nullptr; }, 2.0f));
    TapAway("StoryCloud", Platform::FormatIndexed(StoryText("joined"), {"Искра"}));

    // The play button's loading view, then the menu, where no story is due any more.
    auto* button = Engine().FindObjectOfType<Mirelock::UI::Map::PlayButtonHandler>();
    ASSERT_NE(button, nullptr);
    // The view is null until the button's loader has made it, so the condition tests the pointer
    // before asking whether it is shown. The story scene must still be active at that moment, as
    // the menu loads behind the view.
    ASSERT_TRUE(Engine().RunUntil(
        [button] {
            auto* view = button->loader.loadingViewInst.Get();
            return view && view->Object().ActiveInHierarchy();
        },
        2.0f));
    EXPECT_TRUE(active("VeskStory"));
    ASSERT_TRUE(Engine().RunUntil([&] { return active("VeskUI"); }, 2.0f));
    Frames(2);
    auto* entry = Engine().FindObjectOfType<Mirelock::Player::VeskUIEntryPoint>();
    ASSERT_NE(entry, nullptr);
    // The save is still on level 3 but now has two heroes, and the mage's introduction needs
    // exactly one. The further second below shows that the menu does not send the player back into
    // the story.
    EXPECT_EQ(entry->DueScene(), std::nullopt);
    Seconds(1.0f);
    EXPECT_TRUE(active("VeskUI"));
}

}  // namespace
