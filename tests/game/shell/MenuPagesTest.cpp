// The main menu's page row: its page width, layout and drag physics (a table of drags), the direction lock, the
// inner lists, the bottom menu and tabs, the collection page and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/menu/MenuBuilders.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/windows/Windows.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/ui/ScrollArea.h"

namespace {

using Mirelock::UI::BannerTabButtonHandler;
using Mirelock::UI::BottomMenuButtonItem;
using Mirelock::UI::BottomMenuButtonsHandler;
using Mirelock::UI::InventoryFilter;
using Mirelock::UI::VeskUIPageScrollableArea;
using Platform::Vec3;

// The page width on the 720 x 1280 screen, used to turn a page number into a row offset: page 3
// rests at 3 * 1404 = 4212. It holds only for tests that leave the screen size alone; the layout
// test sets another size and works with 1440.
constexpr float kPage = 1404;

// Gives each test the menu world plus short ways to reach a page, a node or the bottom menu. The
// helpers look things up in the running scene, so OpenMenu() has to come before them.
class MenuPagesTest : public ShellTest::MenuTestBase {
protected:
    // Both values reset here are static and outlive a test, so a tab chosen or a back action set
    // by one test would otherwise change the next one. The base runs first because it prepares the
    // shell and registers the scene.
    void SetUp() override {
        MenuTestBase::SetUp();
        BannerTabButtonHandler::activeFilter = InventoryFilter::Items;
        Mirelock::UI::UIWizard::customESCAction = nullptr;
    }
    // Jumps without a glide, so a drag can start from a resting row. The extra frame gives the
    // components that follow the current page a chance to react before the test looks at them.
    void GoTo(int page) {
        area->SetPageWithoutScroll(page);
        Frames(1);
    }
    // Paths are given from below the menu's root object, which carries the "(Clone)" suffix of an
    // instantiated template.
    Platform::SceneObject* Find(const std::string& path) { return Engine().Find("VeskUI(Clone)/" + path); }
    std::vector<BottomMenuButtonItem*> BottomButtons() {
        return Engine().FindObjectOfType<BottomMenuButtonsHandler>()->items->Items();
    }
    // One flag per bottom button, in button order, so a whole expected row can be compared at once
    // and a second mark left on by mistake shows up too.
    std::vector<bool> Marks() {
        std::vector<bool> marks;
        for (auto* b : BottomButtons()) marks.push_back(b->selection->ActiveSelf());
        return marks;
    }
};

TEST_F(MenuPagesTest, ThePageWidthFollowsTheScreen) {
    struct Case {
        int width, height, page;
    };
    for (const Case& c : {Case{720, 1280, 1404}, Case{1080, 1920, 1404}, Case{1440, 2560, 1404}, Case{1536, 2048, 1440},
                          Case{1600, 2560, 1200}, Case{1080, 2340, 1404}, Case{2048, 1536, 2560}}) {
        // PageWidth() is static and is asked again after each size change, so no menu needs to be
        // open here.
        In().SetScreenSize(c.width, c.height);
        EXPECT_EQ(VeskUIPageScrollableArea::PageWidth(), c.page) << c.width << " x " << c.height;
    }
}

TEST_F(MenuPagesTest, PagesLieAPageWidthApartFromThe490Offset) {
    // The size is set before the menu opens so that the pages are laid out for it. A width of 1440
    // differs from kPage, which shows that the layout uses the real page width.
    In().SetScreenSize(1536, 2048);
    OpenMenu();
    // Map is page 2, so its place is 2 * 1440 + 490 = 3370. With the row scrolled by 2880 that
    // leaves 490, which the world position of 0 checked below shows to be cancelled by the row's
    // own placement.
    EXPECT_FLOAT_EQ(Find("Pages/Content/Map")->Node().LocalPosition().x, 3370);
    EXPECT_FLOAT_EQ(Find("Pages/Content/Pass")->Node().LocalPosition().x, 1440 * 3 + 490);
    EXPECT_FLOAT_EQ(area->ContentLength(), 1440 * 5);
    EXPECT_FLOAT_EQ(area->VisibleAreaLength(), 1440);
    EXPECT_EQ(area->totalPages, 5);
    EXPECT_EQ(area->CurrentPage(), 2) << "the menu starts on its init page";
    EXPECT_FLOAT_EQ(area->Offset(), 2 * 1440);
    EXPECT_FLOAT_EQ(Find("Pages/Content/Map")->Node().Position().x, 0) << "the page on screen is centred";
}

// A drag on the page row: from a start page, `distance` units to the right (negative: to the left, toward the
// next page) over `steps` frames, then a last movement of `last` units, an optional still frame, the release.
struct Drag {
    const char* name;
    int startPage;
    float distance;
    int steps;
    // Made in a single frame, so it sets the speed of the finger at release, whatever the speed of
    // the steps before it. With 0 no such movement is made.
    float last;
    // A still frame makes the last movement 0, so no flick is added and the distance alone
    // decides. That lets 149 and 151 test the 150 limit from both sides.
    bool holdBeforeRelease;
    // The page expected after the row has settled, which is at most one away from the start page.
    int endPage;
};

// Each row is one complete press, drag and release. In the two slow-ending rows a last movement of
// 1 unit adds 15 to the distance: 139 + 1 + 15 = 155 turns the page, while 129 + 1 + 15 = 145 does
// not. The rows of 1000 and 2000 units show that neither distance nor flick can skip a page, and
// the rows on pages 0 and 4 show that the ends hold.
TEST_F(MenuPagesTest, AReleaseTurnsAtMostOnePageAndOnlyPast150UnitsFlickIncluded) {
    OpenMenu();
    const Drag drags[] = {
        {"100 units never start a page drag", 2, -100, 20, 0, true, 2},
        {"a slow 149 springs back", 2, -149, 30, 0, true, 2},
        {"a slow 151 turns to the next page", 2, -151, 30, 0, true, 3},
        {"a slow 151 to the right turns back", 2, 151, 30, 0, true, 1},
        {"140 ending in 1 unit a frame counts 155", 2, -139, 27, -1, false, 3},
        {"130 ending in 1 unit a frame counts 145", 2, -129, 26, -1, false, 2},
        {"a flick of 130 ending in 20 turns one page", 2, -110, 11, -20, false, 3},
        {"a flick back the other way", 3, 110, 11, 20, false, 2},
        {"a slow 1000 turns one page", 2, -1000, 50, 0, true, 3},
        {"a fast 2000 with a big flick turns one page", 1, -1900, 19, -100, false, 2},
        {"the last page keeps a leftward flick", 4, -360, 9, -40, false, 4},
        {"the first page keeps a rightward flick", 0, 360, 9, 40, false, 0},
        {"off the first page", 0, -300, 15, 0, true, 1},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        // Every row sets its own start page, so the result of one drag does not leak into the
        // next.
        GoTo(d.startPage);
        ASSERT_EQ(area->CurrentPage(), d.startPage);
        Press(Open());
        Move(Vec3(d.distance, 0, 0), d.steps);
        if (d.last != 0) Move(Vec3(d.last, 0, 0));
        if (d.holdBeforeRelease) Hold();
        Release();
        // The page and offset are read only after the glide has ended; before that the offset lies
        // between two pages.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(area->CurrentPage(), d.endPage);
        EXPECT_FLOAT_EQ(area->Offset(), d.endPage * kPage) << "the row rests exactly on a page";
        // The target of the glide must agree with the resting offset, or a later frame could pull
        // the row away again.
        EXPECT_FLOAT_EQ(area->targetDestValue, d.endPage * kPage);
    }
}

// Follows one drag through its phases: waiting, following the finger, gliding after release. 120
// units leave the row alone, 3 more start the page drag, and the final 200 are past 150, so the
// row ends on page 3.
TEST_F(MenuPagesTest, TheRowFollowsTheFingerOncePast122AndGlidesToThePageAfterwards) {
    OpenMenu();
    Press(Open());
    Move(Vec3(-120, 0, 0), 12);
    EXPECT_FLOAT_EQ(area->Offset(), 2 * kPage) << "not yet a page drag";
    Move(Vec3(-3, 0, 0));
    EXPECT_TRUE(area->IsSwipeScrollingInProgress());
    // When the drag starts, the row catches up with the whole 123 units and not just with the part
    // past the threshold.
    EXPECT_NEAR(area->Offset(), 2 * kPage + 123, 0.01f);
    Move(Vec3(-77, 0, 0), 7);
    EXPECT_NEAR(area->Offset(), 2 * kPage + 200, 0.01f);
    // The still frame removes the flick, so the glide starts from exactly 200 units past page 2.
    Hold();
    Release();
    // The glide is a smoothing, not a jump: a frame later the row is on its way.
    Frames(1);
    const float after = area->Offset();
    EXPECT_GT(after, 2 * kPage + 200);
    EXPECT_LT(after, 3 * kPage);
    ASSERT_TRUE(Settle(1.0f));
    EXPECT_FLOAT_EQ(area->Offset(), 3 * kPage);
}

// Page 0 has nothing to its left, so a drag to the right is damped: 400 / 4 = 100 units beyond the
// end, then 600 / 4 = 150. The release is past the turning distance, yet the row must return to
// page 0.
TEST_F(MenuPagesTest, BeyondAnEndTheRowMovesAtAQuarterAndSpringsBack) {
    OpenMenu();
    GoTo(0);
    Press(Open());
    Move(Vec3(400, 0, 0), 10);
    EXPECT_NEAR(area->Offset(), -100, 1.0f) << "a quarter of the finger's 400 units";
    Move(Vec3(200, 0, 0), 5);
    EXPECT_NEAR(area->Offset(), -150, 1.0f);
    Hold();
    Release();
    Frames(1);
    // Two frames after the button goes up the row is still outside its range, which tells an eased
    // return from a snap. The next 0.3 seconds are enough to finish it.
    EXPECT_LT(area->Offset(), -10) << "it eases back";
    Engine().Advance(0.3f);
    EXPECT_FLOAT_EQ(area->Offset(), 0);
    EXPECT_EQ(area->CurrentPage(), 0);
}

// The first clear movement decides the direction for the whole press. Here 31 units up against 5
// to the left choose vertical, and the 400 units to the left that follow would turn a page if the
// choice were made anew.
TEST_F(MenuPagesTest, AMostlyVerticalStartLocksTheDragVertical) {
    OpenMenu();
    GoTo(1);
    auto* list = helper->packScrollableArea.Get();
    ASSERT_NE(list, nullptr);
    Press(Open());
    Move(Vec3(-5, 31, 0));
    EXPECT_EQ(helper->MovementDirection(), Mirelock::UI::VeskUIPageHelper::Direction::Vertical);
    Move(Vec3(-400, 0, 0), 10);
    EXPECT_FLOAT_EQ(area->Offset(), kPage) << "the pages stay for the rest of the press";
    EXPECT_TRUE(list->Enabled()) << "the page's list keeps scrolling";
    Hold();
    Release();
    // The lock must end with the press, or the next horizontal drag could not move the pages.
    EXPECT_EQ(helper->MovementDirection(), Mirelock::UI::VeskUIPageHelper::Direction::None);
    Frames(5);
    EXPECT_EQ(area->CurrentPage(), 1);
}

// The list and the page row share one pointer, so the list is switched off whenever the row has a
// claim on it: on another page, or during a horizontal drag.
TEST_F(MenuPagesTest, AnInnerListScrollsOnlyOnItsPageAndNotDuringAPageDrag) {
    OpenMenu();
    auto* list = helper->packScrollableArea.Get();
    Frames(1);
    EXPECT_FALSE(list->Enabled()) << "page 2 is on screen";
    GoTo(1);
    Frames(1);
    EXPECT_TRUE(list->Enabled());
    Press(Open());
    // 60 units are less than the row needs to start moving, so the list already stops while the
    // row is still at rest. The release needs no still frame, because a flick turns no page when
    // no page drag has begun.
    Move(Vec3(-60, 0, 0), 3);
    EXPECT_FALSE(list->Enabled()) << "a page drag runs";
    Release();
    Settle();
    // The list's state is brought up to date by a running frame, so one more is given after the
    // row has settled.
    Frames(1);
    EXPECT_TRUE(list->Enabled());
    // Without content longer than its window the list would have nothing to scroll, and the checks
    // on its enabled state would say little.
    EXPECT_GT(list->ContentLength(), list->VisibleAreaLength()) << "the collection is longer than its window";
}

// Uses a button whose click flips a saved setting, so a click leaves a trace. 100 units keep the
// press and the release clicks; 123 units start a page drag and take the press away.
TEST_F(MenuPagesTest, AShortDragKeepsTheButtonUnderTheFingerAndAPageDragLetsItGoWithoutAClick) {
    OpenMenu();
    GoTo(4);
    auto save = Save();
    Platform::SceneObject* music = Find("Pages/Content/Settings/List/Items/SoundSettingsRow(Clone)/Frame/Music");
    ASSERT_NE(music, nullptr);
    auto* button = music->GetComponent<Platform::TouchItem>();
    // Taken before the first press. One click makes the setting differ from it and a second click
    // would make it equal again, so the same comparison after the second drag proves that no click
    // came.
    const bool before = save->appSettings.isMusicOn;

    Press(music->Node().Position());
    Move(Vec3(100, 0, 0), 10);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FLOAT_EQ(area->Offset(), 4 * kPage);
    Release();
    EXPECT_NE(save->appSettings.isMusicOn, before) << "the button was clicked after all";

    Press(music->Node().Position());
    Move(Vec3(123, 0, 0), 10);
    EXPECT_FALSE(button->IsPressed()) << "a page drag lets the button go";
    // Moving the finger right lowers the offset: 4 * 1404 - 123 = 5493. As 123 is below 150, the
    // release brings the row back to page 4.
    EXPECT_NEAR(area->Offset(), 4 * kPage - 123, 0.01f);
    Hold();
    Release();
    EXPECT_NE(save->appSettings.isMusicOn, before) << "no second click";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(area->CurrentPage(), 4);
}

// Here the drag is long enough to turn the page, from 4 back to 3. The list of opened addresses
// must stay empty, as a click on this button would show there.
TEST_F(MenuPagesTest, ASwipeThatStartsOnAButtonTurnsThePageAndClicksNothing) {
    OpenMenu();
    GoTo(4);
    Platform::SceneObject* rate = Find("Pages/Content/Settings/List/Items/RateUsRow(Clone)/Frame/RateUs");
    ASSERT_NE(rate, nullptr);
    Press(rate->Node().Position());
    Move(Vec3(400, 0, 0), 10);
    Hold();
    Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(area->CurrentPage(), 3);
    EXPECT_TRUE(Platform::AppHost::OpenedUrls().empty());
}

// The menu opens on page 2, so the first call asks for the page already shown and must start no
// glide. The second call travels from 2808 to 0, and one frame later the offset has to lie between
// the two.
TEST_F(MenuPagesTest, SetPageGlidesAndTheSamePageOnlyLogs) {
    OpenMenu();
    Platform::LogCapture capture;
    area->SetPage(2);
    EXPECT_TRUE(capture.Contains("the same page!"));
    EXPECT_FALSE(area->IsSwipeScrollingInProgress());
    area->SetPage(0);
    Frames(1);
    EXPECT_GT(area->Offset(), 0);
    EXPECT_LT(area->Offset(), 2 * kPage);
    ASSERT_TRUE(Settle());
    EXPECT_FLOAT_EQ(area->Offset(), 0);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false, false}));
}

