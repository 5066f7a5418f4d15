// The card screens on a menu save: the details view's button table and tempering prices, the experience bar's
// speeds, the inventory grid (rows of three, the items tab's order, equipped cards left out, chest numbers), and
// the level-up window (preview from the moving bar, price from the final one, one payment per level-up, one commit
// at the end of the animation) and tempering, all on the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/meta/cards/SlotButtons.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/i18n/Localizer.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/game/shell/ShellFixture.h"

namespace MetaTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::App::Json::VeskWeaponJson;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::CardUI::CardUITemplateHolder;
using Mirelock::UI::CardUI::CardWindows;
using Mirelock::UI::CardUI::CommonUIDetailsView;
using Mirelock::UI::CardUI::ProgressBarAnimator;
using Mirelock::UI::Inventory::InventoryItem;
using Mirelock::UI::Inventory::UIInventoryWizard;
using Mirelock::UI::PackUI::PackPageItem;
using Mirelock::UI::Window::LevelUp::EquipWindow;
using Mirelock::UI::Window::LevelUp::Filter;
using Mirelock::UI::Window::LevelUp::LevelUpAnimView;
using Mirelock::UI::Window::LevelUp::LevelUpWindow;
using Mirelock::UI::Window::LevelUp::TrinketUISelectButtonHandler;
using Mirelock::UI::Window::LevelUp::WeaponUITemperButtonHandler;

// Fixture shared by the card screen tests. Each test works on a live save built from a preset, the
// weapon templates and a single card holder. Weapon() puts records into that save, Hold() points
// the holder at one of them, and the windows are then opened on the holder. Since time is faked,
// animations and button starts move on only when a test calls Frames().
class CardViewsTest : public ShellTest::ShellTestBase {
protected:
    // The component types are registered before any test creates objects or loads templates by
    // name. The language is fixed because several tests compare whole Russian captions such as
    // "Надеть" or "УРОВЕНЬ".
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        Mirelock::UI::RegisterMetaComponentTypes();
        Platform::Localizer::SetLanguage("Russian");
        save = UsePreset(0, 2);
        cards = Mirelock::App::Node::Nodes::Cards();
        holderObject = Engine().CreateObject("Holder");
        holder = holderObject->AddComponent<CardUITemplateHolder>();
    }
    // A new weapon record of the template, stored in the save.
    std::shared_ptr<VeskWeaponJson> Weapon(const std::string& name, int level = 1, int tempering = 1, int xp = 0) {
        // The record is shared with the save, so a test that edits it later edits the live save
        // directly. Nothing is written to disk here; the file changes only when the code under
        // test commits.
        auto record = save->AddWeapon(name);
        record->level = level;
        record->tempering = tempering;
        record->experience = xp;
        return record;
    }
    // There is one holder for the whole test, so a second call overwrites the template and record
    // set by the first and returns the same component.
    CardUITemplateHolder& Hold(const std::shared_ptr<VeskWeaponJson>& record) {
        holder->template_ = Platform::Ref<Platform::SceneObject>(cards->GetWeaponByName(record->name));
        holder->weaponJson = record;
        return *holder;
    }
    CommonUIDetailsView* OpenDetails(const std::shared_ptr<VeskWeaponJson>& record) {
        return CardWindows::OpenWeaponDetailsView(Platform::TemplateRegistry::FindOrLoad("Templates/CardDetailsView"),
                                                  Hold(record));
    }
    // A grid builder over a fresh list, with the shipped row template.
    UIInventoryWizard* Grid(bool selectable = false) {
        // The grid comes back unpopulated: the caller still has to run SetUpItemsWizard() and then
        // one of the Populate calls before cells can be read.
        Platform::SceneObject* list = Engine().CreateObject("Grid");
        list->AddComponent<Mirelock::UI::PackUI::PackPageItems>()->Layout =
            Quorvane::Match3::Items::Common::ItemsLayout::Vertical;
        auto* grid = list->AddComponent<UIInventoryWizard>();
        // The wizard works through this reference to the pack component on the same object, so
        // that component has to be added first.
        grid->packPageItems = Platform::Ref<Mirelock::UI::PackUI::PackPageItems>(
            list->GetComponent<Mirelock::UI::PackUI::PackPageItems>());
        grid->inventoryItemsPack = Platform::TemplateRegistry::FindOrLoad("Templates/InventoryRow");
        grid->isSelectable = selectable;
        return grid;
    }
    // A null cell, a cell without a holder and a holder without a record all give an empty string,
    // so a missing card shows up as a failed name comparison and not as a crash.
    static std::string NameIn(PackPageItem* cell) {
        auto* h = cell ? cell->Object().GetComponent<CardUITemplateHolder>() : nullptr;
        return h && h->weaponJson ? h->weaponJson->name : std::string();
    }
    // Unlike NameIn(), this needs a cell that exists. An empty result means either no label or a
    // label with no text, which is what a single chest shows.
    static std::string AmountIn(PackPageItem* cell) {
        auto* item = cell->Object().GetComponent<InventoryItem>();
        return item && item->amountLabel ? item->amountLabel->Text() : std::string();
    }
    // The save as the file holds it now; none before the first commit.
    std::shared_ptr<VeskSaveJson> Saved() {
        // The text is parsed anew on each call, so the result is separate from the live save and
        // shows only what was committed.
        const std::string text = SavedText();
        return text.empty() ? nullptr : Persistence::ReadSaveText(text, "save");
    }
    // A missing file reads as an empty string, which lets tests compare the text before and after
    // an action even when nothing has been saved yet.
    std::string SavedText() {
        return Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::SaveFile))
            .value_or("");
    }

    // The live save, changed in memory by the windows. Compare with Saved() to tell a change in
    // memory from a committed one.
    std::shared_ptr<VeskSaveJson> save;
    Mirelock::UI::CardUI::VeskCardNode* cards = nullptr;
    Platform::SceneObject* holderObject = nullptr;
    CardUITemplateHolder* holder = nullptr;
};

