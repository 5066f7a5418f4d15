// From the main menu: the collection page lists the inventory, a weapon cell opens its details view, and the
// details view's level-up button leads through the level-up window to a levelled card in the save, the menu page
// hidden meanwhile and reloaded after.
#include <gtest/gtest.h>

#include "game/meta/MetaComponents.h"
#include "game/meta/cards/CardDetailsParts.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/fs/FileSystem.h"
#include "tests/game/shell/MenuFixture.h"

namespace MetaTest {
namespace {

using Mirelock::Json::Supplies;
using Mirelock::UI::BannerTabButtonHandler;
using Mirelock::UI::InventoryFilter;
using Mirelock::UI::CardUI::CommonUIDetailsView;
using Mirelock::UI::CardUI::OpenDetailsViewButtonHandler;
using Mirelock::UI::Inventory::UIInventoryWizard;
using Mirelock::UI::Window::LevelUp::LevelUpAnimView;
using Mirelock::UI::Window::LevelUp::LevelUpWindow;
using Mirelock::UI::Window::LevelUp::TrinketUISelectButtonHandler;

class CardMenuTest : public ShellTest::MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
    }
    void TearDown() override {
        BannerTabButtonHandler::activeFilter = InventoryFilter::Items;
        MenuTestBase::TearDown();
    }
};

TEST_F(CardMenuTest, TheInventoryOpensAndAWeaponLevelsUpFromTheMenu) {
    auto save = Save();
    auto card = save->AddWeapon("Dagger_1");
    save->AddWeapon("Sword_1")->level = 4;
    save->resources.insert_or_assign("Meat", 2);
    save->resources.insert_or_assign("Souls", 5000);
    OpenMenu();
    auto* grid = Engine().FindObjectOfType<UIInventoryWizard>();
    ASSERT_NE(grid, nullptr);
    // The items tab first: Meat is there, the top supplies are not.
    ASSERT_GE(grid->Count(), 1);
    EXPECT_EQ(
        grid->GetElement(0)->Object().GetComponent<Mirelock::UI::CardUI::CardUITemplateHolder>()->weaponJson->name,
        "Meat");

    BannerTabButtonHandler::activeFilter = InventoryFilter::Weapons;
    wizard->ReloadInventory();
    Frames(1);
    ASSERT_EQ(grid->Count(), 2);  // the two spare weapons; the hero's own is equipped
    auto* cell = grid->GetElement(0)->Object().GetComponent<OpenDetailsViewButtonHandler>();
    ASSERT_NE(cell, nullptr);
    cell->HandleClick();
    Frames(30);
    auto* details = Engine().FindObjectOfType<CommonUIDetailsView>();
    // The first one found may be a grid cell's compact view: take the window's.
    for (auto* view : Engine().ActiveScene().FindObjectsOfType<CommonUIDetailsView>())
        if (view->Object().Name().rfind("WeaponDetailsView", 0) == 0) details = view;
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->Title(), "Кинжал новичка");  // the "Weapons" table's title of Dagger_1
    ASSERT_TRUE(details->OkButtonShown());
    details->okButton->GetComponent<Mirelock::UI::DynamicButtonHandler>()->HandleClick();
    Frames(2);
    auto* window = Engine().FindObjectOfType<LevelUpWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(wizard->Object().ActiveSelf());  // the menu page is hidden while the window is open
    ASSERT_EQ(window->inventoryWizard->Count(), 1);
    window->inventoryWizard->GetElement(0)->Object().GetComponent<OpenDetailsViewButtonHandler>()->HandleClick();
    Frames(1);
    ASSERT_TRUE(window->LevelUpButtonShown());
    const int levels = window->experienceBarAnimator->finalXpCalculator->NewLevels();
    window->LevelUpButtonClick();
    Frames(90);
    EXPECT_EQ(card->level, 1 + levels);
    auto* anim = Engine().FindObjectOfType<LevelUpAnimView>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->applied);
    anim->Claim();
    Frames(60);
    EXPECT_TRUE(wizard->Object().ActiveSelf());
    EXPECT_EQ(grid->Count(), 1);  // the sacrificed sword is gone from the weapons tab
    EXPECT_EQ(Mirelock::App::Json::Persistence::ReadSaveText(
                  *Platform::FileSystem::ReadAllText(
                      Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::SaveFile)),
                  "save")
                  ->GetVeskJson(card->id)
                  ->level,
              1 + levels);
}

}  // namespace
}  // namespace MetaTest
