// The assignment scenarios in the menu, driven by taps on the holes of their focus steps: the first slot's chest
// started and opened for no gems with the fixed item inside, the item put in its place, and the map page with the
// play button's focus at the end; the save read at each wait. Then the ways in and out: an item already in place,
// no item to assign, a chest already gone or ready, a level already attempted.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MenuScenarioFixture.h"
#include "game/meta/ButtonMarkers.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/shell/CardHandles.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/story/ItemAssignScenarios.h"
#include "game/story/OpenChestScenario.h"
#include "game/story/StorySteps.h"
#include "game/story/WeaponLevelUpScenario.h"
#include "platform/core/Log.h"

namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::UI::Chests::ChestSlotItem;
using Mirelock::UI::Chests::LockedChestWindow;
using Mirelock::UI::Chests::OpenChestView;
using Mirelock::UI::Window::LevelUp::EquipWindow;
using Mirelock::VeskStory::AbstractAssignmentScenario;
using State = ChestSlotItem::ChestSlotState;

class AssignmentScenariosTest : public StoryTest::MenuScenarioTestBase {
protected:
    void TearDown() override {
        Mirelock::UI::BannerTabButtonHandler::activeFilter = Mirelock::UI::InventoryFilter::Items;
        Node().FixedChestByScenario.reset();
        MenuScenarioTestBase::TearDown();
    }
    // The developer save of the map-0 level: one hero, no arrows or spells in place, an unstarted wooden chest
    // in the first slot.
    std::shared_ptr<Mirelock::Json::VeskSaveJson> At(int level) { return UsePreset(0, level); }
    ChestSlotItem* Slot() {
        auto* bar = Engine().FindObjectOfType<Mirelock::UI::Chests::ChestSlotsHandler>();
        return bar && !bar->chestSlotItems.empty() ? bar->chestSlotItems.front().Get() : nullptr;
    }
    AbstractAssignmentScenario* Scenario() { return Engine().FindObjectOfType<AbstractAssignmentScenario>(); }
    static int SkipPrice() { return LockedChestWindow::GetSkipTimePriceForChest(3600).amount; }
    // The chest's opening view, tapped through until it has gone.
    void ClaimTheChest() {
        ASSERT_TRUE(
            Engine().RunUntil([] { return Platform::Engine::Instance().FindObjectOfType<OpenChestView>(); }, 2));
        for (int i = 0; i < 40 && Engine().FindObjectOfType<OpenChestView>(true); ++i) {
            auto* view = Engine().FindObjectOfType<OpenChestView>(true);
            if (view->claimShown && view->button)
                Tap(view->button->Node().Position());
            else
                Tap({0, 300, 0});
            Seconds(0.5f);
        }
        ASSERT_EQ(Engine().FindObjectOfType<OpenChestView>(true), nullptr) << "the opening view never went";
    }
    // The end every assignment reaches: the map page at rest, paging off, the focus on the play button.
    void ExpectThePlayButtonFocus(const std::string& key) {
        ASSERT_TRUE(AwaitFocus(key)) << "now \"" << FocusText() << "\"";
        EXPECT_EQ(area->CurrentPage(), 2);
        EXPECT_FALSE(area->IsSwipeScrollingInProgress());
        EXPECT_TRUE(wizard->Object().ActiveSelf()) << "the menu is shown again";
        auto* play = Engine().FindObjectOfType<Mirelock::VeskStory::PlayButtonStoryMarker>();
        ASSERT_NE(play, nullptr);
        const Platform::Vec3 hole = HoleCentre();
        EXPECT_NEAR(hole.x, play->Object().Node().Position().x, 0.5f);
        EXPECT_NEAR(hole.y, play->Object().Node().Position().y, 0.5f);
        Seconds(0.2f);
        EXPECT_EQ(Scenario()->Object().GetComponent<AbstractAssignmentScenario>(), Scenario());
        EXPECT_NE(CurrentFocus(), nullptr) << "the last focus stays up for the play button's tap";
    }
};