TEST_F(CardViewsTest, DetailsOfferLevelUpBelowTheCapTemperingAtItAndNothingAtBoth) {
    // The cases sit on and just under the level caps. Dagger_1 stops at 10 with tempering 1 and at
    // 20 with tempering 2; Dagger_17 stops at 20, 30 and 40 for temperings 1 to 3.
    struct Case {
        const char* weapon;
        int level, tempering;
        // The full mark depends on the level cap alone, so it is also set on the last tempering,
        // where neither button is shown. Level-up and tempering are never both offered.
        bool ok, temper, full;
        int initPrice;  // the details view's own price, 3 x tempering + 3
    };
    // Dagger_1 is Common (last tempering 2), Dagger_17 Uncommon (last tempering 3).
    const std::vector<Case> cases{
        {"Dagger_1", 9, 1, true, false, false, 0},   {"Dagger_1", 10, 1, false, true, true, 6},
        {"Dagger_1", 19, 2, true, false, false, 0},  {"Dagger_1", 20, 2, false, false, true, 0},
        {"Dagger_17", 20, 1, false, true, true, 6},  {"Dagger_17", 30, 2, false, true, true, 9},
        {"Dagger_17", 40, 3, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " level " + std::to_string(c.level) + " tempering " +
                     std::to_string(c.tempering));
        CommonUIDetailsView* view = OpenDetails(Weapon(c.weapon, c.level, c.tempering));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->OkButtonShown(), c.ok);
        EXPECT_EQ(view->TemperButtonShown(), c.temper);
        EXPECT_EQ(view->levelLabelHandler->MaxLevelMarkShown(), c.full);
        EXPECT_EQ(view->levelLabelHandler->IntegerValue(), c.level);
        EXPECT_EQ(view->levelLabelHandler->temperingHandler->items->Count(), c.tempering);
        // No frame has run since the view opened, so this is still the price written by the view:
        // 3 x 1 + 3 = 6 for tempering 1, 3 x 2 + 3 = 9 for tempering 2.
        if (c.temper) EXPECT_EQ(view->TemperPrice().amount, c.initPrice);
        // Closing and running a few frames gets this view out of the way before the next case
        // opens its own.
        view->Close(true);
        Frames(0.1f);
    }
}

