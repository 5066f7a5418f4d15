// The developer menu's frame: what each window lists and in which order, the sub-menu swap, the build label, the
// button that shows at once inside the editor and after a long press on a device, the story's skip and the delete.
#include <gtest/gtest.h>

#include "DevMenuFixture.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "tools/devmenu/AbstractMenu.h"
#include "tools/devmenu/DevMenuButtons.h"
#include "tools/devmenu/DevUIView.h"

namespace {

using DevMenuTest::DevMenuTestBase;
using DevMenuTest::OpenDevViewButtonHandler;
using DevMenuTest::Persistence;
using Mirelock::UI::DevUI::DevUIView;
using Mirelock::UI::DevUI::EnableDev;
using Mirelock::UI::DevUI::DevMenu::AbstractMenu;
using Titles = std::vector<std::string>;

// Drives the developer menu through the game's real scenes: a test commits a preset save, loads a
// scene, opens a window through that scene's developer button and taps entries by title. What
// follows is read from the window's title list, the active scene or the save file. The commit
// precedes the load so that the scene starts from the chosen save. The long-press test instead
// raises touch events by hand and moves the shared clock between them, so its outcome depends on
// the order of those steps.
class DevMenuFrameTest : public DevMenuTestBase {};

// Removal works on the substring wherever it stands, not on a suffix: "Menus" loses its first four
// letters and leaves "s", and "MenuMenu" loses both halves, so an empty title is a legal result.
TEST(DevMenuTitleTest, ASubMenuIsTitledByItsClassNameWithEveryMenuRemoved) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"SavesMenu", "Saves"}, {"LevelUpMenu", "LevelUp"}, {"TextsMenu", "Texts"}, {"MenuMenu", ""},
        {"Menus", "s"},         {"MeMenunu", "Menu"},  // one pass: the joined "Menu" stays
        {"Plain", "Plain"}};
    for (const auto& [name, title] : cases) EXPECT_EQ(AbstractMenu::TitleOf(name), title) << name;
}

TEST_F(DevMenuFrameTest, EachMenuListsItsEntriesInOrderAndReplacesTheMainList) {
    CommitPreset(0, 2);
    Load("VeskUI");
    auto* main = OpenWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Titles(),
              (Titles{"Saves", "Chests", "LevelUp", "Timers", "Resources", "Reset Energy", "Set Level", "OpenMap"}));
    EXPECT_EQ(main->versionTextMesh->Text(), "build 1\n01/01/2026 00:00:00");
    // The two "Load Backup" titles end in "null" because this test has made no backup. With a
    // backup file present the title carries digits taken from it, so these entries depend on the
    // test starting without backups.
    const std::vector<std::pair<std::string, Titles>> menus = {
        {"Saves",
         {"Level2UISave", "Level3UISave", "Level4UISave", "Level5UISave", "Level7UISave", "MidGameSave", "IntroSave",
          "IntroBossSave", "Create Backup1", "Load Backup1_null", "Create Backup2", "Load Backup2_null",
          "Delete&Reload"}},
        {"Chests", {"Fill All Ready", "Add Chest 1h", "Add Chest 3h", "Add Chest 6h", "Add 15s"}},
        {"LevelUp", {"RogueWeapon to MaxLvl"}},
        {"Timers", {"Reset DailyChest", "Reset VeskPass", "Reset VeskPassGems", "Reset VeskPassChest"}},
        {"Resources", {"Souls", "CrystalShards", "Meat", "VeskOreShards", "HealPotionBooster", "Daggers", "Arrows"}},
    };
    for (const auto& [menu, entries] : menus) {
        SCOPED_TRACE(menu);
        auto* view = OpenWindow();  // every opening is a window of its own, with the main list
        EXPECT_EQ(view->Titles().size(), 8u);
        Tap(*view, menu);
        EXPECT_EQ(view->Titles(), entries) << "the sub-menu's own button went with the main list";
        EXPECT_TRUE(view->Object().ActiveSelf()) << "a sub-menu button keeps the window open";
    }
    // A sub-menu swaps the list inside its window and opens no further view. The first window plus
    // one for each of the five menus gives 6 live views; a count of 11 would mean that sub-menus
    // open views of their own.
    EXPECT_EQ(Engine().ActiveScene().FindObjectsOfType<DevUIView>().size(), menus.size() + 1);
}

TEST_F(DevMenuFrameTest, AnEntryWithoutKeepOpenClosesItsWindow) {
    CommitPreset(0, 2);
    Load("VeskUI");
    auto* view = OpenWindow();
    // The Ref is taken before the tap because it turns false once its object is destroyed, whereas
    // the plain pointer would dangle and could not be asked.
    Platform::Ref<DevUIView> alive(dynamic_cast<DevUIView*>(view));
    Tap(*view, "Reset Energy");
    // Tap runs a single frame; the further second gives the window time to close and be destroyed.
    Engine().Advance(1.0f);
    EXPECT_FALSE(alive) << "the window and its view are gone";
}

