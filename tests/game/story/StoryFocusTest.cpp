// The focus steps: the overlay's hole, pointer and lifted item, and the named operations on the menu's lists, the
// collection's packs and the battle's booster bar; a missing target gives none and a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/shell/CardHandles.h"
#include "game/shell/VeskWeaponJson.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/story/StorySteps.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/ui/LayoutBox.h"
#include "platform/ui/ScrollArea.h"

namespace {

using Mirelock::UI::FocusWindow;
using Mirelock::UI::MessageWindow;
using Mirelock::VeskStory::StorySteps;
using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;

// Opens focus overlays through StorySteps and compares what they show with positions worked out
// from the targets' own nodes and layout boxes. OnlyHole, Pointer and CloudText read an open
// overlay back, while SlotCentre and Covers say where its hole belongs. A test that opens several
// overlays closes each and advances 0.6 seconds before the next, so one overlay's lifted item or
// hole does not mix with another's. The shown inventory tab is static state shared by all tests,
// so TearDown sets it again.
class StoryFocusTest : public StoryTest::StoryTestBase {
protected:
    // The filter is static and outlives the test's engine objects. The pack test switches it to
    // weapons, and without this line a later test in the same process would start on whatever tab
    // was left.
    void TearDown() override {
        Mirelock::UI::BannerTabButtonHandler::activeFilter = Mirelock::UI::InventoryFilter::Items;
        StoryTestBase::TearDown();
    }
    struct Hole {
        Vec3 centre;
        Vec2 size;
        bool masked;
    };
    // The centre is a world position, but the size is the mask's local rectangle times the hole's
    // own scale: a 1 by 1 rectangle scaled by 300 and 140 reads as 300 by 140. A scale on a parent
    // would not show in it. The count is checked with EXPECT because ASSERT needs a function
    // returning void.
    static Hole OnlyHole(MessageWindow& window) {
        FocusWindow* focus = Focus(&window);
        EXPECT_EQ(focus->Holes().size(), 1u);
        const SceneObject& hole = *focus->Holes().at(0).Get();
        const auto* mask = hole.GetComponent<Platform::SpriteClipMask>();
        const Platform::Rect r = mask->LocalRect();
        const Vec3 s = hole.Node().LocalScale();
        return {hole.Node().Position(), {r.width * s.x, r.height * s.y}, mask->Enabled()};
    }
    // Searches direct children only and takes the first whose name begins with PointingHand; rfind
    // from position 0 can match only at the start, so a suffix on the name does no harm. Gives
    // null when there is no hand, which callers must check before use.
    static SceneObject* Pointer(MessageWindow& window) {
        for (const auto& child : window.Object().Children())
            if (child->Name().rfind("PointingHand", 0) == 0) return child.get();
        return nullptr;
    }
    static std::string CloudText(MessageWindow& window) {
        return Focus(&window)->cloudText->GetComponentInChildren<Platform::TextLabel>()->Text();
    }
    // Where the hole of a list item lies: half a slot right of and below the top-left corner of its layout box.
    static Vec3 SlotCentre(const SceneObject& item, Vec2 slot) {
        const auto* box = item.GetComponent<Platform::LayoutBox>();
        // With y growing upwards, the top-left corner is the smallest x and the largest y of the
        // box. The half slot is added after the change to world space, so slot sizes count in
        // world units: a corner at (100, 50) with a 212 by 173 slot gives (206, -36.5).
        const Vec3 corner = item.Node().TransformPoint(Vec3(box->GetMinBounds().x, box->GetMaxBounds().y, 0));
        return {corner.x + slot.x / 2, corner.y - slot.y / 2, 0};
    }
    // Whether the hole covers the middle of the item's layout box.
    static bool Covers(const Hole& hole, const SceneObject& item) {
        // A check that does not depend on the slot size a test expects: it fails if a hole sits at
        // the computed corner but misses the item's real middle. Edges do not count, so a hole 212
        // wide centred on x 206 covers middles strictly between 100 and 312.
        const auto* box = item.GetComponent<Platform::LayoutBox>();
        const Vec3 mid = item.Node().TransformPoint((box->GetMinBounds() + box->GetMaxBounds()) * 0.5f);
        return std::abs(mid.x - hole.centre.x) < hole.size.x / 2 && std::abs(mid.y - hole.centre.y) < hole.size.y / 2;
    }
    template <class T>
    T& Find() {
        T* found = StorySteps::FindStaying<T>();  // not a row a rebuild has just dropped
        // A reference cannot report absence and ASSERT cannot be used in a function that returns
        // one, so a missing object is thrown. The test framework turns the exception into a
        // failure that names the type and ends the test's body.
        if (!found) throw std::runtime_error("no " + std::string(T::StaticType().name));
        return *found;
    }
    static Platform::ScrollArea& PackScroll(Mirelock::UI::VeskUIPageHelper& helper) {
        return *helper.packScrollableArea.Get();
    }
};

TEST_F(StoryFocusTest, TheOverlayCutsOneHoleOnTheTargetPointsAtItAndLiftsTheItemUntilItCloses) {
    SceneObject* button = Engine().CreateObject("Button");
    button->Node().SetLocalPosition(Vec3(120, -340, -5));
    // The cast gives both list elements the same type; a bare nullptr beside a pointer would leave
    // the list's type undeducible. The pass without an item runs first, with the button at the
    // same place but not handed over, so the final position check also shows that it was left
    // alone.
    for (SceneObject* item : {static_cast<SceneObject*>(nullptr), button}) {
        SCOPED_TRACE(item ? "with an item" : "without an item");
        MessageWindow* window = StorySteps::OpenFocusWindow("Нажмите сюда", Vec3(120, -340, -5), Vec2(300, 140), item);
        ASSERT_NE(window, nullptr);
        const Hole hole = OnlyHole(*window);
        EXPECT_FLOAT_EQ(hole.centre.x, 120);
        EXPECT_FLOAT_EQ(hole.centre.y, -340);
        EXPECT_FLOAT_EQ(hole.size.x, 300);
        EXPECT_FLOAT_EQ(hole.size.y, 140);
        EXPECT_EQ(hole.masked, item == nullptr) << "the clip mask only without an item to lift";
        EXPECT_EQ(CloudText(*window), "Нажмите сюда");
        SceneObject* pointer = Pointer(*window);
        ASSERT_NE(pointer, nullptr);
        EXPECT_FLOAT_EQ(pointer->Node().Position().x, 120);
        EXPECT_FLOAT_EQ(pointer->Node().Position().y, -340);
        // Smaller z is nearer to the viewer. The whole order expected with an item is hand, then
        // button, then shade, and the comparisons use world z because the three need not share a
        // parent.
        EXPECT_LT(pointer->Node().Position().z, window->Node().Position().z) << "in front of the shade";
        if (item) {
            EXPECT_FLOAT_EQ(button->Node().LocalPosition().z, FocusWindow::kLiftedZ);
            const float shade = Focus(window)->shadow->Node().Position().z;
            EXPECT_LT(button->Node().Position().z, shade) << "the lifted item shows in front of the shade";
            EXPECT_LT(pointer->Node().Position().z, button->Node().Position().z) << "and the hand in front of it";
        }
        StorySteps::Close(window);
        Seconds(0.6f);
        EXPECT_TRUE(WindowsNamed("FocusView").empty());
        // Compares all three coordinates, so it catches a z left at the lifted value as well as a
        // shift in x or y. The 0.6 seconds before it let the closing run to its end.
        EXPECT_EQ(button->Node().LocalPosition(), Vec3(120, -340, -5)) << "put back when the overlay goes";
    }
}

TEST_F(StoryFocusTest, AButtonsHoleIsOnItsTouchItemAndTheBottomMenuOperationPointsAtTheSecondButton) {
    OpenMenu();
    auto& handler = Find<Mirelock::UI::BottomMenuButtonHandler>();
    MessageWindow* window = StorySteps::FocusOnButtonComponent<Mirelock::UI::BottomMenuButtonHandler>("Кнопка");
    ASSERT_NE(window, nullptr);
    // The overlay is expected on the object of the handler's uiItem, which need not be the
    // handler's own object. No size is passed to the step, so the hole falls back to the default
    // button size.
    SceneObject& touch = handler.uiItem->Object();
    EXPECT_FLOAT_EQ(OnlyHole(*window).centre.x, touch.Node().Position().x);
    EXPECT_FLOAT_EQ(OnlyHole(*window).size.x, StorySteps::kDefaultButtonSize.x);
    EXPECT_EQ(Focus(window)->prevItem.Get(), &touch);
    StorySteps::Close(window);
    Seconds(0.6f);

    auto items = Find<Mirelock::UI::BottomMenuButtonItems>().Items();
    // Two buttons are needed because the operation takes index 1. ASSERT stops the test here,
    // before items[1] would read past the end of a shorter list.
    ASSERT_GE(items.size(), 2u);
    window = StorySteps::FocusOnBottomMenuItem("Сюда");
    ASSERT_NE(window, nullptr);
    const Hole hole = OnlyHole(*window);
    const Vec3 expected = SlotCentre(items[1]->Object(), Vec2(212, 173));
    EXPECT_FLOAT_EQ(hole.centre.x, expected.x);
    EXPECT_FLOAT_EQ(hole.centre.y, expected.y);
    EXPECT_FLOAT_EQ(hole.size.x, 212);
    EXPECT_FLOAT_EQ(hole.size.y, 173);
    EXPECT_EQ(Focus(window)->prevItem.Get(), &items[1]->Object()) << "the second button, not the first";
    EXPECT_TRUE(Covers(hole, items[1]->Object()));
    EXPECT_LT(items[1]->Node().Position().z, Focus(window)->shadow->Node().Position().z);
    EXPECT_FALSE(hole.masked);
    Seconds(0.5f);
    Picture("bottom-menu-focus");
}

TEST_F(StoryFocusTest, ThePackOperationsFocusTheFirstCellOfTheirPackAfterTheirScrollAndFilter) {
    auto save = Save();
    // The spare sword gives the weapons pack a cell. It also serves the boosters case, which shows
    // that its first cell is no longer this sword once the tab has changed.
    save->AddWeapon("Sword_1");
    save->resources.insert_or_assign("Meat", 2);  // the items tab has a cell
    OpenMenu();
    struct Case {
        const char* name;
        std::function<MessageWindow*(const std::string&)> focus;
        std::function<SceneObject&()> pack;  // the wizard whose first cell is meant
        Vec2 slot;
        float scroll;  // the collection's scroll afterwards; below 0: untouched
        // True where the cloud text is expected at local y -600 instead of -430; of these cases
        // only the inventory one is.
        bool lowered;
    };
    using namespace Mirelock::UI;
    const Vec2 card = StorySteps::_defaultSlotSize;
    const std::vector<Case> cases = {
        {"arrows",
         StorySteps::FocusOnArrowPackItem,
         [this]() -> SceneObject& { return Find<PackUI::ArrowsPackGroupWizard>().Object(); },
         {160, 486},
         -1,
         false},
        {"weapons", StorySteps::FocusOnWeaponPackItem,
         [this]() -> SceneObject& { return Find<PackUI::WeaponsPackGroupWizard>().Object(); }, card, -1, false},
        {"spells", StorySteps::FocusOnSpellPackItem,
         [this]() -> SceneObject& { return Find<PackUI::TrinketsPackGroupWizard>().Object(); }, card, 0.4f, false},
        {"boosters", StorySteps::FocusOnBoosterPackItem,
         [this]() -> SceneObject& { return Find<Inventory::InventoryItemsPackGroupWizard>().Object(); }, card, 1.0f,
         false},
        {"inventory", StorySteps::FocusOnInventoryPackItem,
         [this]() -> SceneObject& { return Find<Inventory::InventoryItemsPackGroupWizard>().Object(); }, card, -1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state, since earlier ones move the scroll and may change
        // the tab. The value 0.1 differs from both scroll targets, 0.4 and 1.0, so an operation
        // that should leave the scroll alone is told apart from one that moves it.
        PackScroll(*helper).SetValue(0.1f);
        BannerTabButtonHandler::activeFilter = InventoryFilter::Weapons;  // the weapons tab shown
        wizard->ReloadInventory();
        MessageWindow* window = c.focus("Карта");
        ASSERT_NE(window, nullptr);
        // The cells are fetched after the operation, not before, because the boosters step
        // rebuilds the rows and earlier pointers would belong to dropped ones. Find passes over
        // rows that are about to go.
        auto cells = c.pack().GetComponentInChildren<PackUI::PackPageItems>()->Items();
        ASSERT_FALSE(cells.empty());
        const Hole hole = OnlyHole(*window);
        const Vec3 expected = SlotCentre(cells[0]->Object(), c.slot);
        EXPECT_FLOAT_EQ(hole.centre.x, expected.x);
        EXPECT_FLOAT_EQ(hole.centre.y, expected.y);
        EXPECT_FLOAT_EQ(hole.size.x, c.slot.x);
        EXPECT_FLOAT_EQ(hole.size.y, c.slot.y);
        EXPECT_EQ(Focus(window)->prevItem.Get(), &cells[0]->Object());
        EXPECT_TRUE(Covers(hole, cells[0]->Object()));
        EXPECT_FLOAT_EQ(PackScroll(*helper).Value(), c.scroll < 0 ? 0.1f : c.scroll);
        EXPECT_FLOAT_EQ(Focus(window)->cloudText->Node().LocalPosition().y, c.lowered ? -600.0f : -430.0f);
        // Only the boosters case has a scroll of 1.0, so this picks it out; the value is a copied
        // literal, which makes the exact comparison sound. It is the one case here that must also
        // move from the weapons tab to the items tab.
        if (c.scroll == 1.0f) {
            EXPECT_EQ(BannerTabButtonHandler::activeFilter, InventoryFilter::Items);
            // Rebuilt for the items tab: the first cell holds a supply, not the spare sword.
            auto* holder = cells[0]->Object().GetComponentInChildren<CardUI::CardUITemplateHolder>();
            ASSERT_NE(holder, nullptr);
            EXPECT_NE(holder->weaponJson->name, "Sword_1");
        }
        StorySteps::Close(window);
        Seconds(0.6f);
    }
}

TEST_F(StoryFocusTest, TheChestSlotAndTheBoosterSlotOperationsTakeTheFirstSlot) {
    OpenMenu();
    auto& bar = Find<Mirelock::UI::Chests::ChestSlotsHandler>();
    ASSERT_FALSE(bar.chestSlotItems.empty());
    MessageWindow* window = StorySteps::FocusOnSlot1("Сундук");
    ASSERT_NE(window, nullptr);
    Hole hole = OnlyHole(*window);
    // A chest slot is drawn round its origin: the hole is centred there.
    Vec3 expected = bar.chestSlotItems[0]->Node().Position();
    EXPECT_FLOAT_EQ(hole.centre.x, expected.x);
    EXPECT_FLOAT_EQ(hole.centre.y, expected.y);
    EXPECT_FLOAT_EQ(hole.size.x, 241);
    EXPECT_FLOAT_EQ(hole.size.y, 299);
    StorySteps::Close(window);
    Seconds(0.6f);

    using Mirelock::Battlefield::Board::Booster::BoosterWizard;
    // The menu has no booster bar, so one is made on a bare object. Build comes before the slots
    // are read, and at least two slots are required so that taking the first is a real choice.
    BoosterWizard* boosters = BoosterWizard::MakeBar(*Engine().CreateObject("Hud"), Vec3(0, -700, 0));
    boosters->Build();
    auto slots = boosters->boosterSlotItems->Items();
    ASSERT_GE(slots.size(), 2u);
    window = StorySteps::FocusOnBoosterSlotItem("Усилитель");
    ASSERT_NE(window, nullptr);
    hole = OnlyHole(*window);
    expected = SlotCentre(slots[0]->Object(), Vec2(154, 77));
    EXPECT_FLOAT_EQ(hole.centre.x, expected.x);
    EXPECT_FLOAT_EQ(hole.centre.y, expected.y);
    EXPECT_FLOAT_EQ(hole.size.x, 154);
    EXPECT_EQ(Focus(window)->prevItem.Get(), &slots[0]->Object());
    EXPECT_TRUE(Covers(hole, slots[0]->Object()));
}

TEST_F(StoryFocusTest, AMissingTargetGivesNoneAndAWarning) {
    using namespace Mirelock::UI;
    struct Case {
        const char* name;
        std::function<MessageWindow*()> focus;
        const char* logged;
    };
    // The menu is never opened in this test, so the other targets do not exist at all. This list
    // does exist but holds one item, which separates a missing index from a missing list: the
    // operation asks for index 1 and only index 0 is there.
    SceneObject* lone = Engine().CreateObject("LoneMenu");
    auto* list = lone->AddComponent<BottomMenuButtonItems>();
    list->AddInstance(Engine().CreateObject("Only")->AddComponent<BottomMenuButtonItem>());
    const std::vector<Case> cases = {
        {"a list of one", [] { return StorySteps::FocusOnBottomMenuItem("x"); }, "has no item 1"},
        {"no chest bar", [] { return StorySteps::FocusOnSlot1("x"); }, "ChestSlotsHandler"},
        {"no pack", [] { return StorySteps::FocusOnWeaponPackItem("x"); }, "WeaponsPackGroupWizard"},
        {"no button", [] { return StorySteps::FocusOnButtonComponent<BannerTabButtonHandler>("x"); },
         "BannerTabButtonHandler"},
        {"no booster bar", [] { return StorySteps::FocusOnBoosterSlotItem("x"); }, "BoosterSlotItems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a warning from an earlier one from satisfying the
        // checks below.
        Platform::LogCapture capture;
        EXPECT_EQ(c.focus(), nullptr);
        EXPECT_TRUE(capture.Contains("story: focus target missing")) << c.logged;
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_TRUE(WindowsNamed("FocusView").empty()) << "no overlay left behind";
    }
}

}  // namespace