TEST_F(CardViewsTest, TheFirstTemperingOfferCostsThreeTimesTemperingALaterOneThreeMore) {
    auto record = Weapon("Dagger_17", 20, 1);
    CommonUIDetailsView* view = OpenDetails(record);
    Frames(1.0f / 60);  // the button starts after the view's first Init and writes its own price
    // The button's own price is 3 x 1 = 3 and replaces the 6 that the view wrote when it opened.
    EXPECT_EQ(view->TemperPrice().amount, 3);
    EXPECT_EQ(view->TemperPrice().supplyType, Supplies::VeskOreShards);
    // Tempered and levelled back to the cap while the view stays open: the view's Init prices it.
    record->tempering = 2;
    record->level = 30;
    // The record was edited by hand, so the event has to be raised by hand too. It makes the open
    // view run Init again, and with tempering 2 that gives 3 x 2 + 3 = 9.
    VeskSaveJson::WeaponLevelUpEvent.Raise(record->id, record);
    EXPECT_EQ(view->TemperPrice().amount, 9);
}

TEST_F(CardViewsTest, TemperingPaysAtTheTouchAndChangesTheCardAtTheEndOfTheAnimation) {
    auto record = Weapon("Dagger_1", 10, 1);
    CommonUIDetailsView* view = OpenDetails(record);
    // One frame lets the tempering button start, so the price it charges is its own 3 shards and
    // not the 6 from the view.
    Frames(1.0f / 60);
    auto* button = view->temperButton->GetComponent<WeaponUITemperButtonHandler>();
    ASSERT_NE(button, nullptr);
    // Not enough shards: the save's message, nothing spent, nothing changed.
    button->HandleClick();
    Frames(0.1f);
    EXPECT_FALSE(button->IsTemperPending());
    EXPECT_EQ(record->tempering, 1);
    ASSERT_FALSE(ShellTest::ToastTexts().empty());
    // Finding the text at position 0 means the message begins with it; the rest, which names what
    // is lacking, is left open.
    EXPECT_EQ(ShellTest::ToastTexts().back().rfind("Не хватает: ", 0), 0u);

    // With the price at 3, five shards leave 2 after one payment. The balance drops at the click,
    // long before the card changes.
    save->Add(Supplies::VeskOreShards, 5);
    button->HandleClick();
    button->HandleClick();  // a double tap pays once
    EXPECT_EQ(save->ValueOf(Supplies::VeskOreShards), 2);
    EXPECT_EQ(record->tempering, 1);  // not before the animation ends: 3 shards x 0.45 s, then the flight
    // This stops at 1.85 s, just before the end of the animation. The 0.2 s that follow bring the
    // total to 2.05 s, so the change has to fall between the two.
    Frames(3 * 0.45f + 0.5f);
    EXPECT_EQ(record->tempering, 1);
    Frames(0.2f);
    EXPECT_EQ(record->tempering, 2);
    // Tempering puts the level back to 1, from 10 here, and the higher cap then leaves room to
    // level up again.
    EXPECT_EQ(record->level, 1);
    ASSERT_NE(Saved(), nullptr);
    // Read from the file: the new tempering and the payment are both committed by the time the
    // animation has ended.
    EXPECT_EQ(Saved()->GetVeskJson(record->id)->tempering, 2);
    EXPECT_EQ(Saved()->ValueOf(Supplies::VeskOreShards), 2);
    auto* anim = Engine().ActiveScene().FindObjectOfType<LevelUpAnimView>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->finalText, "ЗАКАЛКА 2!");
    // The view followed the change: level 1 of tempering 2 offers level-up again.
    EXPECT_TRUE(view->OkButtonShown());
    EXPECT_FALSE(view->TemperButtonShown());
}