// Compares the three ways to reach a page: a tap on another button jumps, a tap on the current one
// only logs, and a swipe glides. After each of them exactly one button may be marked.
TEST_F(MenuPagesTest, TheBottomMenuJumpsToItsPageAndKeepsOneMarkInStepWithThePage) {
    OpenMenu();
    auto buttons = BottomButtons();
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false, false}));
    // Only the last button keeps its right divider.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buttons[i]->rightDivider->ActiveSelf(), i == 4) << i;

    Tap(buttons[0]->Node().Position() + Vec3(100, 0, 0));
    // The tap takes two frames, press and release, and no time is given to settle, so an offset of
    // exactly 0 here can only come from a jump.
    EXPECT_FLOAT_EQ(area->Offset(), 0) << "a jump, not a glide";
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false, false}));

    Platform::LogCapture capture;
    Tap(buttons[0]->Node().Position() + Vec3(100, 0, 0));
    EXPECT_TRUE(capture.Contains("the same page!"));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false, false}));

    GoTo(2);
    Press(Open());
    // 300 units to the left are past the turning distance, so the row goes from page 2 to 3
    // without any button being touched.
    Move(Vec3(-300, 0, 0), 10);
    Hold();
    Release();
    Settle();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true, false})) << "a swipe moves the mark too";
}

