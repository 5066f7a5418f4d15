// The assignment scenarios in the menu, driven by taps on the holes of their focus steps: the first slot's chest
// started and opened for no gems with the fixed item inside, the item put in its place, and the map page with the
// play button's focus at the end; the save read at each wait. Then the ways in and out: an item already in place,
// no item to assign, a chest already gone or ready, a level already attempted.
#include <gtest/gtest.h>

#include <string>

#include "MenuScenarioFixture.h"
#include "game/meta/ButtonMarkers.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/story/ItemAssignScenarios.h"
#include "game/story/OpenChestScenario.h"
#include "game/story/StorySteps.h"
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

TEST_F(AssignmentScenariosTest, TheArrowScenarioOpensTheChestForFreeAndPutsTheArrowInItsPlace) {
    auto save = At(4);
    ASSERT_NE(save->chests[0], nullptr);
    save->resources.insert_or_assign("CrystalShards", 0);
    Persistence::Commit();
    OpenMenu();
    ASSERT_NE(Scenario(), nullptr) << "the shipped row of map 0 level 4";
    ASSERT_NE(Slot(), nullptr);
    EXPECT_EQ(Slot()->State(), State::FullNotStarted);

    // The locked chest: its window, then the start button.
    Follow("chest_is_locked");
    EXPECT_EQ(SkipPrice(), 14) << "no fixed chest yet";
    Follow("start_open");
    ASSERT_TRUE(Engine().RunUntil([this] { return Slot()->State() == State::Full; }, 1));
    EXPECT_TRUE(Written()["chests"][0]["timerId"].is_string()) << "the start is written";

    // The running chest: free to open now, and it holds the scenario's arrow.
    Follow("some_time");
    ASSERT_TRUE(Node().FixedChestByScenario.has_value());
    EXPECT_EQ(SkipPrice(), 0);
    Follow("open_chest");
    ASSERT_TRUE(Engine().RunUntil([this] { return Slot()->State() == State::Empty; }, 1));
    EXPECT_FALSE(Node().FixedChestByScenario.has_value()) << "the roll took it";
    EXPECT_EQ(SkipPrice(), 14);
    EXPECT_TRUE(Written()["chests"][0].is_null());
    ASSERT_EQ(Written()["arrows"].size(), 1u);
    EXPECT_EQ(Written()["arrows"][0]["name"], "Arrow_00");
    EXPECT_EQ(Written()["resources"].value("CrystalShards", 0), 0) << "nothing paid";
    ClaimTheChest();

    // The arrow into slot 0 through the collection and the equip window.
    Follow("you_got_new_arrow");
    ASSERT_TRUE(Engine().RunUntil([this] { return area->CurrentPage() == 1; }, 2));
    Follow("select_arrow_slot");
    ASSERT_TRUE(Engine().RunUntil([] { return Platform::Engine::Instance().FindObjectOfType<EquipWindow>(); }, 1));
    Follow("select_arrow");
    Follow("equip_arrow");
    ASSERT_TRUE(Engine().RunUntil([] { return !Persistence::Save()->arrowsMap.at("0").value_or("").empty(); }, 2));
    EXPECT_EQ(Written()["arrowsMap"]["0"], Written()["arrows"][0]["id"]);

    ExpectThePlayButtonFocus("lets_arrow");
}

}  // namespace