TEST_F(CardViewsTest, ExperienceBarRunsOneLevelPerSecondUpAndTwiceAsFastDown) {
    auto record = Weapon("Dagger_1");
    Platform::SceneObject* barObject = Engine().CreateObject("Bar");
    auto* bar = barObject->AddComponent<ProgressBarAnimator>();
    bar->InitExpBar(Hold(record));
    // The experience needed for the first level. The bar's speed equals it, in experience per
    // second, which is why one level takes one second.
    const int cap = bar->xpCalculator->GetMax(0);
    ASSERT_GT(cap, 0);
    EXPECT_FLOAT_EQ(bar->speed, static_cast<float>(cap));
    bar->SetCurrentTarget(cap);
    Frames(0.5f);
    // The bar moves in whole frames, so the halfway point is checked with a margin of 2 percent of
    // the level.
    EXPECT_NEAR(bar->current, cap * 0.5f, cap * 0.02f);
    EXPECT_EQ(bar->newLevels(), 0);
    // The total is now 1.02 s, slightly more than the level needs. The exact comparison below
    // shows that the bar stops at its target and does not run past it.
    Frames(0.52f);
    EXPECT_FLOAT_EQ(bar->current, static_cast<float>(cap));
    EXPECT_EQ(bar->newLevels(), 1);
    bar->SetCurrentTarget(0);
    // A quarter of a second covers half the level, so the way down runs at twice the cap per
    // second. Another 0.27 s takes it to zero, where it also stops.
    Frames(0.25f);
    EXPECT_NEAR(bar->current, cap * 0.5f, cap * 0.02f);
    Frames(0.27f);
    EXPECT_FLOAT_EQ(bar->current, 0.0f);
}

TEST_F(CardViewsTest, GridRowsHoldThreeCellsAndLeaveEquippedWeaponsOut) {
    // Even positions get a dagger and odd ones a sword, so a cell out of order shows up by name.
    for (int i = 0; i < 7; ++i) Weapon(i % 2 ? "Sword_1" : "Dagger_1");
    UIInventoryWizard* grid = Grid();
    EXPECT_EQ(grid->GetElement(0), nullptr);  // no grid set up yet
    grid->SetUpItemsWizard();
    grid->PopulateWeapons({}, {});
    // The hero's own weapon is equipped: only the seven spare ones.
    EXPECT_EQ(grid->Count(), 7);
    // Seven cards fill two rows of three and leave one card in the third row.
    EXPECT_EQ(grid->RowCount(), 3);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(NameIn(grid->GetElement(i)), i % 2 ? "Sword_1" : "Dagger_1") << i;
    auto* lastRow = grid->inventoryItemsWizard->rows[2]
                        ->Object()
                        .GetComponentInChildren<Mirelock::UI::Inventory::InventoryItemsPackGroupWizard>(true);
    EXPECT_EQ(lastRow->CellCount(), 1);
    // The cell must hang under the last row's own pack, not directly under the grid's list.
    EXPECT_EQ(grid->GetElement(6)->Object().Parent(), &lastRow->packPageItems->Object());
    // Once the grid is set up, an index past the end throws, while before the setup any read gave
    // null.
    EXPECT_THROW(grid->GetElement(7), std::out_of_range);
    // Names cannot tell a worn dagger from a spare one, so the ids of the listed records are
    // compared with the weapon id of every knight.
    for (const auto& knight : save->knights)
        for (int i = 0; i < grid->Count(); ++i)
            EXPECT_NE(grid->GetElement(i)->Object().GetComponent<CardUITemplateHolder>()->weaponJson->id,
                      knight->weaponId);
}

TEST_F(CardViewsTest, ItemsTabListsEveryKeyButTheTopOnesInOrderWithZeroAmounts) {
    // The preset's own resources are removed so that the keys added below are the only ones, in a
    // known order.
    save->resources.clear();
    save->Add(std::string_view("Souls"), 100);
    save->Add(std::string_view("Meat"), 3);
    save->Add(std::string_view("CrystalShards"), 5);
    // Adding zero still creates the key, and the tab lists it with the amount "0".
    save->Add(std::string_view("VeskOreShards"), 0);
    save->Add(std::string_view("WoodenChest"), 1);
    save->Add(std::string_view("VeskEnergy"), 10);
    save->Add(std::string_view("GoldenChest"), 2);
    UIInventoryWizard* grid = Grid();
    grid->SetUpItemsWizard();
    grid->PopulateItems();
    // Seven keys were added. Souls, CrystalShards and VeskEnergy are left out, and the other four
    // keep the order in which they were added.
    ASSERT_EQ(grid->Count(), 4);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Meat", "3"}, {"VeskOreShards", "0"}, {"WoodenChest", ""}, {"GoldenChest", "2"}};
    // A single chest has an empty amount and two chests show "2", while the other items show their
    // number even at zero.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NameIn(grid->GetElement(i)), expected[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(AmountIn(grid->GetElement(i)), expected[static_cast<std::size_t>(i)].second) << i;
    }
}