// The inventory grid's builder as the card screens will give it: it only records what it was asked.
class FakeInventory : public Platform::SceneComponent, public Mirelock::UI::IInventoryWizard {
public:
    // Kept in call order, so a test can check the sequence as well as the calls themselves.
    std::vector<std::string> calls;
    void InsertInventory() override { calls.push_back("insert"); }
    void ClearInventory() override { calls.push_back("clear"); }
    void SetUpItemsWizard() override { calls.push_back("setup"); }
    void PopulateInventory() override {
        // Reads the static filter at the moment of the call, which shows whether the filter was
        // changed before the grid was refilled.
        calls.push_back("populate " + std::to_string(static_cast<int>(BannerTabButtonHandler::activeFilter)));
    }
};

// A click has two effects at different times: the grid is refilled inside the click, while the
// marks change when the next frame runs.
TEST_F(MenuPagesTest, TheTabsChooseTheGridsKindAndMarkItOnTheNextFrame) {
    OpenMenu();
    auto* inventory = Engine().CreateObject("Inventory")->AddComponent<FakeInventory>();
    // The wizard refers to its inventory as a scene component, which is why the fake is both a
    // component and an IInventoryWizard.
    wizard->uiInventoryWizard = Platform::Ref<Platform::SceneComponent>(inventory);
    // The collection page already has a tabs section of its own. The tabs are searched below this
    // new section only, so exactly its four are found.
    auto* section =
        wizard->packPageItems->Append(Platform::TemplateRegistry::FindOrLoad("Templates/InventoryTabsPack"));
    ASSERT_NE(section, nullptr);
    Frames(1);
    auto tabs = section->Object().GetComponentsInChildren<BannerTabButtonHandler>();
    ASSERT_EQ(tabs.size(), 4u);
    const InventoryFilter order[] = {InventoryFilter::Items, InventoryFilter::Weapons, InventoryFilter::Arrows,
                                     InventoryFilter::Spells};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs[i]->inventoryFilter, order[i]);
    EXPECT_EQ(tabs[2]->iconSpriteRenderer->Sprite()->Name(), "ArrowsTabIcon");
    EXPECT_TRUE(tabs[0]->selection->ActiveSelf());

    tabs[2]->uiItem->SimulateClick();
    EXPECT_EQ(BannerTabButtonHandler::activeFilter, InventoryFilter::Arrows);
    // The 3 is the number of the Arrows filter and not the index of its tab, which is 2. Clearing
    // has to come first, or the old items would stay beside the new ones.
    EXPECT_EQ(inventory->calls, (std::vector<std::string>{"clear", "setup", "populate 3"})) << "refilled at once";
    EXPECT_TRUE(tabs[0]->selection->ActiveSelf()) << "the mark moves on the next frame";
    Frames(1);
    EXPECT_FALSE(tabs[0]->selection->ActiveSelf());
    EXPECT_TRUE(tabs[2]->selection->ActiveSelf());

    // A number outside the filter kinds must throw and not quietly show some other tab.
    tabs[1]->inventoryFilter = static_cast<InventoryFilter>(9);
    EXPECT_THROW(tabs[1]->UpdateView(), std::out_of_range);
}

