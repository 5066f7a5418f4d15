// The developer entries that change the save, each checked on the file the game wrote: backups, energy, level,
// maps, chests, timers, the Rogue's weapon and the supplies; and typed text that is no integer, which changes
// nothing.
#include <gtest/gtest.h>

#include "DevMenuFixture.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "tools/devmenu/DevActions.h"
#include "tools/devmenu/DevUIView.h"

namespace {

using DevMenuTest::AbstractDevView;
using DevMenuTest::DevMenuTestBase;
using DevMenuTest::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::DevUI::DevActions;

// Taps developer entries on a preset save and compares the file on disk with the save in memory.
// MenuWith commits the preset, loads the menu and opens a window; Reopen does the last part alone,
// keeping the current save, and serves where titles must be read again or the former window is
// used up. Saved() parses the file afresh, so a change made through Persistence::Save() shows
// there only after a commit. Reloads are detected by a marker object, which has to be created
// before the tap that may reload the scene. Number parsing has a table of its own that needs no
// scene.
class DevMenusSaveTest : public DevMenuTestBase {
protected:
    // The menu on a map-0 save at the level, and a developer window with the sub-menu open (none: the main list).
    AbstractDevView* MenuWith(const std::string& subMenu, int level = 2) {
        // Committing a preset on each call gives loops the same starting state per case, whatever
        // the case before it wrote.
        CommitPreset(0, level);
        Load("VeskUI");
        return Reopen(subMenu);
    }
    AbstractDevView* Reopen(const std::string& subMenu) {
        auto* view = OpenWindow();
        // The sub-menu replaces the list inside this same view, so the pointer returned afterwards
        // is still the right one to tap.
        if (!subMenu.empty()) Tap(*view, subMenu);
        return view;
    }
    int Energy(VeskSaveJson& save) { return save.ValueOf(Supplies::VeskEnergy); }
    // A scene reload replaces every object of the scene, the marker too.
    void MarkScene() { Engine().CreateObject("DevMenuTestMarker"); }
    // Call MarkScene in the current scene first: without a marker this reports a reload that did
    // not happen.
    bool SceneReloaded() { return Engine().Find("DevMenuTestMarker") == nullptr; }
};

TEST(DevActionsTest, OnlyADecimalIntegerIsRead) {
    // Blanks around the number are dropped but not those inside it, and a single sign is allowed.
    // The largest int, 2147483647, is read, while one more is refused rather than wrapped to a
    // negative number.
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"12", 12},
        {" 7 ", 7},
        {"-2", -2},
        {"+3", 3},
        {"0", 0},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"+-3", std::nullopt},
        {"-", std::nullopt},
        {"2147483648", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        Platform::LogCapture log;
        EXPECT_EQ(DevActions::ParseDecimal(text), value) << "'" << text << "'";
        // A refusal logs exactly one error and an accepted number none. The capture lives for one
        // case, so counts do not add up over the table.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), value ? 0 : 1) << "a format error for '" << text << "'";
    }
}