TEST_F(CardViewsTest, LevelUpPreviewFollowsTheBarWhilePriceFollowsTheTarget) {
    auto card = Weapon("Dagger_1");
    auto spare1 = Weapon("Dagger_1", 5);
    auto spare2 = Weapon("Sword_1", 3);
    LevelUpWindow* window = LevelUpWindow::Open();
    ASSERT_NE(window, nullptr);
    window->SetFilter(Filter::Weapons)->SetTrinket(Hold(card));
    Frames(1.0f / 60);
    // Candidates: the spare weapons, never the card itself.
    UIInventoryWizard* grid = window->inventoryWizard.Get();
    ASSERT_EQ(grid->Count(), 2);
    EXPECT_FALSE(window->LevelUpButtonShown());
    // With no card selected the price is already above zero, although the level-up button stays
    // hidden.
    const int onePrice = window->Price().amount;
    EXPECT_GT(onePrice, 0);

    auto* toggle = grid->GetElement(0)->Object().GetComponentInChildren<TrinketUISelectButtonHandler>(true);
    auto* toggle2 = grid->GetElement(1)->Object().GetComponentInChildren<TrinketUISelectButtonHandler>(true);
    toggle->HandleClick();
    toggle2->HandleClick();
    Frames(1.0f / 60);
    EXPECT_TRUE(toggle->IsSelected());
    EXPECT_TRUE(window->LevelUpButtonShown());
    Mirelock::UI::CardUI::Stats* stats =
        cards->GetWeaponByName("Dagger_1")->GetComponent<Mirelock::UI::CardUI::Stats>();
    // This calculator works from the bar's target and not from its present position, so it gives
    // the full number of levels at once.
    const int gained = window->experienceBarAnimator->finalXpCalculator->NewLevels();
    // With a single level the preview would reach its final value in the first step, and the check
    // after one second could not tell the two apart.
    ASSERT_GE(gained, 2);
    // The expected price is worked out from the card's present total level and all the levels to
    // be gained, so it does not depend on how far the bar has run.
    EXPECT_EQ(window->Price().amount,
              Mirelock::UI::CardUI::Stats::GetSoulsPrice(stats->GetTotalLevel(*card, 0), gained, stats->Settings()));
    EXPECT_EQ(window->NewLevel(), 1);  // the bar has not moved yet
    // A little over one second passes the first level boundary, so the preview goes from 1 to 2
    // while the price already covers all levels.
    Frames(1.05f);
    EXPECT_EQ(window->NewLevel(), 2);  // one level per second
    // One more second per gained level is more than enough for the bar to reach its target, and
    // the preview then settles at 1 + gained.
    Frames(1.0f * gained);
    EXPECT_EQ(window->NewLevel(), 1 + gained);
}