// Titles are told from packs by their type and compared by their shown text, which is Russian
// because the fixture sets that language. Packs are compared by object name.
TEST_F(MenuPagesTest, TheCollectionPageIsBuiltInItsOrderAndItsLengthOnlyGrowsUnlessForced) {
    OpenMenu();
    std::vector<std::string> rows;
    for (auto* item : wizard->packPageItems->Items()) {
        auto* title = dynamic_cast<Mirelock::UI::PackUI::PackTitleItem*>(item);
        rows.push_back(title ? "title " + title->Title() : item->Object().Name());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"title Герои", "KnightsPack(Clone)", "WeaponsPack(Clone)",
                                              "ArrowsPack(Clone)", "title Заклинания", "SpellsPack(Clone)",
                                              "title Усилители", "BoostersPack(Clone)", "InventoryTabsPack(Clone)"}));
    auto* list = wizard->packScrollableArea.Get();
    // Measured before the last section is removed, so it can serve as the old length in both
    // checks that follow.
    const float total = wizard->packPageItems->GetTotalMainSize();
    EXPECT_FLOAT_EQ(list->ContentLength(), total);
    wizard->packPageItems->Remove(wizard->packPageItems->Items().back());
    wizard->UpdatePackPageContentLength(false);
    EXPECT_FLOAT_EQ(list->ContentLength(), total) << "it never shrinks unless forced";
    wizard->UpdatePackPageContentLength(true);
    EXPECT_LT(list->ContentLength(), total);
    // The save's loot hand-over reaches the menu's reload.
    ASSERT_TRUE(Mirelock::App::ShellHooks::ReloadInventory);
}

