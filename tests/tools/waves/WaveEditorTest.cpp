// The wave editor on its scene: the start-up from the stored settings, the browser's pages, every edit of the level
// view written to the level's resource and read back, the picker, the level keys and the Shift+O level choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WaveEditorFixture.h"
#include "game/shell/MapIndex.h"
#include "game/shell/windows/InputWindow.h"
#include "platform/draw/DrawComponent.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/TouchItem.h"
#include "tools/waves/NavButtons.h"

namespace WavesTest {
namespace {

// Map 1 cut to 14 levels in the scratch data (its shipped records stay).
void UseFourteenLevels() {
    // Fourteen levels make two full pages of six and a third page with 13 and 14, so the tests can
    // reach a full, a partly filled and an empty page. ASSERT_TRUE in a helper returns from the
    // helper alone; the calling test carries on after a failed save.
    Mirelock::VeskStory::LevelPropsListJson props;
    props.levelsCount = 14;
    ASSERT_TRUE(LevelRecordStore::SaveAt(props, 1));
}

// Takes the numbers from the rows the browser holds at this moment, in item order, so a comparison
// checks both which levels are listed and how they are sorted.
std::vector<int> RowNumbers(DistinctEnemiesPreviewHandler& browser) {
    std::vector<int> numbers;
    for (auto* row : browser.items->Items()) numbers.push_back(row->levelNumber);
    return numbers;
}

// Both ends are included: Range(7, 10) gives 7, 8, 9, 10. A first above last gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}

// Runs the start-up once per case over cleared settings, then checks which of the two roots shows
// and where it stands. A stored location of 1 brings back the level view; 0 or no location brings
// up the browser, on the page that holds the stored level.
TEST_F(WaveEditorTest, TheSceneStartsOnTheMapAndPageTheSettingsHold) {
    struct Case {
        const char* what;
        // An empty optional means the key is not written at all, which is a different case from a
        // stored 0: without a map key the scene takes map 1, while a stored 0 opens map 0.
        std::optional<int> map, level, location;
        int wantMap;
        bool levelView;
        int wantPageOrLevel;  // the browser's 0-based page, or the level shown
    };
    // Pages hold six levels and count from 0. Level 6 is the last one on page 0, and level 8 lies
    // in 7 to 12, which is page 1; the two cases stand on either side of that border.
    const Case cases[] = {
        {"nothing stored: map 1, its browser on the first page", {}, {}, {}, 1, false, 0},
        {"map 0 stored", 0, {}, {}, 0, false, 0},
        {"level 8 stored: the second page", 1, 8, 0, 1, false, 1},
        {"level 6 is still on the first page", 1, 6, 0, 1, false, 0},
        {"the level view restored on its level", 1, 3, 1, 1, true, 3},
        {"the level view of map -1 without a stored level: level 1", -1, {}, 1, -1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the scene writes settings itself (the browser stores its map), so without this a
        // case would start from what the one before it left.
        Platform::PrefsStore::DeleteAll();
        if (c.map) Platform::PrefsStore::SetInt("VeskLevelEditorMap", *c.map);
        // The level is stored per map, with the map number at the end of the key. Where a case
        // names no map, the key is built for map 1, the one the scene falls back to.
        if (c.level)
            Platform::PrefsStore::SetInt("VeskLevelEditorLevel_" + std::to_string(c.map.value_or(1)), *c.level);
        if (c.location) Platform::PrefsStore::SetInt("VeskLevelEditorLocation", *c.location);
        // mapIndex is static and outlives a scene. No case expects 99, so the check below passes
        // only if the start-up has set the index itself.
        DistinctEnemiesPreviewHandler::mapIndex = 99;
        OpenScene();
        EXPECT_EQ(DistinctEnemiesPreviewHandler::mapIndex, c.wantMap);
        EXPECT_EQ(LevelViewShown(), c.levelView);
        EXPECT_EQ(BrowserShown(), !c.levelView);
        if (c.levelView) {
            ASSERT_TRUE(Editor()->location);
            EXPECT_EQ(Editor()->location->mapIndex, c.wantMap);
            EXPECT_EQ(Editor()->location->level(), c.wantPageOrLevel);
            EXPECT_EQ(SelectedOnMapLevel::Instance()->textMesh->Text(), "Level: " + std::to_string(c.wantPageOrLevel));
        } else {
            EXPECT_EQ(Browser()->page, c.wantPageOrLevel);
            // The fallback -7 is no case's map, so a key that was not written fails here instead
            // of passing by chance. In the first case nothing was stored, so the 1 must come from
            // the browser.
            EXPECT_EQ(Platform::PrefsStore::GetInt("VeskLevelEditorMap", -7), c.wantMap)
                << "the browser stores its map";
        }
    }
}

// Walks forward past the last level and back again, checking the page, its label, the rows and the
// new-level button after each move. The walk ends on page 0, and the row check after the loop
// depends on that.
TEST_F(WaveEditorTest, TheBrowserPagesSixLevelsAtATimeAndOffersANewLevelOnlyWhereThereIsRoom) {
    UseFourteenLevels();
    OpenScene();
    DistinctEnemiesPreviewHandler& browser = *Browser();
    auto* newLevel = browser.Object().FindChild("NewLevel/View");
    ASSERT_NE(newLevel, nullptr);
    struct Step {
        // Null in the first step: the page the scene opens on is checked before anything moves.
        void (DistinctEnemiesPreviewHandler::*move)();
        int page;
        std::vector<int> rows;
        bool room;
    };
    // With 14 levels, page 2 shows 13 and 14 and has four places free, so the button shows. Next
    // still goes on to page 3, which is empty and also has room. The last step repeats Prev on
    // page 0 and must stay there.
    const Step steps[] = {
        {nullptr, 0, Range(1, 6), false},
        {&DistinctEnemiesPreviewHandler::Next, 1, Range(7, 12), false},
        {&DistinctEnemiesPreviewHandler::Next, 2, {13, 14}, true},
        {&DistinctEnemiesPreviewHandler::Next, 3, {}, true},
        {&DistinctEnemiesPreviewHandler::Prev, 2, {13, 14}, true},
        {&DistinctEnemiesPreviewHandler::Prev, 1, Range(7, 12), false},
        {&DistinctEnemiesPreviewHandler::Prev, 0, Range(1, 6), false},
        {&DistinctEnemiesPreviewHandler::Prev, 0, Range(1, 6), false},
    };
    for (const Step& s : steps) {
        if (s.move) (browser.*s.move)();
        Engine().AdvanceFrames(1);
        SCOPED_TRACE("page " + std::to_string(s.page));
        EXPECT_EQ(browser.page, s.page);
        // The page counts from 0 and its label from 1: page 2 reads "page: 3".
        EXPECT_EQ(browser.pageText->Text(), "page: " + std::to_string(s.page + 1));
        EXPECT_EQ(RowNumbers(browser), s.rows);
        EXPECT_EQ(newLevel->ActiveSelf(), s.room);
    }
    // Each row: its number, its power and one card per distinct enemy in order of first appearance.
    auto rows = browser.items->Items();
    // The walk ended on page 0, so rows[2] is level 3. The stop on an empty list keeps the
    // indexing below from running on no rows.
    ASSERT_FALSE(rows.empty());
    // The expected names come from the level's own record, so the test holds whichever enemies
    // level 3 has; it checks that the cards agree with GetDistinctEnemies in content and order.
    const VeskKnightLocation third = VeskKnightLocation::FromLevelNumber(3, 1);
    std::vector<std::string> cards;
    for (auto* card : rows[2]->enemyPreviewItems->Items()) cards.push_back(card->EnemyName());
    EXPECT_EQ(cards, third.GetDistinctEnemies());
    EXPECT_EQ(rows[2]->levelNumberText->Text(), "3");
}

TEST_F(WaveEditorTest, TheNewLevelButtonStoresAnEmptyLevelAfterTheLastAndCountsIt) {
    // Map 0 ships ten levels; its second page has room.
    Platform::PrefsStore::SetInt("VeskLevelEditorMap", 0);
    // Level 8 puts the browser straight on the page for 7 to 12, where levels 7 to 10 leave two
    // places free and the button can show.
    Platform::PrefsStore::SetInt("VeskLevelEditorLevel_0", 8);
    OpenScene();
    ASSERT_EQ(VeskKnightLocation::GetLastLevelNumber(0), 10);
    ASSERT_EQ(RowNumbers(*Browser()), Range(7, 10));
    auto* button = Browser()->Object().FindChild("NewLevel/View");
    ASSERT_TRUE(button && button->ActiveSelf());
    // The click goes through the button's TouchItem and not to a browser method, so the wiring
    // between them is tested as well.
    button->GetComponent<Platform::TouchItem>()->SimulateClick();
    Engine().AdvanceFrames(1);
    const LevelJson added = ReadLevel(0, 11);
    EXPECT_TRUE(added.waves.empty());
    EXPECT_EQ(added.puzzleName, "");
    EXPECT_EQ(VeskKnightLocation::GetLastLevelNumber(0), 11) << "counted, so the browser and the battle see it";
    // The browser is not paged or reopened here: level 11 has to appear on the page already shown.
    EXPECT_EQ(RowNumbers(*Browser()), Range(7, 11));
}

// Each case starts from the same two waves, makes one edit and compares the stored record, the
// editor's copy and the visible rows. Comparing the three separately tells a failed save from a
// copy or a view that was not refreshed.
TEST_F(WaveEditorTest, EachEditIsWrittenToTheLevelsResourceAndTheViewIsRebuiltFromIt) {
    const Waves start = {{"Bat", "Slime"}, {"Golem"}};
    struct Case {
        const char* what;
        // The lambdas capture nothing and get the fixture when they run, because the scene and its
        // cards do not exist until the loop opens them.
        std::function<void(WaveEditorTest&)> edit;
        Waves want;
    };
    // Waves and cards count from 0. After a wave's enemies come its add card and then its insert
    // card: for {Bat, Slime}, cards 0 and 1 are the enemies, 2 adds to the wave and 3 inserts a
    // wave after it. Wave -1 in AddEnemy stands for a new last wave.
    const Case cases[] = {
        {"add to a wave",
         [](WaveEditorTest& t) { t.Editor()->AddEnemy("Golem", 0); },
         {{"Bat", "Slime", "Golem"}, {"Golem"}}},
        {"add a new last wave",
         [](WaveEditorTest& t) { t.Editor()->AddEnemy("Bat", -1); },
         {{"Bat", "Slime"}, {"Golem"}, {"Bat"}}},
        {"the insert card adds an empty wave after its own",
         [](WaveEditorTest& t) { t.Click(t.Card(0, 3)->addButton); },
         {{"Bat", "Slime"}, {}, {"Golem"}}},
        {"duplicate appends the same enemy to its wave",
         [](WaveEditorTest& t) { t.Click(t.Card(0, 1)->duplicateButton); },
         {{"Bat", "Slime", "Slime"}, {"Golem"}}},
        {"remove one enemy", [](WaveEditorTest& t) { t.Click(t.Card(0, 0)->removeButton); }, {{"Slime"}, {"Golem"}}},
        {"removing a wave's last enemy removes the wave",
         [](WaveEditorTest& t) { t.Click(t.Card(1, 0)->removeButton); },
         {{"Bat", "Slime"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the record back first, because the case before this one has changed the stored
        // level.
        PutLevel(1, 2, MakeLevel(start));
        OpenScene();
        Editor()->ShowEnemyPreview(2);
        Engine().AdvanceFrames(1);
        // The empty last entry is the new-wave row, which belongs to the view and not to the
        // record.
        ASSERT_EQ(Rows(), (Waves{{"Bat", "Slime"}, {"Golem"}, {}}));
        c.edit(*this);
        Engine().AdvanceFrames(1);
        EXPECT_EQ(WavesOf(ReadLevel(1, 2)), c.want) << "the stored record";
        EXPECT_EQ(WavesOf(Editor()->level), c.want) << "the record read back for the view";
        Waves rows = c.want;
        rows.push_back({});
        EXPECT_EQ(Rows(), rows) << "one row per wave and the new-wave row";
        // A save writes the whole record, so the name is checked too: a wave edit that lost or
        // changed it would fail here.
        EXPECT_EQ(ReadLevel(1, 2).puzzleName, "battle-1");
    }
}

// Makes two edits of different fields one after the other. The second save must still hold the
// first edit, so the file has to end up with both the new name and the second Bat.
TEST_F(WaveEditorTest, TheRecordIsWrittenWholeInPlaceOfTheOldAndReadsBackAsTheGameReadsIt) {
    PutLevel(1, 2, MakeLevel({{"Bat"}}));
    OpenScene();
    Editor()->ShowEnemyPreview(2);
    Editor()->SetPuzzleName("battle-3");
    Editor()->AddEnemy("Bat", 0);
    const std::string file = LevelRecordStore::FileOf("NewLevels/map-1/level-2");
    const auto text = Platform::FileSystem::ReadAllText(file);
    ASSERT_TRUE(text);
    const LevelJson want = MakeLevel({{"Bat", "Bat"}}, "battle-3");
    // Compares the full text and not just the parsed fields, so remains of the earlier record or
    // an extra field would show.
    EXPECT_EQ(*text, Platform::ToJsonText(want));
    EXPECT_EQ(WavesOf(ReadLevel(1, 2)), WavesOf(want));
    EXPECT_EQ(ReadLevel(1, 2).puzzleName, "battle-3");
    // Goes through the whole folder of map 1 and not just the file of level 2, since a leftover of
    // the save could have another name.
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        EXPECT_EQ(entry.path().extension(), ".json") << "no temporary file left: " << entry.path();
}

// Level 2 holds JSON that breaks off and level 99 has no file. Both must give a view without rows,
// and the edits made on it must leave the disk as it was.
TEST_F(WaveEditorTest, ALevelThatDoesNotReadIsNeitherWrittenOverNorMade) {
    const std::string damaged = LevelRecordStore::FileOf("NewLevels/map-1/level-2");
    ASSERT_TRUE(Platform::FileSystem::WriteAllText(damaged, "{\"waves\": ["));
    const std::string missing = LevelRecordStore::FileOf("NewLevels/map-1/level-99");
    OpenScene();
    Browser()->Close();
    for (int n : {2, 99}) {
        SCOPED_TRACE(n);
        // Cleared per level, so that the message logged for level 2 cannot satisfy the check for
        // level 99.
        logged.clear();
        Editor()->ShowEnemyPreview(n);
        EXPECT_EQ(Rows(), Waves{}) << "no rows to edit";
        // Tries three ways to a save: a wave edit, a name edit and a direct save. One logged
        // message is enough for the check below; that none of the three wrote is shown by the file
        // checks after the loop.
        Editor()->AddEnemy("Bat", -1);
        Editor()->SetPuzzleName("battle-2");
        Editor()->SaveLevelAndReloadPreview();
        EXPECT_TRUE(Logged("no level to store"));
    }
    // The broken text must be there unchanged: replacing it with an empty level would destroy what
    // could still be repaired by hand.
    EXPECT_EQ(Platform::FileSystem::ReadAllText(damaged), std::optional<std::string>("{\"waves\": ["));
    EXPECT_FALSE(Platform::FileSystem::Exists(missing));
}

TEST_F(WaveEditorTest, TheLevelViewsLabelsAndKeys) {
    // The empty puzzle name makes the label fall back to the default set, marked "(default)".
    PutLevel(1, 2, MakeLevel({{"Bat"}}, ""));
    UseFourteenLevels();
    OpenScene();
    Browser()->Close();
    Editor()->ShowEnemyPreview(2);
    EXPECT_EQ(Editor()->puzzleName->Text(), "set-71 (default)");
    EXPECT_NE(Editor()->enemyPower->Text().find(" (default)"), std::string::npos);
    // Showing a level stores the level view and the level under the keys that the start-up reads,
    // so the next start comes back to this level.
    EXPECT_EQ(Platform::PrefsStore::GetInt("VeskLevelEditorLocation"), 1);
    EXPECT_EQ(Platform::PrefsStore::GetInt("VeskLevelEditorLevel_1"), 2);
    struct Press {
        Platform::KeyCode key;
        int level;
    };
    // Of 14 levels, N goes from 13 to 14, a second N stays on 14 and logs that there are no more,
    // and B goes back to 13.
    Editor()->ShowEnemyPreview(13);
    for (const Press& p :
         {Press{Platform::KeyCode::N, 14}, Press{Platform::KeyCode::N, 14}, Press{Platform::KeyCode::B, 13}}) {
        Key(p.key);
        EXPECT_EQ(Editor()->location->level(), p.level);
    }
    EXPECT_TRUE(Logged("no more levels"));
    // The header's arrows act on the level view while it shows, else on the browser's pages.
    auto* next = Engine().FindObjectOfType<Mirelock::UI::Map::EnemyPreview::NavButtons::NextButtonHandler>();
    ASSERT_NE(next, nullptr);
    Editor()->ShowEnemyPreview(3);
    next->HandleClick();
    EXPECT_EQ(Editor()->location->level(), 4);
    // The arrow moved the level from 3 to 4; the browser's page must not have turned along with
    // it.
    EXPECT_EQ(Browser()->page, 0);
    Editor()->ShowEnemyPreview(1);
    Key(Platform::KeyCode::B);
    EXPECT_EQ(Editor()->location->level(), 1) << "B on level 1 shows level 1 again";
    Key(Platform::KeyCode::Escape);
    EXPECT_TRUE(BrowserShown());
    EXPECT_FALSE(LevelViewShown());
    EXPECT_EQ(SelectedOnMapLevel::Instance()->textMesh->Text(), "");
    EXPECT_EQ(Browser()->page, 0);
    next->HandleClick();
    EXPECT_EQ(Browser()->page, 1);
    // The arrow turned the page this time, and the hidden level view keeps its level.
    EXPECT_EQ(Editor()->location->level(), 1);
}

// Follows the pending wave through its life: an add card sets it, closing the picker keeps it,
// another add card replaces it, and a choice uses it and clears it.
TEST_F(WaveEditorTest, ThePickersChoiceGoesToTheWaveWhoseButtonOpenedItLast) {
    PutLevel(1, 2, MakeLevel({{"Bat"}, {"Golem"}}));
    OpenScene();
    Browser()->Close();
    Editor()->ShowEnemyPreview(2);
    SelectEnemyWizard& picker = *Picker();
    // The add card of wave 1 opens the picker, which is closed without a choice.
    Click(Card(0, 1)->addButton);
    ASSERT_TRUE(picker.Object().ActiveInHierarchy());
    Engine().AdvanceFrames(1);
    auto cards = picker.enemyPreviewItems->Items();
    ASSERT_FALSE(cards.empty());
    EXPECT_FALSE(cards[0]->removeButton) << "the picker's cards have no remove button";
    picker.closeButtonHandler->HandleClick();
    EXPECT_FALSE(picker.Object().ActiveSelf());
    EXPECT_EQ(Editor()->PendingPickWave(), std::optional<int>(0)) << "closing leaves the pick waiting";
    // The new-wave row's add card opens it again; the choice goes there, not to wave 1.
    Click(Card(2, 0)->addButton);
    // These cards were read when the picker first opened, so the test relies on the picker keeping
    // the same card objects through a close and a second opening.
    auto slime = std::find_if(cards.begin(), cards.end(), [](auto* c) { return c->EnemyName() == "Slime"; });
    ASSERT_NE(slime, cards.end());
    Click((*slime)->addButton);
    Engine().AdvanceFrames(1);
    EXPECT_FALSE(picker.Object().ActiveSelf());
    EXPECT_EQ(WavesOf(ReadLevel(1, 2)), (Waves{{"Bat"}, {"Golem"}, {"Slime"}}));
    // Cleared once used, so a later choice cannot land in a wave picked earlier.
    EXPECT_EQ(Editor()->PendingPickWave(), std::nullopt);
    EXPECT_TRUE(Logged("adding enemy: Slime"));
    // Escape with the picker open closes it and also takes the editor back to the browser.
    Click(Card(0, 1)->addButton);
    Key(Platform::KeyCode::Escape);
    EXPECT_FALSE(picker.Object().ActiveSelf());
    EXPECT_TRUE(BrowserShown());
}

// One wave holds four kinds of name: a unit with a footprint, one without, a hero and a name
// without a template. The rest of the test checks what is left of the template in a card, and how
// the row list is scaled.
TEST_F(WaveEditorTest, AnEnemyCardShowsItsTemplateAndAnUnknownNameLeavesItEmpty) {
    PutLevel(1, 2, MakeLevel({{"Golem", "Bat", "Rogue", "Nobody"}}));
    OpenScene();
    Browser()->Close();
    Editor()->ShowEnemyPreview(2);
    struct Case {
        int card;
        std::string name, hp, skills;
    };
    // The template's component kinds without one VeskKnight and one VeskInsect; a hero's template stands in.
    const Case cases[] = {{0, "Golem", "hp:5", "VeskKnightSize2\nAStarPathFinder\n"},
                          {1, "Bat", "hp:1.2", ""},
                          {2, "Rogue", "hp:0", "VeskKnightPlayer\nStats\n"},
                          {3, "", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyPreviewItem* card = Card(0, c.card);
        EXPECT_EQ(card->EnemyName(), c.name);
        EXPECT_EQ(card->SkillsText(), c.skills);
        // The remove button goes with the enemy: the card of the unknown name must not offer one.
        EXPECT_EQ(card->removeButton->Object().ActiveSelf(), !c.name.empty());
        if (!c.name.empty()) EXPECT_EQ(card->hpTextMesh->Text(), c.hp);
    }
    EXPECT_TRUE(Logged("no enemy template: Nobody"));
    const auto golem = Card(0, 0)->addButton->Object().FindChild("Center");
    ASSERT_NE(golem, nullptr);
    ASSERT_EQ(golem->ChildCount(), 1u);
    EXPECT_FLOAT_EQ(golem->Child(0)->Node().LocalPosition().y, -90.0f);
    EXPECT_FLOAT_EQ(golem->Child(0)->Node().LocalScale().x, 0.5f) << "a unit with a footprint at half size";
    // The look is built from the unit's template, which also carries kinds such as
    // AStarPathFinder; any component here that does not draw would be game logic inside a preview.
    for (auto* part : golem->Child(0)->GetComponentsInChildren<Platform::SceneComponent>(true))
        EXPECT_NE(dynamic_cast<Platform::DrawComponent*>(part), nullptr) << "only the look stays: " << part->TypeName();
    // One wave and the new-wave row make two rows. That is under the six the page holds, so the
    // list keeps its full size.
    EXPECT_FLOAT_EQ(Editor()->enemyPreviewItems->Node().LocalScale().x, 1.0f);
    // Eight waves and the new-wave row shrink to the six rows the page holds.
    PutLevel(1, 4, MakeLevel(Waves(8, {"Bat"})));
    Editor()->ShowEnemyPreview(4);
    // Eight waves and the new-wave row make nine rows, so the scale is 6 / 9, about 0.67.
    EXPECT_FLOAT_EQ(Editor()->enemyPreviewItems->Node().LocalScale().x, 6.0f / 9.0f);
    logged.clear();
    Engine().FindObjectOfType<Mirelock::UI::Map::EnemyPreview::EnemiesPreviewPowerButtonHandler>()->HandleClick();
    EXPECT_TRUE(Logged("can't change now"));
}

// Hands each text straight to the window's callback, as if it had been confirmed, and checks the
// level that opens or the logged format error.
TEST_F(WaveEditorTest, ShiftOOpensTheTypedLevelAndNothingForTextThatIsNoInteger) {
    UseFourteenLevels();
    OpenScene();
    struct Case {
        const char* text;
        std::optional<int> opens;
    };
    // The order matters: 5 opens first, so the three bad texts must leave level 5 in place. "3x"
    // checks that the whole text has to be a number; reading just its leading digit would open
    // level 3.
    const Case cases[] = {{"5", 5}, {"abc", {}}, {"", {}}, {"3x", {}}, {"12", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.text + "'");
        // Levels count from 1, so 0 can stand for no level opened yet.
        const int before = Editor()->location ? Editor()->location->level() : 0;
        logged.clear();
        Key(Platform::KeyCode::O, Platform::KeyCode::LeftShift);
        auto* input = Engine().FindObjectOfType<Mirelock::UI::InputWindow>();
        ASSERT_NE(input, nullptr) << "Shift+O opens the input window";
        input->_callback(c.text);
        // The window is removed by hand because the test bypasses its buttons. One left over would
        // be found again in the next round and would break the last check, which expects none.
        Engine().Destroy(&input->Object());
        Engine().AdvanceFrames(1);
        if (c.opens) {
            ASSERT_TRUE(Editor()->location);
            EXPECT_EQ(Editor()->location->level(), *c.opens);
        } else {
            EXPECT_TRUE(Logged("FormatException")) << "a format error in the log";
            EXPECT_EQ(Editor()->location ? Editor()->location->level() : 0, before) << "nothing opens";
        }
        EXPECT_TRUE(BrowserShown()) << "the page roots are not switched";
    }
    Key(Platform::KeyCode::O);
    EXPECT_EQ(Engine().FindObjectOfType<Mirelock::UI::InputWindow>(), nullptr) << "O alone opens nothing";
}

}  // namespace
}  // namespace WavesTest