TEST_F(CardViewsTest, LevelUpPaysOnceAndCommitsTheLevelAndTheSacrificeTogether) {
    auto card = Weapon("Dagger_1");
    auto spare = Weapon("Dagger_1", 4);
    LevelUpWindow* window = LevelUpWindow::Open();
    window->SetFilter(Filter::Weapons)->SetTrinket(Hold(card));
    Frames(1.0f / 60);
    window->inventoryWizard->GetElement(0)
        ->Object()
        .GetComponentInChildren<TrinketUISelectButtonHandler>(true)
        ->HandleClick();
    Frames(1.0f / 60);
    const int price = window->Price().amount;
    const int levels = window->experienceBarAnimator->finalXpCalculator->NewLevels();
    ASSERT_GT(levels, 0);

    // The amount is set directly in the resource map, so the balance is exact whatever the preset
    // held.
    save->resources.insert_or_assign("Souls", price - 1);  // one short: the message, nothing else
    window->LevelUpButtonClick();
    EXPECT_FALSE(window->IsLevelUpPending());
    EXPECT_EQ(save->ValueOf(Supplies::Souls), price - 1);

    // Twice the price makes a second payment affordable. If the double tap were charged twice the
    // balance would be 0, not the price.
    save->resources.insert_or_assign("Souls", price * 2);
    const std::string before = SavedText();
    window->LevelUpButtonClick();
    window->LevelUpButtonClick();  // a double tap pays once
    EXPECT_EQ(save->ValueOf(Supplies::Souls), price);
    EXPECT_TRUE(window->IsLevelUpPending());
    // Souls have already gone from the live save, but the file text is the same as before the
    // click: payment, level and sacrifice reach the disk together.
    EXPECT_EQ(SavedText(), before);  // nothing committed before the animation's end
    // One sacrificed card takes 0.45 s, the flight follows, and 0.1 s is left as a margin.
    Frames(0.45f + 0.6f + 0.1f);
    EXPECT_FALSE(window->IsLevelUpPending());
    EXPECT_EQ(card->level, 1 + levels);
    // The sacrificed card is gone from the live save as well as from the file read below.
    EXPECT_EQ(save->GetVeskJson(spare->id), nullptr);
    auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetVeskJson(spare->id), nullptr);
    EXPECT_EQ(saved->GetVeskJson(card->id)->level, 1 + levels);
    EXPECT_EQ(saved->ValueOf(Supplies::Souls), price);
    EXPECT_EQ(window->inventoryWizard->Count(), 0);  // the grid refilled without the sacrificed card
    auto* anim = Engine().ActiveScene().FindObjectOfType<LevelUpAnimView>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->finalText, "УРОВЕНЬ " + std::to_string(1 + levels) + "!");
}

TEST_F(CardViewsTest, AtTheCapCardsCanBeDeselectedButNoMoreAdded) {
    // Level 9 with tempering 1 leaves one level of room under the cap of 10, so a single strong
    // card is enough to fill it.
    auto card = Weapon("Dagger_1", 9);
    auto big = Weapon("Dagger_17", 30, 3);
    auto small = Weapon("Dagger_1");
    LevelUpWindow* window = LevelUpWindow::Open();
    window->SetFilter(Filter::Weapons)->SetTrinket(Hold(card));
    Frames(1.0f / 60);
    UIInventoryWizard* grid = window->inventoryWizard.Get();
    ASSERT_EQ(grid->Count(), 2);
    // The toggle is looked up again for each use. Index 0 is the big card and index 1 the small
    // one, in the order they were added to the save.
    auto toggleOf = [&](int i) {
        return grid->GetElement(i)->Object().GetComponentInChildren<TrinketUISelectButtonHandler>(true);
    };
    toggleOf(0)->HandleClick();  // the big one passes the cap
    EXPECT_TRUE(window->IsMaxLevel);
    // At the cap a click on an unselected card is refused and its toggle stays off.
    toggleOf(1)->HandleClick();
    EXPECT_FALSE(toggleOf(1)->IsSelected());
    // A selected card can still be taken back at the cap, and doing so clears IsMaxLevel in the
    // same click, with no frame in between.
    toggleOf(0)->HandleClick();
    EXPECT_FALSE(toggleOf(0)->IsSelected());
    EXPECT_FALSE(window->IsMaxLevel);
}

TEST_F(CardViewsTest, EquipWindowListsTheHerosFreeClassesAndEquipsOneCandidate) {
    struct Case {
        Mirelock::Json::VeskKnightName hero;
        std::vector<std::string> listed;
    };
    // Sword_1 is added twice on purpose: equal weapons are separate records and each gets its own
    // cell.
    for (const char* name : {"Dagger_17", "Sword_1", "Spear_16", "MageStuff", "Sword_1"}) Weapon(name, 3);
    const std::vector<Case> cases{{Mirelock::Json::VeskKnightName::Rogue, {"Dagger_17", "Spear_16"}},
                                  {Mirelock::Json::VeskKnightName::Warrior, {"Sword_1", "Sword_1"}},
                                  {Mirelock::Json::VeskKnightName::Mage, {"MageStuff"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Platform::EnumName(c.hero)));
        EquipWindow* window = EquipWindow::Open();
        ASSERT_NE(window, nullptr);
        // The hero filter picks the classes this hero can use. The weapon the hero already wears
        // is not among the expected names.
        window->SetFilter(Filter::Weapons)->SetKnightNameFilter(c.hero);
        Frames(1.0f / 60);
        std::vector<std::string> listed;
        for (int i = 0; i < window->inventoryWizard->Count(); ++i)
            listed.push_back(NameIn(window->inventoryWizard->GetElement(i)));
        EXPECT_EQ(listed, c.listed);
        // The window is closed at once and given a few frames to go, so that the next hero starts
        // with a new one.
        window->messageWindow->CloseImmediate();
        Frames(0.1f);
    }
}