// The arrow and the spell scenarios: the chest's card goes straight into its empty place through the equip window.
TEST_F(AssignmentScenariosTest, TheChestIsOpenedForFreeAndItsCardPutInItsPlace) {
    struct Case {
        const char* kind;     // the "Story" keys' part: you_got_new_<kind>, select_<kind>_slot, ...
        int level;            // the shipped row
        const char* records;  // the save's list the card goes to
        const char* card;     // the fixed content
        const char* place;    // the equipment map and its key
        const char* placeKey;
    };
    const std::vector<Case> cases{{"arrow", 4, "arrows", "Arrow_00", "arrowsMap", "0"},
                                  {"spell", 6, "trinkets", "BombMatch4Health", "trinketMap", "square"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string kind = c.kind;
        auto save = At(c.level);
        ASSERT_NE(save->chests[0], nullptr);
        save->resources.insert_or_assign("CrystalShards", 0);
        Persistence::Commit();
        OpenMenu();
        ASSERT_NE(Scenario(), nullptr) << "the shipped row of map 0 level " << c.level;
        ASSERT_NE(Slot(), nullptr);
        EXPECT_EQ(Slot()->State(), State::FullNotStarted);

        // The locked chest: its window, then the start button.
        ASSERT_TRUE(AwaitFocus("chest_is_locked"));
        EXPECT_TRUE(HoleOnTarget()) << "the hole on the first chest slot";
        Seconds(0.5f);
        Picture("story-chest-slot-" + kind);
        Follow("chest_is_locked");
        EXPECT_EQ(SkipPrice(), 14) << "no fixed chest yet";
        ASSERT_TRUE(AwaitFocus("start_open"));
        EXPECT_TRUE(HoleOnTarget()) << "the hole on the chest window's start button";
        Seconds(0.5f);
        Picture("story-chest-start-" + kind);
        Follow("start_open");
        ASSERT_TRUE(Engine().RunUntil([this] { return Slot()->State() == State::Full; }, 1));
        EXPECT_TRUE(Written()["chests"][0]["timerId"].is_string()) << "the start is written";

        // The running chest: free to open now, and it holds the scenario's card.
        Follow("some_time");
        ASSERT_TRUE(Node().FixedChestByScenario.has_value());
        EXPECT_EQ(SkipPrice(), 0);
        ASSERT_TRUE(AwaitFocus("open_chest"));
        EXPECT_TRUE(HoleOnTarget()) << "the hole on the chest window's gems button";
        Follow("open_chest");
        ASSERT_TRUE(Engine().RunUntil([this] { return Slot()->State() == State::Empty; }, 1));
        EXPECT_FALSE(Node().FixedChestByScenario.has_value()) << "the roll took it";
        EXPECT_EQ(SkipPrice(), 14);
        EXPECT_TRUE(Written()["chests"][0].is_null());
        ASSERT_EQ(Written()[c.records].size(), 1u);
        EXPECT_EQ(Written()[c.records][0]["name"], c.card);
        EXPECT_EQ(Written()["resources"].value("CrystalShards", 0), 0) << "nothing paid";
        ClaimTheChest();

        // The card into its place through the collection and the equip window.
        Follow("you_got_new_" + kind);
        ASSERT_TRUE(Engine().RunUntil([this] { return area->CurrentPage() == 1; }, 2));
        Follow("select_" + kind + "_slot");
        ASSERT_TRUE(Engine().RunUntil([] { return Platform::Engine::Instance().FindObjectOfType<EquipWindow>(); }, 1));
        Follow("select_" + kind);
        Follow("equip_" + kind);
        ASSERT_TRUE(Engine().RunUntil([&c] { return Written()[c.place][c.placeKey].is_string(); }, 2));
        EXPECT_EQ(Written()[c.place][c.placeKey], Written()[c.records][0]["id"]);

        ExpectThePlayButtonFocus("lets_" + kind);
    }
}

}  // namespace