// Goes through the receivers of the key in order: the top message window, a focus overlay, a
// custom action, and last the quit. Each step also checks that the app has not asked to quit too
// early.
TEST_F(MenuPagesTest, TheBackKeyClosesTheTopWindowIsIgnoredUnderAFocusOverlayAndElseQuits) {
    OpenMenu();
    auto* first = Mirelock::UI::Windows::OpenMessageWindow("Первое");
    auto* second = Mirelock::UI::Windows::OpenMessageWindow("Второе");
    bool cancelled = false;
    // The key has to run the window's cancel action as well as close it.
    second->SetCancelAction([&cancelled] { cancelled = true; });
    Frames(2);
    In().PressKey(Platform::KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(second->isClosedAlready);
    EXPECT_FALSE(first->isClosedAlready);
    EXPECT_FALSE(Platform::AppHost::QuitRequested());
    In().PressKey(Platform::KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(first->isClosedAlready);
    Engine().Advance(0.6f);

    auto* focus = Mirelock::UI::Windows::OpenFocusWindow();
    Frames(1);
    In().PressKey(Platform::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(focus->isClosedAlready);
    EXPECT_FALSE(Platform::AppHost::QuitRequested());
    // The key cannot close the focus window, so it is removed by hand; left open it would swallow
    // the presses that follow.
    Engine().DestroyNow(&focus->Object());

    int custom = 0;
    Mirelock::UI::UIWizard::customESCAction = [&custom] { ++custom; };
    In().PressKey(Platform::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(custom, 1);
    EXPECT_FALSE(Platform::AppHost::QuitRequested());
    // The action refers to a local variable, so it must be gone before the test ends. Clearing it
    // also opens the way to the quit checked next.
    Mirelock::UI::UIWizard::customESCAction = nullptr;

    Platform::LogCapture capture;
    In().PressKey(Platform::KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(Platform::AppHost::QuitRequested());
    EXPECT_TRUE(capture.Contains("quit"));
}

}  // namespace