TEST_F(CardViewsTest, EquipWindowSelectsOneCandidateAtATimeAndCommitsTheEquip) {
    // Kept as a copy, because the knight's weaponId changes when the equip goes through.
    const std::string rogueWeapon = save->GetKnightJson("Rogue")->weaponId;
    auto current = save->GetWeaponJsonById(rogueWeapon);
    auto strong = Weapon("Dagger_17", 10);
    auto weak = Weapon("Dagger_1", 1);
    EquipWindow* window = EquipWindow::Open();
    Hold(current);
    // The window gets the worn weapon as its trinket, and the grid offers the two spare daggers
    // against it.
    window->SetFilter(Filter::Weapons)->SetKnightNameFilter(Mirelock::Json::VeskKnightName::Rogue)->SetTrinket(*holder);
    Frames(1.0f / 60);
    ASSERT_EQ(window->inventoryWizard->Count(), 2);
    window->EquipButtonClick();  // nothing offered yet: nothing happens
    EXPECT_EQ(save->GetKnightJson("Rogue")->weaponId, rogueWeapon);
    auto toggleOf = [&](int i) {
        return window->inventoryWizard->GetElement(i)->Object().GetComponentInChildren<TrinketUISelectButtonHandler>(
            true);
    };
    toggleOf(0)->HandleClick();
    // Selecting the second candidate turns the first one off, unlike the level-up window, where
    // several cards can be selected together.
    toggleOf(1)->HandleClick();
    EXPECT_FALSE(toggleOf(0)->IsSelected());
    EXPECT_TRUE(toggleOf(1)->IsSelected());
    // Going back to index 0 makes the level 10 Dagger_17 the offered card, which the checks on the
    // second portrait and on the increase mark rely on.
    toggleOf(0)->HandleClick();
    EXPECT_TRUE(toggleOf(0)->IsSelected());
    EXPECT_FALSE(toggleOf(1)->IsSelected());
    ASSERT_NE(window->portrait2TemplateHolder(), nullptr);
    EXPECT_EQ(window->portrait2TemplateHolder()->weaponJson->id, strong->id);
    // The stronger dagger's damage row carries the increase mark.
    auto* offeredView = window->portrait2TemplateHolder()->Object().GetComponent<CommonUIDetailsView>();
    ASSERT_NE(offeredView->skillItems.Get(), nullptr);
    ASSERT_FALSE(offeredView->skillItems->Items().empty());
    EXPECT_TRUE(offeredView->skillItems->Items()[0]->increaseMark->ActiveSelf());

    int equipped = 0;
    auto token = VeskSaveJson::WeaponEquippedEvent.Subscribe([&](const std::string& hero, const CardUITemplateHolder&) {
        EXPECT_EQ(hero, "Rogue");
        ++equipped;
    });
    window->EquipButtonClick();
    window->EquipButtonClick();  // a double tap equips once
    EXPECT_EQ(save->GetKnightJson("Rogue")->weaponId, strong->id);
    // The file already holds the new weapon with no frame run since the click, so the equip is
    // committed at once and does not wait for the window to close.
    EXPECT_EQ(Saved()->GetKnightJson("Rogue")->weaponId, strong->id);
    Frames(1.0f);  // closed: the event again, for the places that show the hero
    // One event comes with the equip and one after the window has closed. The second tap adds
    // none.
    EXPECT_EQ(equipped, 2);
    // The event is static and outlives the test, while the handler refers to a local counter, so
    // it has to be removed before the test returns.
    VeskSaveJson::WeaponEquippedEvent.Unsubscribe(token);
    EXPECT_EQ(Engine().ActiveScene().FindObjectOfType<EquipWindow>(), nullptr);
}