namespace {

using SaveSetup = std::function<void(Mirelock::Json::VeskSaveJson&)>;

TEST_F(AssignmentScenariosTest, TheWeaponScenarioHandsTheChestsSpearToTheRogueThroughTheChangeButton) {
    auto save = At(8);
    ASSERT_NE(save->chests[0], nullptr);
    const std::string before = save->GetKnightJson("Rogue")->weaponId;
    OpenMenu();
    ASSERT_NE(dynamic_cast<Mirelock::VeskStory::WeaponAssignScenario*>(Scenario()), nullptr);

    Follow("chest_is_locked");
    Follow("start_open");
    Follow("some_time");
    Follow("open_chest");
    ASSERT_TRUE(Engine().RunUntil([this] { return Slot()->State() == State::Empty; }, 1));
    ASSERT_NE(Save()->GetVeskJson(Written()["weapons"].back()["id"].get<std::string>()), nullptr);
    EXPECT_EQ(Written()["weapons"].back()["name"], "Spear_16") << "the fixed content";
    ClaimTheChest();

    Follow("you_got_new_weapon");
    ASSERT_TRUE(Engine().RunUntil([this] { return area->CurrentPage() == 1; }, 2));
    Follow("select_weapon_slot");
    ASSERT_TRUE(AwaitFocus("tap_change")) << "after the details view has opened";
    EXPECT_TRUE(HoleOnTarget()) << "the hole on the change button";
    Follow("tap_change");
    ASSERT_TRUE(Engine().RunUntil([] { return Platform::Engine::Instance().FindObjectOfType<EquipWindow>(); }, 1));
    // The hole marks the first candidate; this save has a spare dagger too, so the player picks the spear.
    ASSERT_TRUE(AwaitFocus("select_weapon"));
    auto* equip = Engine().FindObjectOfType<EquipWindow>();
    Platform::SceneObject* spear = nullptr;
    for (auto* holder :
         equip->inventoryWizard->Object().GetComponentsInChildren<Mirelock::UI::CardUI::CardUITemplateHolder>())
        if (holder->weaponJson && holder->weaponJson->name == "Spear_16") spear = &holder->Object();
    ASSERT_NE(spear, nullptr);
    Tap(spear->Node().Position());
    ASSERT_TRUE(AwaitFocus("equip_weapon")) << "the spear picked";
    EXPECT_TRUE(HoleOnTarget()) << "the hole on the equip button";
    Follow("equip_weapon");
    ASSERT_TRUE(Engine().RunUntil(
        [] {
            return Persistence::Save()->GetVeskJson(Persistence::Save()->GetKnightJson("Rogue")->weaponId)->name ==
                   "Spear_16";
        },
        2));
    const std::string rogue = Save()->GetKnightJson("Rogue")->weaponId;
    EXPECT_NE(rogue, before);
    const auto written = Written();
    for (const auto& knight : written["knights"])
        if (knight["id"] == written["knightsMap"]["Rogue"]) EXPECT_EQ(knight["weaponId"], rogue) << "written";

    ExpectThePlayButtonFocus("lets_weapon");
}

// The arrow scenario's ways in: what the first focus is (none: it ends without guidance) and what it logs.
TEST_F(AssignmentScenariosTest, TheArrowScenarioStartsWhereTheSlotAndTheSaveLeaveIt) {
    struct Case {
        const char* name;
        SaveSetup setup;
        const char* firstFocus;  // a "Story" key, or none
        const char* logged;      // a log fragment, or none
    };
    const auto empty = [](Mirelock::Json::VeskSaveJson& s) { s.ClearChest(0); };
    const std::vector<Case> cases{
        {"an unstarted chest", [](Mirelock::Json::VeskSaveJson&) {}, "chest_is_locked", nullptr},
        {"a running chest",
         [](Mirelock::Json::VeskSaveJson& s) {
             s.chests[0]->InitTimer(Mirelock::Json::TimerJson::NotificationType::LockedChest);
         },
         "some_time", nullptr},
        {"an empty slot and an arrow owned",
         [empty](Mirelock::Json::VeskSaveJson& s) {
             empty(s);
             s.AddArrow("VeskArrow");
         },
         "you_got_new_arrow", nullptr},
        {"an empty slot and no arrow", empty, nullptr, AbstractAssignmentScenario::kNothingToAssign},
        {"a chest ready to open",
         [](Mirelock::Json::VeskSaveJson& s) {
             s.ClearChest(0);
             s.AddChest("WoodenChest", 1);
         },
         nullptr, nullptr},
        {"the level attempted once",
         [](Mirelock::Json::VeskSaveJson& s) {
             s.analytics.attempts.insert_or_assign(
                 Mirelock::App::Json::VeskKnightLocation::FromLevelNumber(4, 0).ToEventLabel(), 1);
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = At(4);
        c.setup(*save);
        _clock.Advance(Platform::Duration::FromSeconds(5));  // a one-second chest is ready by now
        Platform::LogCapture capture;
        OpenMenu();
        ASSERT_NE(Scenario(), nullptr);
        if (c.firstFocus) {
            EXPECT_TRUE(AwaitFocus(c.firstFocus, 1)) << "now \"" << FocusText() << "\"";
        } else {
            Seconds(1);
            EXPECT_EQ(CurrentFocus(), nullptr) << "no guidance, now \"" << FocusText() << "\"";
            EXPECT_FALSE(Node().FixedChestByScenario.has_value());
        }
        if (c.logged) EXPECT_TRUE(capture.Contains(c.logged));
        Node().FixedChestByScenario.reset();
    }
}

TEST_F(AssignmentScenariosTest, AWeaponAlreadyInTheRoguesHandsGoesStraightToThePlayButton) {
    auto save = At(8);
    save->ClearChest(0);
    auto spear = save->AddWeapon("Spear_16");
    save->GetKnightJson("Rogue")->weaponId = spear->id;
    OpenMenu();
    auto* scenario = dynamic_cast<Mirelock::VeskStory::WeaponAssignScenario*>(Scenario());
    ASSERT_NE(scenario, nullptr) << "the shipped row of level 8";
    EXPECT_EQ(scenario->weaponName, "Spear_16");
    area->SetPage(1);
    Settle();
    ExpectThePlayButtonFocus("lets_weapon");
    EXPECT_FALSE(helper->Enabled()) << "paging off under the last focus";
}

TEST_F(AssignmentScenariosTest, TheBoosterScenarioEndsItsAssignmentOnceSlotZeroHoldsAnOwnedBooster) {
    auto save = At(7);
    save->ClearChest(0);
    save->resources.insert_or_assign("HealPotionBooster", 1);
    save->boosterMap.insert_or_assign("0", std::nullopt);
    OpenMenu();
    auto* scenario = dynamic_cast<Mirelock::VeskStory::BoosterAssignScenario*>(Scenario());
    ASSERT_NE(scenario, nullptr) << "the shipped row of level 7";
    // Slot 0 counts only with a booster the save holds.
    struct Slot0 {
        std::optional<std::string> booster;
        int owned;
        bool toAssign;
    };
    for (const Slot0& c : std::vector<Slot0>{{std::nullopt, 1, true},
                                             {std::string(), 1, true},
                                             {"DamageBooster", 0, true},
                                             {"HealPotionBooster", 1, false}}) {
        save->boosterMap.insert_or_assign("0", c.booster);
        save->resources.insert_or_assign(c.booster && !c.booster->empty() ? *c.booster : "HealPotionBooster", c.owned);
        EXPECT_EQ(scenario->assignCondition(), c.toAssign) << c.booster.value_or("null") << " x" << c.owned;
    }
    save->boosterMap.insert_or_assign("0", std::nullopt);
    save->resources.insert_or_assign("HealPotionBooster", 1);

    Follow("you_got_new_booster");
    ASSERT_TRUE(Engine().RunUntil([this] { return area->CurrentPage() == 1; }, 2));
    Follow("select_slot");
    ASSERT_TRUE(AwaitFocus("tap_equip"));
    // The booster goes in from its details view, and the assignment is over at once.
    Follow("tap_equip");
    ASSERT_TRUE(Engine().RunUntil([] { return Persistence::Save()->boosterMap.at("0") == "HealPotionBooster"; }, 1))
        << "slot 0: " << Save()->boosterMap.at("0").value_or("none");
    ExpectThePlayButtonFocus("lets_booster");
    EXPECT_EQ(Engine().FindObjectOfType<EquipWindow>(true), nullptr) << "never the equip window";
}

}  // namespace

namespace {

// Outside the menu every first step finds no target: each scenario ends with its log line, fixes no chest and
// leaves no overlay.
TEST_F(AssignmentScenariosTest, AScenarioWithoutItsMenuEndsWithALogLine) {
    struct Case {
        const char* name;
        std::function<void(Platform::SceneObject&)> add;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"weapon level-up",
         [](Platform::SceneObject& o) { o.AddComponent<Mirelock::VeskStory::WeaponLevelUpScenario>(); },
         "story: WeaponLevelUpScenario skipped: no collection button"},
        {"arrow", [](Platform::SceneObject& o) { o.AddComponent<Mirelock::VeskStory::ArrowAssignScenario>(); },
         "story: ArrowAssignScenario skipped: no chest slot"},
        {"chest part",
         [](Platform::SceneObject& o) {
             auto* chest = o.AddComponent<Mirelock::VeskStory::OpenChestScenario>();
             o.AddComponent<StoryTest::RoutineHost>()->StartRoutine(chest->OpenWithGems());
         },
         "story: OpenChestScenario skipped: no chest slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = At(9);  // three weapons, no mark
        Platform::LogCapture capture;
        c.add(*Engine().CreateObject("Scenario"));
        Seconds(0.5f);
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_FALSE(Node().FixedChestByScenario.has_value());
        EXPECT_EQ(CurrentFocus(), nullptr);
    }
}

}  // namespace