// The developer button of each game scene: there at once inside the editor, hidden on a device.
TEST_F(DevMenuFrameTest, TheDeveloperButtonShowsAtOnceOnlyInsideTheEditor) {
    for (const bool editor : {true, false}) {
        for (const char* scene : {"VeskUI", "VeskStory"}) {
            SCOPED_TRACE(std::string(scene) + (editor ? " in the editor" : " on a device"));
            Platform::AppHost::SetEditor(editor);
            // A map-0 level without an intro: the story scene hands back to the menu through a load this test holds.
            CommitPreset(0, 2);
            Load(scene);
            // The lookup includes inactive objects, so a hidden button is still found. Null
            // therefore means that the scene has no button, and the next check can tell hidden
            // from shown.
            OpenDevViewButtonHandler* button = DevButton();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Object().ActiveSelf(), editor);
        }
    }
}

TEST_F(DevMenuFrameTest, OnADeviceALongPressLongerThan450MsShowsTheButton) {
    struct Case {
        const char* name;
        int heldMs;
        bool releasedOnItem;  // a click (release on the item) stops the stopwatch; a release elsewhere does not
        bool shown;
    };
    // The limit is exclusive: 450 ms does not show the button and 451 ms does. In the last row the
    // finger leaves after 100 ms, but the stopwatch runs on through the 400 ms wait below and
    // reaches 500 ms, which is past the limit.
    const std::vector<Case> cases = {
        {"a short tap", 200, true, false},           {"449 ms", 449, true, false},
        {"exactly 450 ms", 450, true, false},        {"451 ms", 451, true, true},
        {"slid off after 100 ms", 100, false, true},
    };
    CommitPreset(0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again for each case hides a button that an earlier case has shown; without it
        // the row after "451 ms" would start with the button visible.
        Load("VeskUI");
        auto* enable = Engine().FindObjectOfType<EnableDev>();
        ASSERT_NE(enable, nullptr);
        ASSERT_NE(enable->uiItem.Get(), nullptr) << "the settings page's version line is the item to hold";
        EXPECT_EQ(enable->uiItem->Object().Name(), "Version");
        Platform::TouchItem& item = *enable->uiItem;
        ASSERT_FALSE(DevButton()->Object().ActiveSelf());
        // The capture starts after the load and lasts for one case, so an "enable dev" line from
        // an earlier case cannot count here.
        Platform::LogCapture log;
        item.OnPress.Raise();
        _clock.Advance(Platform::Duration::FromMilliseconds(c.heldMs));
        Engine().AdvanceFrames(1);
        if (c.releasedOnItem)
            item.OnClick.Raise();
        else
            item.OnRelease.Raise();
        // This wait separates the two ways of letting go. After a click at 449 ms the total would
        // be 849 ms, and the button stays hidden only because the click stopped the stopwatch.
        _clock.Advance(Platform::Duration::FromMilliseconds(400));
        Engine().AdvanceFrames(1);
        EXPECT_EQ(DevButton()->Object().ActiveSelf(), c.shown);
        EXPECT_EQ(log.Contains("enable dev"), c.shown);
    }
}

TEST_F(DevMenuFrameTest, SkipInTheStoryMovesTheSaveOnALevelAndGoesToTheMenu) {
    Platform::AppHost::SetEditor(true);
    CommitPreset(0, 3);
    Load("VeskStory");
    ASSERT_EQ(ActiveScene(), "VeskStory");
    // Read once the story has loaded, so that the difference measures Skip alone. The result below
    // comes from the disk, which also proves that Skip committed: level 3 must be stored as 4.
    const int before = Persistence::Save()->location->level();
    auto* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Titles(), Titles{"Skip"});
    EXPECT_EQ(view->versionTextMesh->Text(), "build 1\n01/01/2026 00:00:00");
    Tap(*view, "Skip");
    EXPECT_EQ(ActiveScene(), "VeskUI");
    EXPECT_EQ(Saved()->location->level(), before + 1);
}

TEST_F(DevMenuFrameTest, TheDeleteButtonRemovesTheSaveAndTheNextAccessStartsANewPlayer) {
    CommitPreset(0, 2);
    Load("VeskUI");
    Platform::SceneObject* obj = Engine().CreateObject("DeleteSave");
    obj->AddComponent<Platform::TouchItem>()->SetSize({100, 100});
    obj->AddComponent<Mirelock::UI::DevUI::DeleteSaveButtonHandler>();
    Engine().AdvanceFrames(1);
    obj->GetComponent<Platform::TouchItem>()->SimulateClick();
    // Both checks come before further frames run, because the next access to the save creates a
    // new player and would hide that the old one was gone.
    EXPECT_FALSE(Platform::FileSystem::Exists(_data / Persistence::SaveFile));
    EXPECT_FALSE(Persistence::HasSave());
    Engine().AdvanceFrames(2);
    EXPECT_EQ(ActiveScene(), "VeskUI");
    // Map index -1 tells the new player's save from the preset, which was on map 0.
    EXPECT_EQ(Persistence::Save()->location->mapIndex, -1) << "the new player's save";
}

}  // namespace