TEST_F(DevMenusSaveTest, ABackupRoundTripsAndAMissingOneChangesNothing) {
    auto* saves = MenuWith("Saves");
    Tap(*saves, "Create Backup1");
    EXPECT_EQ(ShellTest::ToastTexts(), std::vector<std::string>{"Backup created"});
    const auto backup = Mirelock::App::Utils::FileUtils::ReadPersistent("backup-save1.json");
    ASSERT_TRUE(backup.has_value());
    // Compared as text, so a backup that dropped or reordered a field would fail even if it still
    // loaded.
    EXPECT_EQ(*backup, SavedText()) << "a whole save, in the form of save.json";

    // Elsewhere on the map: the labels are read when the menu opens.
    Persistence::Save()->location->SetLevel(12);
    // The current save now differs from the backup in level and in opened maps. The label checked
    // below can therefore come only from the backup file, and the later restore has something to
    // undo.
    Persistence::Save()->OpenMap(1);
    Persistence::Commit();
    saves = Reopen("Saves");
    // The digits come from the backup's map and level: map 0 and level 2 give "0002" here, and map
    // 1 with level 12 gives "1012" at the end of the test.
    EXPECT_NE(Button(*saves, "Load Backup1_0002"), nullptr);
    EXPECT_NE(Button(*saves, "Load Backup2_null"), nullptr);

    // The missing backup: the current save is neither replaced nor written, and the scene stays.
    const std::string before = SavedText();
    MarkScene();
    Platform::LogCapture log;
    Tap(*saves, "Load Backup2_null");
    // One more frame, so that a reload put off to the next frame would still be noticed by the
    // marker check.
    Engine().AdvanceFrames(1);
    EXPECT_EQ(SavedText(), before);
    EXPECT_FALSE(SceneReloaded());
    EXPECT_EQ(Persistence::Save()->location->level(), 12);
    EXPECT_TRUE(log.Contains("backup-save2.json"));

    saves = Reopen("Saves");
    Tap(*saves, "Load Backup1_0002");
    EXPECT_EQ(Saved()->location->level(), 2);
    // Loading a backup writes it to save.json at once, with the same bytes, rather than just
    // replacing the save in memory.
    EXPECT_EQ(SavedText(), *backup);

    // A backup taken on map 1 level 12 reads without its zero runs.
    Persistence::Save()->location->mapIndex = 1;
    Persistence::Save()->location->SetLevel(12);
    Load("VeskUI");
    saves = Reopen("Saves");
    Tap(*saves, "Create Backup2");
    saves = Reopen("Saves");
    EXPECT_NE(Button(*saves, "Load Backup2_1012"), nullptr);
}

TEST_F(DevMenusSaveTest, ThePresetEntriesWriteTheirSaveAndReloadTheMenu) {
    struct Case {
        const char* entry;
        int map, level;
    };
    for (const Case& c : {Case{"Level3UISave", 0, 3}, Case{"Level7UISave", 0, 7}, Case{"MidGameSave", 1, 1},
                          Case{"IntroSave", 0, 1}, Case{"IntroBossSave", -1, 1}}) {
        SCOPED_TRACE(c.entry);
        // The starting point is map 0, level 2, which no row expects, so an entry that did nothing
        // would fail in each case.
        auto* saves = MenuWith("Saves");
        MarkScene();
        // Cleared after the menu is up, so that events sent while the case was being set up are
        // not blamed on the preset entry.
        Platform::AnalyticsService::ClearRecord();
        Tap(*saves, c.entry);
        auto saved = Saved();
        EXPECT_EQ(saved->location->mapIndex, c.map);
        EXPECT_EQ(saved->location->level(), c.level);
        // The disk was checked above; this is the copy in memory. If it kept the old player, the
        // next commit would overwrite the preset.
        EXPECT_EQ(Persistence::Save()->location->mapIndex, c.map) << "the preset is the current save";
        EXPECT_TRUE(SceneReloaded());
        for (const std::string& event : ShellTest::SentEvents()) EXPECT_NE(event, "first_open") << "no new player";
    }
}

TEST_F(DevMenusSaveTest, ResetEnergySpendsItUnitByUnitWithoutACommit) {
    for (const int start : {10, 0}) {
        SCOPED_TRACE(start);
        auto* main = MenuWith("");
        auto save = Persistence::Save();
        // Put straight into the resource map, and before the subscription below, so that the list
        // of heard events holds the reset's steps alone.
        save->resources.insert_or_assign("VeskEnergy", start);
        std::vector<int> heard;
        Platform::ScopedSubscription<Supplies, int> sub(VeskSaveJson::SuppliesAmountChanged,
                                                        [&heard](Supplies kind, int n) {
                                                            // The event is shared by the supplies, hence the
                                                            // filter on the kind.
                                                            if (kind == Supplies::VeskEnergy) heard.push_back(n);
                                                        });
        Tap(*main, "Reset Energy");
        EXPECT_EQ(Energy(*save), 0);
        std::vector<int> expected;
        // Starting from 10, the amounts heard are 9, 8 and so on down to 0, ten events in all.
        // Starting from 0 the loop adds nothing, so an event that merely repeats the zero would
        // fail.
        for (int n = start - 1; n >= 0; --n) expected.push_back(n);
        EXPECT_EQ(heard, expected) << "one event per unit, none without energy";
    }
    // The entry itself writes nothing (in the menu the energy refill timer, which it starts, commits by itself).
    Platform::SceneManager::Register("DevMenuTestBlank", [](Platform::Scene&) {});
    // The blank scene has no menu objects whose timers could commit, so a change in the file would
    // have to come from ResetEnergy itself.
    Load("DevMenuTestBlank");
    Persistence::Save()->resources.insert_or_assign("VeskEnergy", 4);
    Persistence::Commit();
    const std::string written = SavedText();
    // Called directly, as the blank scene has no developer button to open a window with.
    Mirelock::UI::DevUI::DevUIView::ResetEnergy();
    EXPECT_EQ(Energy(*Persistence::Save()), 0);
    // The file still holds 4 units while memory holds 0: the caller of ResetEnergy has to commit
    // if the change is to last.
    EXPECT_EQ(SavedText(), written);
}