TEST_F(CardViewsTest, SlotButtonsSayChangeForAnEquippedCardAndEquipOtherwise) {
    auto spare = Weapon("Sword_1");
    auto worn = save->GetWeaponJsonById(save->GetKnightJson("Rogue")->weaponId);
    Platform::SceneObject* button = Engine().CreateObject("Button");
    // The caption is looked for among the button's children, so the label is put on a child
    // object.
    Engine().CreateObject("Caption", button)->AddComponent<Platform::TextLabel>();
    struct Case {
        std::shared_ptr<VeskWeaponJson> record;
        bool notEquipped;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{spare, true, "Надеть"}, {worn, false, "Заменить"}}) {
        // The return value is true when no hero wears the card. The same button serves both cases,
        // so the second call also has to replace the first caption.
        EXPECT_EQ(Mirelock::UI::WeaponUI::SlotButtonHandler::UpdateButtonText(*button, Hold(c.record)), c.notEquipped);
        EXPECT_EQ(button->GetComponentInChildren<Platform::TextLabel>()->Text(), c.text);
    }
}

TEST_F(CardViewsTest, ChangeWeaponOffersTheShownCardAgainstTheHerosWeapon) {
    const std::string worn = save->GetKnightJson("Rogue")->weaponId;
    auto spare = Weapon("Dagger_17");
    CommonUIDetailsView* view = OpenDetails(spare);
    Frames(1.0f / 60);
    auto* change = view->Object().GetComponentInChildren<Mirelock::UI::WeaponUI::ChangeWeaponButtonHandler>(true);
    ASSERT_NE(change, nullptr);
    // The click opens the equip window with both sides filled: the hero's present weapon in the
    // first portrait and the card from the details view in the second.
    change->HandleClick();
    Frames(1.0f / 60);
    auto* window = Engine().ActiveScene().FindObjectOfType<EquipWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->portrait1TemplateHolder(), nullptr);
    EXPECT_EQ(window->portrait1TemplateHolder()->weaponJson->id, worn);
    EXPECT_EQ(window->portrait2TemplateHolder()->weaponJson->id, spare->id);
    // The card shown in the details view already counts as the offered one, so it can be equipped
    // without selecting a cell in the grid.
    window->EquipButtonClick();
    Frames(1.0f);
    EXPECT_EQ(save->GetKnightJson("Rogue")->weaponId, spare->id);
}

TEST_F(CardViewsTest, AnUnknownCardInTheSaveGetsAnEmptyCellThatOpensNothing) {
    Weapon("NoSuchBlade");
    Weapon("Dagger_1");
    UIInventoryWizard* grid = Grid();
    grid->SetUpItemsWizard();
    grid->PopulateWeapons({}, {});
    // The unknown card is not skipped. It keeps its place in the list, and the known dagger
    // follows it at index 1.
    ASSERT_EQ(grid->Count(), 2);
    auto* unknown = grid->GetElement(0)->Object().GetComponent<CardUITemplateHolder>();
    // The cell has a holder but no template, since no weapon goes by that name.
    EXPECT_FALSE(unknown->template_);
    EXPECT_EQ(NameIn(grid->GetElement(1)), "Dagger_1");
    grid->GetElement(0)->Object().GetComponent<Mirelock::UI::CardUI::OpenDetailsViewButtonHandler>()->HandleClick();
    Frames(0.1f);
    EXPECT_EQ(Engine().ActiveScene().FindObjectOfType<EquipWindow>(), nullptr);
    // Other details views may exist in the scene, so only names beginning with "WeaponDetailsView"
    // count as a window opened by the click.
    for (auto* view : Engine().ActiveScene().FindObjectsOfType<CommonUIDetailsView>())
        EXPECT_NE(view->Object().Name().rfind("WeaponDetailsView", 0), 0u);
}

}  // namespace
}  // namespace MetaTest
