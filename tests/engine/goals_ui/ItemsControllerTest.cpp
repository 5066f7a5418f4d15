/*
 * Checks how item lists place, re-place and remove their children. A list builds an item from a
 * template, reads its size from a LayoutBox and sets its local position according to the layout
 * rules. The tests add items through AddOne and compare positions in list order. They cover
 * uniform lists, adaptive lists that use the items' own widths, and the ice cube list that also
 * sets depth. Removed items leave the list immediately but their objects live until the frame
 * ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/goals_ui/IceCubeItems.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"

namespace {

using namespace Quorvane::Match3::Items::Common;
using Platform::Vec3;

class TestItem : public ItemController {
    PLATFORM_TYPE(TestItem, ItemController, "Tests.TestItem")
};

// The type macro names SceneComponent as the parent here, although the C++ base is the list
// template.
class TestList : public ItemsController<TestItem> {
    PLATFORM_TYPE(TestList, Platform::SceneComponent, "Tests.TestList")
};

class TestAdaptiveList : public AdaptiveItemsController<TestItem> {
    PLATFORM_TYPE(TestAdaptiveList, Platform::SceneComponent, "Tests.TestAdaptiveList")
};

// The box runs from the origin to (w, h), so the item's size equals the arguments. They are
// captured by value because the builder runs later, after this function has returned. The cast to
// int shortens only the name.
Platform::ObjectTemplate SizedItem(float w, float h) {
    return Platform::ObjectTemplate("Item" + std::to_string(int(w)) + "x" + std::to_string(int(h)),
                                    [w, h](Platform::SceneObject& o) {
                                        o.AddComponent<Platform::LayoutBox>()->SetBounds(Vec3(0, 0, 0), Vec3(w, h, 0));
                                        o.AddComponent<TestItem>();
                                    });
}

// Local positions are used, so results do not depend on where the list itself stands.
std::vector<Vec3> Positions(const ItemsControllerBase<TestItem>& list) {
    std::vector<Vec3> out;
    for (TestItem* item : list.Items()) out.push_back(item->Node().LocalPosition());
    return out;
}

void ExpectPositions(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    // A failed ASSERT leaves this helper alone, not the calling test, but it does prevent indexing
    // past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "item " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "item " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << "item " << i;
    }
}

class ItemsControllerTest : public ::testing::Test {
protected:
    // Puts a new list on its own object. The cast picks the rules base of the list, so one
    // assignment replaces all layout settings and touches nothing else in it.
    template <class L>
    L* MakeList(const ItemsLayoutRules& rules) {
        auto* list = engine.CreateObject("List")->AddComponent<L>();
        static_cast<ItemsLayoutRules&>(*list) = rules;
        return list;
    }

    Platform::Engine engine;
};

// The last two numbers in the rules limit the line length: the fifth wraps horizontal lists and
// the fourth wraps vertical ones, with 0 meaning no wrap. The sizes w and h are the steps along x
// and y.
struct LayoutCase {
    std::string name;
    ItemsLayoutRules rules;
    float w, h;
    int count;
    std::vector<Vec3> expected;
};

TEST_F(ItemsControllerTest, PlacesItemsByTheLayoutTable) {
    using L = ItemsLayout;
    using A = ItemsAlignment;
    using D = ItemsDirection;
    // In the centred grid a full line is 3 * 40 = 120 wide, so lines start at -60. The second line
    // has two items and still starts at -60, so it is not centred by its own length. Inverse
    // direction flips the step along the line only: rows of two go to x -10, while the next row
    // still goes down to y -7. In the vertical case the third item exceeds the limit of 2 and
    // opens a column at x 10.
    const std::vector<LayoutCase> cases = {
        {"grid of three, left",
         {L::Horizontal, A::Left, D::Default, 0, 3},
         40,
         20,
         5,
         {{0, 0, 0}, {40, 0, 0}, {80, 0, 0}, {0, -20, 0}, {40, -20, 0}}},
        {"grid of three, centred",
         {L::Horizontal, A::Center, D::Default, 0, 3},
         40,
         20,
         5,
         {{-60, 0, 0}, {-20, 0, 0}, {20, 0, 0}, {-60, -20, 0}, {-20, -20, 0}}},
        {"one endless column",
         {L::Vertical, A::Left, D::Default, 0, 0},
         30,
         15,
         3,
         {{0, 0, 0}, {0, -15, 0}, {0, -30, 0}}},
        {"one endless column, inverse",
         {L::Vertical, A::Left, D::Inverse, 0, 0},
         30,
         15,
         3,
         {{0, 0, 0}, {0, 15, 0}, {0, 30, 0}}},
        {"inverse rows of two keep new lines going down",
         {L::Horizontal, A::Left, D::Inverse, 0, 2},
         10,
         7,
         4,
         {{0, 0, 0}, {-10, 0, 0}, {0, -7, 0}, {-10, -7, 0}}},
        {"vertical columns of two fill to the right",
         {L::Vertical, A::Left, D::Default, 2, 0},
         10,
         7,
         3,
         {{0, 0, 0}, {0, -7, 0}, {10, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = MakeList<TestList>(c.rules);
        list->Item = SizedItem(c.w, c.h);
        for (int i = 0; i < c.count; ++i) list->AddOne();
        ExpectPositions(Positions(*list), c.expected);
    }
}

// The first item is displaced on purpose, so its position after the second AddOne tells whether
// the list touched it. A centred list has to move it, because each added item widens the line and
// shifts its start; a left list starts at 0 whatever the count.
TEST_F(ItemsControllerTest, CentredListRelaysEveryItemButLeftListOnlyPlacesTheNewOne) {
    for (auto alignment : {ItemsAlignment::Left, ItemsAlignment::Center}) {
        auto* list = MakeList<TestList>({ItemsLayout::Horizontal, alignment, ItemsDirection::Default, 0, 0});
        list->Item = SizedItem(10, 10);
        TestItem* first = list->AddOne();
        first->Node().SetLocalPosition(Vec3(500, 500, 0));  // moved by someone else
        list->AddOne();
        const Vec3 p = first->Node().LocalPosition();
        if (alignment == ItemsAlignment::Left)
            EXPECT_EQ(p.x, 500.0f);
        else
            EXPECT_FLOAT_EQ(p.x, -10.0f);  // total 20, line starts at -10
    }
}

TEST_F(ItemsControllerTest, AdaptiveListStepsByEachItemsOwnWidth) {
    auto* left =
        MakeList<TestAdaptiveList>({ItemsLayout::Horizontal, ItemsAlignment::Left, ItemsDirection::Default, 0, 2});
    for (float w : {10.0f, 30.0f, 20.0f}) {
        Platform::ObjectTemplate t = SizedItem(w, 5);
        // The template is passed per call and the list's own Item stays unset, which lets one list
        // hold items of different widths. Each starts where the previous ones end: 0, then 10,
        // then 10 + 30 = 40.
        left->AddOne(&t);
    }
    ExpectPositions(Positions(*left), {{0, 0, 0}, {10, 0, 0}, {40, 0, 0}});  // Columns ignored: one line
    EXPECT_FLOAT_EQ(left->GetTotalMainSize(), 60.0f);

    // Centred without a template: uniform step of the widest item from -total/2.
    auto* centred =
        MakeList<TestAdaptiveList>({ItemsLayout::Horizontal, ItemsAlignment::Center, ItemsDirection::Default, 0, 0});
    for (float w : {10.0f, 30.0f, 20.0f}) {
        Platform::ObjectTemplate t = SizedItem(w, 5);
        centred->AddOne(&t);
    }
    // The widths add up to 60, so the line starts at -30, and the widest item gives a step of 30.
    ExpectPositions(Positions(*centred), {{-30, 0, 0}, {0, 0, 0}, {30, 0, 0}});
}

TEST_F(ItemsControllerTest, RemoveClosesTheGapUnlessPositionsAreKept) {
    for (bool keep : {false, true}) {
        auto* list = MakeList<TestList>({ItemsLayout::Horizontal, ItemsAlignment::Left, ItemsDirection::Default, 0, 0});
        list->Item = SizedItem(10, 10);
        std::vector<TestItem*> items;
        for (int i = 0; i < 3; ++i) items.push_back(list->AddOne());
        Platform::Ref<TestItem> removed(items[0]);
        // Removing the first item exposes the difference: the other two stay at 10 and 20 when
        // positions are kept, or move to 0 and 10. The count drops at once in both cases.
        list->Remove(items[0], keep);
        ASSERT_EQ(list->Count(), 2);
        if (keep)
            ExpectPositions(Positions(*list), {{10, 0, 0}, {20, 0, 0}});
        else
            ExpectPositions(Positions(*list), {{0, 0, 0}, {10, 0, 0}});
        engine.AdvanceFrames(1);
        EXPECT_FALSE(removed);
    }
}

TEST_F(ItemsControllerTest, ClearDestroysItemsAtTheEndOfTheFrame) {
    auto* list = MakeList<TestList>({});
    list->Item = SizedItem(10, 10);
    Platform::Ref<TestItem> a(list->AddOne());
    // The list is empty right away although its item objects still exist, so the count and the Ref
    // disagree until the frame ends.
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(a);  // still answers during this frame
    engine.AdvanceFrames(1);
    EXPECT_FALSE(a);
}

TEST_F(ItemsControllerTest, InvalidAlignmentAndMissingSizesRaise) {
    auto* list = MakeList<TestList>({});
    EXPECT_THROW(list->MainSize(), std::logic_error);  // no template, no items
    // The value 7 matches no alignment. The exception wanted next is out_of_range, a subclass of
    // logic_error, so a plain logic_error about sizes would not satisfy the check.
    list->Alignment = static_cast<ItemsAlignment>(7);
    EXPECT_THROW(list->GetPositionByIndex(0), std::out_of_range);
}

// Depth depends on the index given to Init, dropping by 0.1 for every full three: index 8 gives 8
// / 3 = 2 in whole numbers, hence -0.2.
TEST_F(ItemsControllerTest, IceCubeIconsStackInGroupsOfThree) {
    using Quorvane::Match3::Mechanic::Behaviour::IceCube::IceCubeItem;
    using Quorvane::Match3::Mechanic::Behaviour::IceCube::IceCubeItems;
    auto* list = MakeList<IceCubeItems>({});
    list->Item = Platform::ObjectTemplate("IceCube", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::LayoutBox>()->SetBounds(Vec3(0, 0, 0), Vec3(20, 20, 0));
        o.AddComponent<IceCubeItem>();
    });
    for (int i = 0; i < 9; ++i) ASSERT_NE(list->AddOne(), nullptr);
    const std::vector<IceCubeItem*> icons = list->Items();
    // Init runs after all nine icons are placed, so the x checks below can show that it changes
    // depth without disturbing the row.
    for (int i = 0; i < 9; ++i) icons[i]->Init(i);
    const float depths[] = {0, 0, 0, -0.1f, -0.1f, -0.1f, -0.2f, -0.2f, -0.2f};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(icons[i]->Node().LocalPosition().z, depths[i], 1e-6f) << "icon " << i;
    EXPECT_NEAR(icons[0]->Node().LocalPosition().x, 0.0f, 1e-4f) << "stacking keeps the list's layout";
    // Eight steps of the 20 wide icon put the ninth at 160.
    EXPECT_NEAR(icons[8]->Node().LocalPosition().x, 160.0f, 1e-4f);
}

}  // namespace