TEST_F(DevMenusSaveTest, SetLevelAndOpenMapStoreTheTypedNumberAndReload) {
    auto* main = MenuWith("");
    Tap(*main, "Set Level");
    Type("12");
    EXPECT_EQ(Saved()->location->level(), 12);
    Engine().AdvanceFrames(1);
    EXPECT_EQ(ActiveScene(), "VeskUI");

    // No range check: 0 is stored as typed.
    main = Reopen("");
    Tap(*main, "Set Level");
    Type("0");
    EXPECT_EQ(Saved()->location->GetLevelOnMap(0), 0);

    Load("VeskUI");
    main = Reopen("");
    Tap(*main, "OpenMap");
    Type("2");
    // The typed map is added alone: 2 joins 0, and map 1 is not filled in between.
    EXPECT_EQ(Saved()->location->openedMaps, (std::vector<int>{0, 2}));
}

TEST_F(DevMenusSaveTest, TypedTextThatIsNoIntegerChangesNothing) {
    for (const char* entry : {"Set Level", "OpenMap"}) {
        SCOPED_TRACE(entry);
        auto* main = MenuWith("");
        const std::string before = SavedText();
        // The location is kept as text too, because a comparison of files would miss a level or
        // map that was changed in memory without a commit.
        const auto location = Mirelock::App::Utils::FileUtils::Serialize(*Persistence::Save()->location);
        Tap(*main, entry);
        // The marker is set after the entry has opened its input window and before the text is
        // confirmed, which is the step that would reload.
        MarkScene();
        Platform::LogCapture log;
        Type("twelve");
        Engine().AdvanceFrames(2);
        EXPECT_TRUE(log.Contains("FormatException"));
        EXPECT_EQ(SavedText(), before);
        EXPECT_EQ(Mirelock::App::Utils::FileUtils::Serialize(*Persistence::Save()->location), location);
        EXPECT_FALSE(SceneReloaded());
    }
    // The supply entries take typed text as well; this one runs on the save that the last loop
    // pass left behind.
    auto* resources = Reopen("Resources");
    const std::string before = SavedText();
    Tap(*resources, "Souls");
    Type("lots");
    EXPECT_EQ(SavedText(), before);
}

TEST_F(DevMenusSaveTest, FillAllReadyFillsTheFreeSlotsWithChestsThatAreReadyASecondLater) {
    auto* chests = MenuWith("Chests");  // the level-2 save holds one unstarted wooden chest
    auto save = Persistence::Save();
    // This chest takes slot 1, after the preset's wooden one in slot 0. The window was opened
    // earlier, so the entry has to look at the slots when it is tapped, not when its list was
    // built.
    ASSERT_TRUE(save->AddChest("GoldenChest", -1));
    Persistence::Commit();
    Tap(*chests, "Fill All Ready");
    auto saved = Saved();
    ASSERT_EQ(saved->chests.size(), 4u);
    EXPECT_EQ(saved->chests[0]->lotId, "WoodenChest");
    // The chest in slot 0 is of the same kind as the added ones, so the missing timer is what
    // shows that it was not replaced or started.
    EXPECT_FALSE(saved->chests[0]->timerId.has_value()) << "the chests already there are left alone";
    EXPECT_EQ(saved->chests[1]->lotId, "GoldenChest");
    for (int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        ASSERT_NE(saved->chests[slot], nullptr);
        EXPECT_EQ(saved->chests[slot]->lotId, "WoodenChest");
        ASSERT_TRUE(saved->chests[slot]->timerId.has_value()) << "started at once";
        // A chest stores just the id of its timer; the timer's record lives in the save's own
        // table. An interval of one second is what makes the chest ready a second later.
        EXPECT_EQ(saved->timers.find(*saved->chests[slot]->timerId)->second->interval,
                  Platform::Duration::FromSeconds(1));
    }

    // Full slots: nothing is added, and the save is still committed.
    chests = Reopen("Chests");
    Tap(*chests, "Add Chest 6h");
    // "Add Chest 6h" brings a "PurpleChest", so a wooden chest in the last slot proves that
    // nothing was overwritten.
    EXPECT_EQ(Saved()->chests[3]->lotId, "WoodenChest");
}

TEST_F(DevMenusSaveTest, TheChestEntriesPutTheirKindIntoTheFirstFreeSlot) {
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"Add Chest 1h", "WoodenChest", false},
        {"Add Chest 3h", "GoldenChest", false},
        {"Add Chest 6h", "PurpleChest", false},
        {"Add 15s", "WoodenChest", true},
    };
    for (const auto& [entry, lot, started] : cases) {
        SCOPED_TRACE(entry);
        auto* chests = MenuWith("Chests");
        // The preset's own chest must go: it would push the new one to slot 1, and being wooden it
        // would satisfy the "WoodenChest" rows by itself. No commit is needed, as the entry works
        // on the save in memory and writes it.
        Persistence::Save()->chests = {nullptr, nullptr, nullptr, nullptr};
        Tap(*chests, entry);
        auto first = Saved()->chests[0];
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->lotId, lot);
        EXPECT_EQ(first->timerId.has_value(), started);
    }
}

TEST_F(DevMenusSaveTest, TheTimerEntriesMoveStartsADayBackOrEndThePass) {
    auto* timers = MenuWith("Timers");
    auto save = Persistence::Save();
    // The preset lacks these three timers, so they are created here; "DailyChest" is looked up
    // below without a check and must come with the preset.
    for (const char* id : {"VeskPass", "VeskPassGems", "VeskPassChest"})
        Mirelock::Json::TimerJson::CreateOrGet(id, Platform::Duration::FromDays(1));
    Persistence::Commit();
    // Copied as a value, so the taps that move the timer do not move this baseline.
    const Platform::DateTime daily = save->timers.find("DailyChest")->second->startDate;
    Tap(*timers, "Reset DailyChest");
    Engine().AdvanceFrames(1);
    timers = Reopen("Timers");
    Tap(*timers, "Reset DailyChest");
    // Each tap moves the start from where it now stands, so two taps add up to two days; an entry
    // that set "yesterday" outright would fail here.
    EXPECT_EQ(Saved()->timers.find("DailyChest")->second->startDate, daily - Platform::Duration::FromDays(2));

    Engine().AdvanceFrames(1);
    timers = Reopen("Timers");
    const Platform::DateTime gems = Saved()->timers.find("VeskPassGems")->second->startDate;
    Tap(*timers, "Reset VeskPassGems");
    EXPECT_EQ(Saved()->timers.find("VeskPassGems")->second->startDate, gems - Platform::Duration::FromDays(1));

    Engine().AdvanceFrames(1);
    timers = Reopen("Timers");
    Tap(*timers, "Reset VeskPass");
    auto saved = Saved();
    // "Reset VeskPass" differs from its neighbours: it removes the timer, which ends the pass,
    // instead of moving its start.
    EXPECT_FALSE(saved->timers.contains("VeskPass"));
    EXPECT_FALSE(saved->IsVeskPassActive());

    // Gone already: an error, and nothing is committed.
    Engine().AdvanceFrames(1);
    const std::string before = SavedText();
    timers = Reopen("Timers");
    Platform::LogCapture log;
    Tap(*timers, "Reset VeskPass");
    // At least one error is asked for, not an exact number, so further log lines do not break the
    // test.
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(SavedText(), before);
}

TEST_F(DevMenusSaveTest, TheRoguesWeaponGoesToTheHighestLevelOfItsTempering) {
    auto* levelUp = MenuWith("LevelUp");
    auto save = Persistence::Save();
    auto weapon = save->GetWeaponJsonById(save->GetKnightJson("Rogue")->weaponId);
    ASSERT_NE(weapon, nullptr);
    // Level 1 is the baseline for the comparison below; a preset with a stronger weapon would make
    // that check meaningless.
    ASSERT_EQ(weapon->level, 1);
    std::vector<std::string> heard;
    Platform::ScopedSubscription<const std::string&, const std::shared_ptr<Mirelock::App::Json::VeskWeaponJson>&> sub(
        VeskSaveJson::WeaponLevelUpEvent, [&heard](const std::string& id, const auto&) { heard.push_back(id); });
    MarkScene();
    Tap(*levelUp, "RogueWeapon to MaxLvl");
    auto saved = Saved()->GetWeaponJsonById(weapon->id);
    EXPECT_GT(saved->level, 1);
    // The entry raises the level up to the cap and leaves the cap's source, the tempering, as it
    // was.
    EXPECT_EQ(saved->tempering, weapon->tempering);
    // One event is heard for the whole jump, not one for each level gained.
    EXPECT_EQ(heard, std::vector<std::string>{weapon->id});
    Engine().AdvanceFrames(1);
    EXPECT_FALSE(SceneReloaded()) << "the scene is not reloaded";

    // One more tempering raises the cap.
    weapon->tempering += 1;
    // Taken from the copy parsed off the disk, which later taps do not touch, so it keeps the
    // former cap.
    const int cap = saved->level;
    levelUp = Reopen("LevelUp");
    Tap(*levelUp, "RogueWeapon to MaxLvl");
    EXPECT_GT(Saved()->GetWeaponJsonById(weapon->id)->level, cap);
}

TEST_F(DevMenusSaveTest, TheSupplyEntriesSetTheirAmountAndTheCardEntriesAddRecords) {
    struct Case {
        const char* entry;
        const char* key;
    };
    for (const Case& c : {Case{"Souls", "Souls"}, Case{"CrystalShards", "CrystalShards"}, Case{"Meat", "Meat"},
                          Case{"VeskOreShards", "VeskOreShards"}, Case{"HealPotionBooster", "HealPotionBooster"}}) {
        SCOPED_TRACE(c.entry);
        auto* resources = MenuWith("Resources");
        int heard = 0;
        Platform::ScopedSubscription<Supplies, int> sub(VeskSaveJson::SuppliesAmountChanged,
                                                        [&heard](Supplies, int) { ++heard; });
        Tap(*resources, c.entry);
        Type("250");
        EXPECT_EQ(Saved()->ValueOf(std::string_view(c.key)), 250);
        // The contrast is "Reset Energy", which spends through events. Whoever listens to the
        // supply event learns nothing of a change made by these entries.
        EXPECT_EQ(heard, 0) << "set directly, with no supply event";
    }
    // The last two rows cover amounts that add nothing: 0, and -1, which must neither remove
    // records nor fail.
    const std::vector<std::tuple<const char*, const char*, int>> cards = {{"Daggers", "Dagger_17", 3},
                                                                          {"Arrows", "VeskArrow", 2},
                                                                          {"Daggers", "Dagger_17", 0},
                                                                          {"Arrows", "VeskArrow", -1}};
    for (const auto& [entry, name, n] : cards) {
        SCOPED_TRACE(std::string(entry) + " " + std::to_string(n));
        auto* resources = MenuWith("Resources");
        const std::string card = name;
        // Both lists are searched so that one counter serves daggers and arrows; the name decides
        // which records count.
        const auto count = [card](const VeskSaveJson& save) {
            int found = 0;
            for (const auto* list : {&save.weapons, &save.arrows})
                for (const auto& record : *list) found += record->name == card;
            return found;
        };
        const int before = count(*Saved());
        Tap(*resources, entry);
        Type(std::to_string(n));
        // Growth is compared, not a total, since the preset may already hold such cards. Typing 3
        // gives before + 3, and -1 gives before + max(-1, 0), the same number as before.
        EXPECT_EQ(count(*Saved()), before + std::max(n, 0));
        Engine().AdvanceFrames(1);
        EXPECT_EQ(ActiveScene(), "VeskUI");
    }
}

}  // namespace
