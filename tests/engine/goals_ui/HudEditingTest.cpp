// The HUD's level-editing side on a headless board scene: counter steps and their bounds, board size changes,
// selection of counters, goal amounts, the second-part save rule, the mechanics panel and the clipboard.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/Collectables.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/ResponsiveUIElements.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/TargetSimpleWrappedItems.h"
#include "engine/goals_ui/WrappedItems.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/pieces/EggToken.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/json/JsonRecord.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"
#include "tests/engine/core/BoardScene.h"
#include "tools/editor/EditorSelectionHandler.h"

namespace {

using Mirelock::Tools::EditorSelectionHandler;
using Quorvane::Match3::As;
using Quorvane::Match3::EggToken;
using Quorvane::Match3::ICanUpdateTarget;
using Quorvane::Match3::IClampedCollectable;
using Quorvane::Match3::ICollectableMechanic;
using Quorvane::Match3::JsonMechanic;
using Quorvane::Match3::PuzzleTarget;
using Quorvane::Match3::PuzzleTargetInst;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::M3EditorUI::MechanicValueItemController;
using Quorvane::Match3::M3EditorUI::MechanicValueItemsController;
using Quorvane::Match3::M3EditorUI::MechanicViewItemController;
using Quorvane::Match3::M3EditorUI::MechanicViewItemsController;
using Quorvane::Match3::M3EditorUI::SelectableUIItem;
using Quorvane::Match3::M3EditorUI::ToolbarTiles;
using Quorvane::Match3::UI::M3UIController;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconController;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController;

// Puts the label on a child of its own and hands back a borrowed pointer; the parent's object tree
// owns the component. Callers that drop the result leave the child's name as the way to find it
// again.
Platform::TextSprite* AddText(Platform::SceneObject& parent, const std::string& name) {
    return parent.CreateChild(name)->AddComponent<Platform::TextSprite>();
}

// A counter icon the editor can select: text, picture holder and the "0,0" marker.
Platform::ObjectTemplate CounterIcon() {
    // The builder lambda captures nothing, so the template can be returned and stored in a
    // controller without holding on to anything local. The same is true of the two templates
    // below.
    return Platform::ObjectTemplate("CounterIcon", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::LayoutBox>()->SetBounds({0, 0, 0}, {60, 60, 0});
        auto* icon = o.AddComponent<ValueItemIconController>();
        // The text is wired by hand here, while the picture holder and the marker are left as
        // named children.
        icon->textMesh = Platform::MakeRef(AddText(o, "Text"));
        o.CreateChild("Sprite");
        o.CreateChild("0,0");
        // SelectableOf looks for this component on the icon controller's own object, not on its
        // children, so the two have to stay on one object.
        o.AddComponent<SelectableUIItem>();
    });
}

// One key and number line of a mechanic's block. No reference to the labels is set here, so
// "title" and "value" have to keep these names.
Platform::ObjectTemplate ValueRow() {
    return Platform::ObjectTemplate("ValueRow", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::LayoutBox>()->SetBounds({0, 0, 0}, {100, 20, 0});
        AddText(o, "title");
        AddText(o, "value");
        o.AddComponent<MechanicValueItemController>();
    });
}

// One mechanic of the panel, with a caption and a nested list of rows. Lists nest here: the panel
// builds blocks from this template, and each block's "Items" child builds its rows from ValueRow.
Platform::ObjectTemplate MechanicBlock() {
    return Platform::ObjectTemplate("MechanicBlock", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::LayoutBox>()->SetBounds({0, 0, 0}, {100, 80, 0});
        AddText(o, "title");
        o.CreateChild("Sprite");
        // The row template is set on the list while the block is being built, so a block already
        // knows how to make its rows when its values arrive.
        o.CreateChild("Items")->AddComponent<MechanicValueItemsController>()->Item = ValueRow();
        o.AddComponent<MechanicViewItemController>();
    });
}

using Kind = Quorvane::Match3::PuzzleTargetType;

// A collectable whose goal amount never drops below the pieces on the board (here 3).
class ClampedPiece : public ICollectableMechanic, public IClampedCollectable {
public:
    // The method bears the enum's own name and hides it inside the class. That is why the return
    // type is spelled in full and the value goes through the Kind alias declared outside.
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override { return Kind::Cones; }
    // Lower bound 3, no real upper bound. The goal test expects the bound to work on the way up: a
    // first +1 would make 1 and is lifted to 3, while a later -2 takes 3 down to 1.
    std::array<int, 2> GetClampRange() const override { return {3, INT_MAX}; }
};

class FreePiece : public ICollectableMechanic {
public:
    // Has no clamp interface and no board count, so its goal follows the steps exactly: +1 on a
    // missing goal gives 1, and -1 then brings it to 0.
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override { return Kind::Nuts; }
};

// A goal counted from the board: it recounts instead of taking steps.
class BoardCountedPiece : public ICollectableMechanic, public ICanUpdateTarget {
public:
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override { return Kind::Eggs; }
    // Counts its calls and leaves the goal alone. An amount that is still 4 after a +1 therefore
    // shows that the step itself was not applied.
    void UpdateTarget() override { ++recounts; }
    bool CanChangeCollectableNumber() const override { return false; }
    int recounts = 0;
};

// A goal whose icon carries the collectable the editor steps.
class BeetleGoal : public PuzzleTargetInst {
public:
    // Type, icon and counts are fixed here, so the touch test depends on no real goal's icon or on
    // what lies on the board.
    Kind Type() const override { return Kind::Beetles; }
    IconMaker IconGO() const override {
        // Each call of the maker creates a fresh object through the global engine, so it may run
        // only while the scene's engine is alive. The cast gives the lambda the base pointer type
        // as its return type.
        return [] {
            Platform::SceneObject* icon = Platform::Engine::Instance().CreateObject("BeetleIcon");
            icon->AddComponent<Platform::SpriteView>();
            // This component is the link from the touched icon back to a kind of goal: without a
            // collectable on the icon there would be nothing for the editor's step to refer to.
            icon->AddComponent<Quorvane::Match3::BeetleCollectable>();
            return static_cast<Platform::Anchored*>(icon);
        };
    }
    // No points and a count of 0 keep the board out of it; the amount is whatever the test writes
    // into the goal.
    std::vector<Platform::GridPoint> GetTargetPoints() override { return {}; }
    int CountTargets() override { return 0; }
};

class RemovableSetting : public JsonMechanic {
public:
    using JsonMechanic::JsonMechanic;
    // Counts instead of setting a flag, so that the test can tell one removal call from two.
    void OnRemove() override { ++removed; }
    int removed = 0;
};

// Loads a small level, hangs a hand-wired HUD on it and drives the HUD's editing methods directly.
// GoogleTest builds a new fixture for each test, so every test starts with a fresh 5 by 4 board of
// 20 cells and no goals carried over.
class HudEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quorvane::Match3::RegisterPieceTypes();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // the HUD pointers while they are still null.
        ASSERT_TRUE(scene.LoadText("forest-12", CoreTest::PlainLevel(5, 4, 20)));
        hudObject = scene.engine->CreateObject("HUD");
        saveButton = hudObject->CreateChild("saveButton");
        // The button has to start hidden, because Dirty reads its being shown as "the level was
        // changed".
        saveButton->SetActive(false);
        clipboard = hudObject->CreateChild("Clipboard");
        hud = hudObject->AddComponent<M3UIController>();
        // The HUD gets its parts as references set here. Parts that few tests need, such as the
        // time label and the connected palette, are left out and wired by those tests.
        hud->saveButton = Platform::Ref<Platform::SceneObject>(saveButton);
        hud->Clipboard = Platform::Ref<Platform::SceneObject>(clipboard);
        auto* panel = hudObject->CreateChild("mechanicViewItems")->AddComponent<MechanicViewItemsController>();
        panel->Item = MechanicBlock();
        hud->mechanicViewItems = Platform::Ref<MechanicViewItemsController>(panel);
        // One icon list serves both the moves and the colours counter. The width and height
        // counters get no list here, and the tests read them through Text alone.
        auto* up = hudObject->CreateChild("up")->AddComponent<ValueItemIconsController>();
        up->Item = CounterIcon();
        hud->upItemsController = Platform::Ref<ValueItemIconsController>(up);
        hud->_responsiveMovesItem.itemsController = hud->upItemsController;
        hud->_responsiveColorsItem.itemsController = hud->upItemsController;
        // The handler sits on the core's object, not on the HUD's. Tests use it to check that
        // picking a cell and picking a counter exclude each other.
        selection = scene.coreObject->AddComponent<EditorSelectionHandler>();
    }

    // Reads the button's own flag, so a hidden parent would not change the answer.
    bool Dirty() const { return saveButton->ActiveSelf(); }
    // Resets the sign of a change, not the change itself: the level keeps its edited values.
    void Clean() { saveButton->SetActive(false); }
    // The icon is looked up by the address of the item's setting, so the item must be the HUD's
    // own and not a copy.
    ValueItemIconController* IconOf(Quorvane::Match3::UI::ResponsiveSimpleWrappedItem& item) {
        return item.IconOf(&item.setting);
    }
    // Passes null through, so that a counter without an icon ends in the caller's ASSERT_NE and
    // not in a crash.
    SelectableUIItem* SelectableOf(ValueItemIconController* icon) {
        return icon ? icon->Object().GetComponent<SelectableUIItem>() : nullptr;
    }
    // Writes into the core's list directly, past the HUD: no clamping and no save button. The
    // caller shares ownership, so the goal can still be read after the core has dropped it.
    std::shared_ptr<PuzzleTargetInst> AddGoal(PuzzleTargetType type, int amount) {
        auto goal = PuzzleTargetInst::NewByType(type, amount);
        scene.core->targets.push_back(goal);
        return goal;
    }
    // Keeps the list's order and its duplicates, so comparing with a vector also checks where a
    // goal was added and that it was added once.
    std::vector<PuzzleTargetType> GoalKinds() const {
        std::vector<PuzzleTargetType> kinds;
        for (const auto& g : scene.core->targets) kinds.push_back(g->Type());
        return kinds;
    }

    // Declared first and so destroyed last. The pointers below are borrowed from its object tree
    // and are not deleted here.
    CoreTest::BoardScene scene;
    Platform::SceneObject* hudObject = nullptr;
    Platform::SceneObject* saveButton = nullptr;
    Platform::SceneObject* clipboard = nullptr;
    M3UIController* hud = nullptr;
    EditorSelectionHandler* selection = nullptr;
};

TEST_F(HudEditingTest, CounterStepsStayInTheirBoundsAndMarkTheLevelChanged) {
    M3Core& core = *scene.core;
    struct Case {
        const char* name;
        // Points into the live core, so a row can set its start value without passing through the
        // bounds under test.
        int* field;
        int start;
        std::function<void(int)> change;
        int step;
        int expected;
    };
    // The bounded rows by number: 3 - 5 = -2 becomes 1, 90 + 20 = 110 becomes 99, and 5 - 10 = -5
    // becomes 0. The last row adds INT_MAX to 5, which a plain int sum cannot hold, so the result
    // has to stop at INT_MAX.
    const std::vector<Case> cases = {
        {"moves floor", &core.maxSteps, 3, [&](int v) { hud->ChangeSteps(v); }, -5, 1},
        {"moves ceiling", &core.maxSteps, 999, [&](int v) { hud->ChangeSteps(v); }, +1, 999},
        {"moves step", &core.maxSteps, 20, [&](int v) { hud->ChangeSteps(v); }, +5, 25},
        {"colours ceiling", &core.colors, 6, [&](int v) { hud->ChangeColors(v); }, +1, 6},
        {"colours floor", &core.colors, 2, [&](int v) { hud->ChangeColors(v); }, -3, 1},
        {"rainbow floor", &core.maxRainbowValue, 1, [&](int v) { hud->ChangeColorBonus(v); }, -1, 1},
        {"rainbow ceiling", &core.maxRainbowValue, 90, [&](int v) { hud->ChangeColorBonus(v); }, +20, 99},
        {"time floor", &core.maxTime, 5, [&](int v) { hud->AddTime(v); }, -10, 0},
        {"time without wrap", &core.maxTime, 5, [&](int v) { hud->AddTime(v); }, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        *c.field = c.start;
        // The button is hidden again before each row, otherwise the first row would answer for the
        // rest. Rows whose value cannot move, such as 999 + 1, must show it too.
        Clean();
        c.change(c.step);
        EXPECT_EQ(*c.field, c.expected) << c.name;
        EXPECT_TRUE(Dirty()) << c.name << ": the save button shows";
    }
}

TEST_F(HudEditingTest, CountersShowTheNewValues) {
    // The two numbers differ so that the text shows which is which: steps made come first, then
    // the limit, 10 + 2 = 12.
    scene.core->currentStep = 4;
    scene.core->maxSteps = 10;
    hud->ChangeSteps(+2);
    EXPECT_EQ(hud->_responsiveMovesItem.Text(), "4/12");
    scene.core->colors = 4;
    hud->ChangeColors(+1);
    EXPECT_EQ(hud->_responsiveColorsItem.Text(), "5");

    // SetUp makes no time label, so the test adds one to have a text to read.
    auto* time = hudObject->CreateChild("timeText")->AddComponent<Platform::TextSprite>();
    hud->timeText = Platform::MakeRef(time);
    // 5 - 10 is held at 0, and a limit of 0 stands for no limit. The clock is set running first,
    // so that finding it stopped is the work of AddTime.
    scene.core->maxTime = 5;
    scene.core->isTimeRunning = true;
    hud->AddTime(-10);
    EXPECT_EQ(time->Text(), "") << "no time limit, no time line";
    EXPECT_FALSE(scene.core->isTimeRunning) << "the clock stops while the limit is edited";
}

TEST_F(HudEditingTest, WidthAndHeightRebuildTheBoard) {
    // 5 + 1 columns by 4 rows gives 24 cells. The level record is checked beside the board, since
    // both have to hold the new width.
    hud->ChangeW(+1);
    EXPECT_EQ(scene.board->Width(), 6);
    EXPECT_EQ(scene.core->Puzzle()->width, 6);
    EXPECT_EQ(scene.CellCount(), 24);
    EXPECT_EQ(hud->_responsiveWidthItem.Text(), "6");
    EXPECT_TRUE(Dirty());

    Clean();
    // Works on the board already widened: 4 - 2 = 2 rows of 6 make 12 cells.
    hud->ChangeH(-2);
    EXPECT_EQ(scene.board->Height(), 2);
    EXPECT_EQ(scene.CellCount(), 12);
    EXPECT_EQ(hud->_responsiveHeightItem.Text(), "2");
    EXPECT_TRUE(Dirty());

    // 2 - 5 = -3 is held at 1.
    hud->ChangeH(-5);
    EXPECT_EQ(scene.board->Height(), 1) << "never below one row";
}

TEST_F(HudEditingTest, TouchingACounterSelectsItAndATouchAgainUnselects) {
    // Both counters are refreshed before their icons are looked up, and the two ASSERTs stop the
    // test if either still has none.
    scene.core->maxSteps = 10;
    hud->SetSteps(0, 10);
    scene.core->colors = 3;
    hud->UpdateColorsText();
    SelectableUIItem* moves = SelectableOf(IconOf(hud->_responsiveMovesItem));
    SelectableUIItem* colors = SelectableOf(IconOf(hud->_responsiveColorsItem));
    ASSERT_NE(moves, nullptr);
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(moves->Marker()->ActiveSelf()) << "markers start hidden";

    // A cell is picked first, so that the empty board selection after the touch is a real change.
    selection->SelectCellByPoint({1, 1});
    IconOf(hud->_responsiveMovesItem)->HandleClick();
    EXPECT_EQ(hud->SelectedUIItem.Get(), moves);
    EXPECT_TRUE(moves->Marker()->ActiveSelf());
    EXPECT_EQ(selection->CurrentCell.Get(), nullptr) << "the board selection is cleared first";

    // ChangeUIItem takes no target: it steps whatever is selected, here the moves, 10 + 3 = 13.
    hud->ChangeUIItem(+3);
    EXPECT_EQ(scene.core->maxSteps, 13) << "the selected counter takes the step";

    IconOf(hud->_responsiveColorsItem)->HandleClick();
    EXPECT_EQ(hud->SelectedUIItem.Get(), colors);
    EXPECT_FALSE(moves->Marker()->ActiveSelf()) << "only one counter is selected";
    // 3 - 1 = 2 for the colours. The moves are checked as well, because a step that also reached
    // the old selection would show as 12.
    hud->ChangeUIItem(-1);
    EXPECT_EQ(scene.core->colors, 2);
    EXPECT_EQ(scene.core->maxSteps, 13);

    IconOf(hud->_responsiveColorsItem)->HandleClick();
    EXPECT_EQ(hud->SelectedUIItem.Get(), nullptr) << "a second touch only unselects";
    EXPECT_FALSE(colors->Marker()->ActiveSelf());
    hud->ChangeUIItem(-1);
    EXPECT_EQ(scene.core->colors, 2) << "nothing selected, nothing changes";

    // Now the other direction: a counter is selected first and a cell after it, and the counter
    // has to give way.
    IconOf(hud->_responsiveMovesItem)->HandleClick();
    selection->SelectCellByPoint({2, 2});
    EXPECT_EQ(hud->SelectedUIItem.Get(), nullptr) << "picking a cell in the editor drops the counter";
    EXPECT_FALSE(moves->Marker()->ActiveSelf());
}

// Each element hands out a callable that takes a signed step. The elements are given neither an
// icon nor the HUD here, so the test covers the path from a bare component to the level's
// settings.
TEST_F(HudEditingTest, ResponsiveElementsStepTheirSettings) {
    Platform::SceneObject* icons = scene.engine->CreateObject("icons");
    auto* movesElement = icons->AddComponent<Quorvane::Match3::MovesResponsiveUIElement>();
    auto* colorsElement = icons->AddComponent<Quorvane::Match3::ColorsResponsiveUIElement>();
    auto* widthElement = icons->AddComponent<Quorvane::Match3::WidthResponsiveUIElement>();
    scene.core->maxSteps = 10;
    scene.core->colors = 4;
    // Expected by number: moves 10 + 2 = 12, colours 4 - 1 = 3, width 5 - 1 = 4. The width step
    // rebuilds the board, so old cell or token pointers should not be kept across it.
    movesElement->GetChangeValueAction()(+2);
    colorsElement->GetChangeValueAction()(-1);
    widthElement->GetChangeValueAction()(-1);
    EXPECT_EQ(scene.core->maxSteps, 12);
    EXPECT_EQ(scene.core->colors, 3);
    EXPECT_EQ(scene.board->Width(), 4);

    // The rainbow token is its own counter's element: it steps the rainbow threshold.
    Platform::SceneObject* rainbowObject = scene.engine->CreateObject("rainbow");
    // Switched off before the token is added and not switched on again, so the token takes no
    // active part in the scene.
    rainbowObject->SetActive(false);
    auto* rainbow = rainbowObject->AddComponent<Quorvane::Match3::Control::RainbowToken>();
    // 97 + 5 = 102 is held at 99, the same ceiling as for a step made through the HUD.
    scene.core->maxRainbowValue = 97;
    rainbow->GetChangeValueAction()(+5);
    EXPECT_EQ(scene.core->maxRainbowValue, 99);

    // The element is given the address of this local, so the piece has to be declared before it
    // and outlive it.
    FreePiece nut;
    Quorvane::Match3::TargetResponsiveUIElement goalElement(&nut);
    goalElement.GetChangeValueAction()(+2);
    ASSERT_EQ(GoalKinds(), std::vector<PuzzleTargetType>{PuzzleTargetType::Nuts});
    EXPECT_EQ(scene.core->targets[0]->amount, 2);
}

TEST_F(HudEditingTest, GoalAmountsGrowShrinkAndDisappear) {
    FreePiece nut;
    // The list starts empty and has to stay so; the save button stays hidden too, because nothing
    // in the level changed.
    hud->ChangeCollectableValue(&nut, -1);
    EXPECT_TRUE(scene.core->targets.empty()) << "a minus on a missing goal does nothing";
    EXPECT_FALSE(Dirty());

    hud->ChangeCollectableValue(&nut, +1);
    ASSERT_EQ(GoalKinds(), std::vector<PuzzleTargetType>{PuzzleTargetType::Nuts});
    EXPECT_EQ(scene.core->targets[0]->amount, 1);
    EXPECT_TRUE(Dirty());
    hud->ChangeCollectableValue(&nut, -1);
    EXPECT_TRUE(scene.core->targets.empty()) << "amount 0 removes the goal";

    ClampedPiece cone;
    hud->ChangeCollectableValue(&cone, +1);
    ASSERT_EQ(scene.core->targets.size(), 1u);
    EXPECT_EQ(scene.core->targets[0]->amount, 3) << "a clamped goal starts at the pieces on the board";
    // 3 - 2 = 1 lies under the range's lower bound of 3, which is what sets the way down apart
    // from the way up.
    hud->ChangeCollectableValue(&cone, -2);
    EXPECT_EQ(scene.core->targets[0]->amount, 1) << "steps down are not clamped";

    BoardCountedPiece egg;
    // Added behind the cone goal that is still in the list, which is why the amount is read from
    // back().
    AddGoal(PuzzleTargetType::Eggs, 4);
    hud->ChangeCollectableValue(&egg, +1);
    EXPECT_EQ(egg.recounts, 1);
    EXPECT_EQ(scene.core->targets.back()->amount, 4) << "a board-counted goal recounts instead of stepping";
    // A minus on a board-counted goal recounts as well, and then the whole goal goes although its
    // amount was 4 and not 1. The cone goal beside it has to stay.
    hud->ChangeCollectableValue(&egg, -1);
    EXPECT_EQ(egg.recounts, 2);
    EXPECT_EQ(GoalKinds(), std::vector<PuzzleTargetType>{PuzzleTargetType::Cones});

    // With no piece there is no kind to look for, so the one remaining goal is left as it is.
    hud->ChangeCollectableValue(nullptr, +1);
    EXPECT_EQ(scene.core->targets.size(), 1u);
}

TEST_F(HudEditingTest, PieceUnderTheCursorStepsTheGoalOfItsColour) {
    hud->ChangeCollectableNumber(+1);
    EXPECT_TRUE(scene.core->targets.empty()) << "no cell selected, nothing to count";

    // The tile at 0,0 gives the first colour. The assert makes sure that it is something a goal
    // can collect, otherwise the steps below would have nothing to act on.
    auto* first = scene.board->GetToken({0, 0});
    ASSERT_NE(As<ICollectableMechanic>(first), nullptr);
    Quorvane::Match3::AbstractToken* other = nullptr;
    // Each match overwrites the last, so this ends on the last token visited with another colour.
    // Empty places are skipped, and a board of one colour is caught by the assert.
    for (const auto& [point, token] : scene.board->Tokens())
        if (token && token->Color() != first->Color()) other = token;
    ASSERT_NE(other, nullptr);

    selection->SelectCellByPoint({0, 0});
    // No goal exists yet, so the step creates one, with its colour taken from the selected piece
    // and its amount equal to the step, 2.
    hud->ChangeCollectableNumber(+2);
    ASSERT_EQ(scene.core->targets.size(), 1u);
    EXPECT_EQ(scene.core->targets[0]->tokenColor, first->Color()) << "the new goal takes the piece's colour";
    EXPECT_EQ(scene.core->targets[0]->amount, 2);

    // Same kind of goal but another colour: a goal is matched by both, so this adds a second entry
    // and leaves the first at 2.
    selection->SelectCellByPoint(other->Point);
    hud->ChangeCollectableNumber(+1);
    ASSERT_EQ(scene.core->targets.size(), 2u) << "another colour is another goal";
    EXPECT_EQ(scene.core->targets[1]->tokenColor, other->Color());
    EXPECT_EQ(scene.core->targets[0]->amount, 2);

    // Under a top cover the step goes to the cover, not to a goal.
    scene.board->GetCell(other->Point)->SetLevel("TopCoverCell", 1);
    // The cell is still selected from the step above. Hiding the button first makes its return a
    // proof that the cover took the step, while the goal's amount stays at 1.
    Clean();
    hud->ChangeCollectableNumber(+1);
    EXPECT_EQ(scene.core->targets[1]->amount, 1);
    EXPECT_TRUE(Dirty());
}

TEST_F(HudEditingTest, TouchingAGoalSelectsItsAmountForEditing) {
    // A plain object and not a component, so the test owns it and has to give it an icon list of
    // its own.
    Quorvane::Match3::UI::TargetSimpleWrappedItems panel;
    auto* goals = hudObject->CreateChild("goals")->AddComponent<ValueItemIconsController>();
    goals->Item = CounterIcon();
    panel.itemsController = Platform::Ref<ValueItemIconsController>(goals);
    auto goal = std::make_shared<BeetleGoal>();
    goal->amount = 4;
    scene.core->targets.push_back(goal);
    // Icons come from the goals passed in, so the goal must be in the list before this call;
    // afterwards its icon is found by the goal's address.
    panel.UpdateItems(scene.core->targets);
    ValueItemIconController* icon = panel.IconOf(goal.get());
    ASSERT_NE(icon, nullptr);

    selection->SelectCellByPoint({1, 1});
    icon->HandleClick();
    EXPECT_EQ(selection->CurrentCell.Get(), nullptr);
    ASSERT_EQ(hud->SelectedUIItem.Get(), SelectableOf(icon));
    // The step goes through the selected icon to the goal: 4 + 3 = 7, then 7 - 7 = 0, which takes
    // the goal out of the core's list. The test's own shared pointer keeps the object alive.
    hud->ChangeUIItem(+3);
    EXPECT_EQ(goal->amount, 7);
    hud->ChangeUIItem(-7);
    EXPECT_TRUE(scene.core->targets.empty()) << "stepped to 0, the goal goes";

    // The panel has not been updated since the goal went, so its icon is still there and still
    // selected; this counts as the second touch.
    icon->HandleClick();
    EXPECT_EQ(hud->SelectedUIItem.Get(), nullptr) << "a second touch unselects";
}

TEST_F(HudEditingTest, TheBobbersGoalIconStandsForTheLilyPadsSoItsAmountIsTheDesigners) {
    Quorvane::Match3::UI::TargetSimpleWrappedItems panel;
    auto* goals = hudObject->CreateChild("goals")->AddComponent<ValueItemIconsController>();
    goals->Item = CounterIcon();
    panel.itemsController = Platform::Ref<ValueItemIconsController>(goals);
    // Made by the regular factory, unlike the beetle goal above, so the goal's own icon is what
    // gets tested. The step then gives 2 + 3 = 5.
    auto goal = AddGoal(PuzzleTargetType::Bobbers, 2);
    panel.UpdateItems(scene.core->targets);
    ValueItemIconController* icon = panel.IconOf(goal.get());
    ASSERT_NE(icon, nullptr);
    icon->HandleClick();
    ASSERT_EQ(hud->SelectedUIItem.Get(), SelectableOf(icon)) << "the icon's piece is the lily pad";
    hud->ChangeUIItem(+3);
    EXPECT_EQ(goal->amount, 5);
}

TEST_F(HudEditingTest, EggToolAddsAndRemovesTheEggGoal) {
    // Needs neither a selected cell nor a piece: the kind of goal is fixed. The amounts run 0 + 1
    // = 1, 1 + 2 = 3, 3 - 3 = 0, and at 0 the goal leaves the list.
    hud->ChangeEggs(+1);
    ASSERT_EQ(GoalKinds(), std::vector<PuzzleTargetType>{PuzzleTargetType::Eggs});
    EXPECT_EQ(scene.core->targets[0]->amount, 1);
    EXPECT_TRUE(Dirty());
    hud->ChangeEggs(+2);
    EXPECT_EQ(scene.core->targets[0]->amount, 3);
    hud->ChangeEggs(-3);
    EXPECT_TRUE(scene.core->targets.empty());
}

TEST_F(HudEditingTest, EggToolsMakeTheMissingGoalAndDropItAtZero) {
    // The tools take no arguments, so they can reach this HUD only through shared state; the core
    // has to point to it before any of them runs.
    scene.core->SetUIController(hud);
    // The level's own token is taken away first so that the egg gets a free place.
    scene.board->RemoveByPoint({0, 3});
    ASSERT_NE(scene.board->AddByPoint<EggToken>({0, 3}), nullptr);
    // The tools are told apart by position: 0 adds an egg, 1 takes one away. The size check guards
    // these indices against a changed list.
    const std::vector<EggToken::EditorTool> tools = EggToken::EditorTools();
    ASSERT_EQ(tools.size(), 3u);

    ASSERT_TRUE(scene.core->targets.empty());
    tools[0].action();  // "Яйцо +1" on a level without an Eggs goal
    ASSERT_EQ(GoalKinds(), std::vector<PuzzleTargetType>{PuzzleTargetType::Eggs});
    EXPECT_EQ(scene.core->targets[0]->amount, 1);
    EXPECT_TRUE(Dirty());
    tools[1].action();  // "Яйцо -1" at amount 1, an egg still on the board
    EXPECT_TRUE(scene.core->targets.empty()) << "the goal goes at 0";
    // Gives the core the scene's display again, so that it does not keep pointing at this HUD.
    scene.core->SetUIController(&scene.display);
}

TEST_F(HudEditingTest, SecondPartMaySaveOnlyWithMatchingGoals) {
    using T = PuzzleTargetType;
    struct Case {
        const char* name;
        // The goals stored in the base level's record, against the goals now in the core. Only the
        // kinds matter here, as both sides get the same amount of 5.
        std::vector<T> base;
        std::vector<T> live;
        bool expected;
    };
    // Together the rows draw the rule. Beside one base goal, a single goal of any kind passes, two
    // pass if the base kind is among them, and three do not. Beside two base goals, the live kinds
    // must come from those two, and having none is accepted.
    const std::vector<Case> cases = {
        {"one goal each", {T::Cones}, {T::Eggs}, true},
        {"base kind plus one", {T::Cones}, {T::Cones, T::Eggs}, true},
        {"two others", {T::Cones}, {T::Eggs, T::Nuts}, false},
        {"subset of two", {T::Cones, T::Nuts}, {T::Nuts}, true},
        {"new kind beside two", {T::Cones, T::Nuts}, {T::Nuts, T::Eggs}, false},
        {"no live goals", {T::Cones, T::Nuts}, {}, true},
        {"three with the base kind", {T::Cones}, {T::Cones, T::Eggs, T::Nuts}, false},
    };
    // The extra "-1" after the level's name is what makes this a second part; the last check drops
    // it again.
    scene.core->puzzleName = "forest-12-1";
    for (const Case& c : cases) {
        auto base = std::make_shared<Quorvane::Match3::NewPuzzleJson>();
        for (T kind : c.base) {
            PuzzleTarget record;
            record.type = kind;
            record.amount = 5;
            base->targets.push_back(record);
        }
        scene.core->SetBasePuzzleJson(base);
        // Without this the goals of earlier rows would pile up and the later rows would test a
        // different set.
        scene.core->targets.clear();
        for (T kind : c.live) AddGoal(kind, 5);
        EXPECT_EQ(hud->CanSavePuzzle(), c.expected) << c.name;
    }
    // The last row's goals are still in place, and as a second part they were just refused. The
    // name alone turns the answer to true.
    scene.core->puzzleName = "forest-12";
    EXPECT_TRUE(hud->CanSavePuzzle()) << "a base level always saves";
}

TEST_F(HudEditingTest, MechanicsPanelListsSettingsAndSteps) {
    // The test keeps its own share of the setting, so its values and its removal count can be read
    // after the core has let go of it.
    auto setting = std::make_shared<RemovableSetting>(Quorvane::Match3::JsonIntMap{});
    // The order matters: the rows are expected as inserted, "tFreq" before "maxOnField", which is
    // not alphabetical order.
    setting->Values.insert_or_assign("tFreq", 2);
    setting->Values.insert_or_assign("maxOnField", 0);
    scene.core->Mechanics.insert_or_assign("ConeTokenGenerator", setting);
    std::vector<std::string> changed;
    // The handler writes to a local vector by reference, so it is unsubscribed at the end, before
    // that vector goes away.
    auto token = scene.core->MechanicChangedEvent.Subscribe(
        [&](const std::string& key, std::shared_ptr<JsonMechanic>) { changed.push_back(key); });

    hud->UpdateMechanicsView();
    auto blocks = hud->mechanicViewItems->Items();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->Title(), "Шишки*");
    auto rows = blocks[0]->Items->Items();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Title(), "tFreq") << "rows keep their raw keys";
    EXPECT_EQ(rows[0]->Value(), 2);
    EXPECT_EQ(rows[1]->Title(), "maxOnField");

    // Goes from 0 to -1. One press must raise the change event once, under the mechanic's key and
    // not under the row's.
    rows[1]->OnLess();
    EXPECT_EQ(*setting->Values.get("maxOnField"), -1) << "mechanic values have no bounds";
    EXPECT_EQ(changed, std::vector<std::string>{"ConeTokenGenerator"});
    EXPECT_TRUE(Dirty());
    // The press rebuilt the panel, so the blocks and rows fetched earlier are stale and have to be
    // fetched again before use.
    blocks = hud->mechanicViewItems->Items();
    ASSERT_EQ(blocks.size(), 1u) << "the panel is rebuilt, not appended to";
    EXPECT_EQ(blocks[0]->Items->Items()[1]->Value(), -1);

    // One call has to do three things: erase the mechanic from the core, tell the setting once,
    // and empty the panel.
    blocks[0]->Remove();
    EXPECT_TRUE(scene.core->Mechanics.empty());
    EXPECT_EQ(setting->removed, 1);
    EXPECT_TRUE(hud->mechanicViewItems->Items().empty());
    scene.core->MechanicChangedEvent.Unsubscribe(token);
}

// A plain TEST without the fixture: the caption lookup is static and needs neither a scene nor a
// HUD.
TEST(HudEditingCaptions, KeysReadAsRussianCaptions) {
    struct Case {
        const char* key;
        const char* caption;
    };
    // A "Generator" ending turns into a star, and a name without a caption comes back as it is:
    // "UnknownGenerator" loses its ending and reads "Unknown*".
    for (const Case& c : {Case{"maxOnField", "Максимальное количество на поле"}, Case{"Dirt", "Грязные фрукты"},
                          Case{"ConeTokenGenerator", "Шишки*"}, Case{"BombMatch5Generator", "Бомба 2*"},
                          Case{"Unknown", "Unknown"}, Case{"UnknownGenerator", "Unknown*"}})
        EXPECT_EQ(M3UIController::GetRusText(c.key), c.caption) << c.key;
}

TEST_F(HudEditingTest, ClipboardShowsOneStillCopy) {
    // The tool is given a scale of 3 and a working element on purpose, so that the checks can see
    // the preview reset the one and drop the other.
    Platform::ObjectTemplate tool("EraseTool", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::SpriteView>();
        o.AddComponent<Quorvane::Match3::MovesResponsiveUIElement>();
        o.Node().SetLocalScale(3.0f);
    });
    hud->SetToClipboard(tool);
    hud->SetToClipboard(tool);
    ASSERT_EQ(clipboard->ChildCount(), 1u) << "a new preview replaces the old one";
    // Valid only until the next SetToClipboard, which replaces the child.
    Platform::SceneObject* preview = clipboard->Child(0);
    EXPECT_NE(preview->GetComponent<Platform::SpriteView>(), nullptr);
    EXPECT_EQ(preview->GetComponent<Quorvane::Match3::MovesResponsiveUIElement>(), nullptr);
    EXPECT_EQ(preview->Node().LocalPosition(), Platform::Vec3(0, 0, -5));
    EXPECT_EQ(preview->Node().LocalScale(), Platform::Vec3(1, 1, 1));

    // The palette is connected only now, so the template copies above ran without one and the two
    // record copies below run with one.
    auto* toolbar = hudObject->CreateChild("connected")->AddComponent<ToolbarTiles>();
    hud->connectedToolbar = Platform::Ref<ToolbarTiles>(toolbar);
    Quorvane::Match3::JsonToken record;
    record.name = "SimpleToken";
    record.color = 1;
    hud->SetToClipboard(record);
    ASSERT_EQ(clipboard->ChildCount(), 1u);
    EXPECT_EQ(clipboard->Child(0)->GetComponent<Quorvane::Match3::AbstractToken>(), nullptr)
        << "the token preview keeps only its pictures";
    // Searches below the root as well, because a token's pictures may sit on its child objects.
    EXPECT_NE(clipboard->Child(0)->GetComponentInChildren<Platform::SpriteView>(), nullptr);

    Quorvane::Match3::NewJsonCell cell;
    hud->SetToClipboard(cell);
    ASSERT_EQ(clipboard->ChildCount(), 1u);
    EXPECT_EQ(clipboard->Child(0)->GetComponent<Quorvane::Match3::CellController>(), nullptr);
    EXPECT_NE(clipboard->Child(0)->GetComponentInChildren<Platform::SpriteView>(), nullptr);
    EXPECT_EQ(scene.CellCount(), 20) << "the preview cell is no board cell";
}

}  // namespace

namespace {

// A palette tile as text: a cell tile by its mechanics' records, a token tile by its kind and integer arguments.
std::string TileText(const Quorvane::Match3::M3EditorUI::AbstractToolbarTile* tile) {
    // Writes the mechanics alone, without the cell's place. Token tiles likewise leave out their
    // colour, so a tile that differs only there compares as equal.
    if (tile->_jsonCell) return "cell " + Platform::ToJsonText(tile->_jsonCell->args.mechArgs);
    if (tile->_jsonToken) {
        const auto& args = tile->_jsonToken->args;
        // A token record may have no arguments at all; it is then written as "{}".
        return "token " + tile->_jsonToken->KindName() + " " +
               (args ? Platform::ToJsonText(args->ints) : std::string("{}"));
    }
    return "empty";
}

TEST_F(HudEditingTest, ACopiedCellFillsTheConnectedPaletteWithItsFamilysTiles) {
    // Pieces not built yet (the sacks, the creature on carpet) have no tile until their kinds exist.
    const struct Case {
        // The mechanics of the copied cell as JSON text, set into a full cell record in the loop
        // below.
        const char* mechArgs;
        std::vector<std::string> tiles;
        // The kind of an extra last tile, expected only if a template of that name is registered;
        // null means no such tile.
        const char* piece = nullptr;
    } cases[] = {
        {R"({"ArrowCell":{"level":1,"arrowDirection":1,"closedLevel":0}})",
         {R"(cell {"ArrowCell":{"level":1,"arrowDirection":0,"closedLevel":0}})",
          R"(cell {"ArrowCell":{"level":1,"arrowDirection":0,"closedLevel":2}})", "token GlassBlockToken {}",
          R"(token GlassBlockToken {"bobberColor":1})", R"(token GlassBlockToken {"RubberDuckLevel":1})"}},
        {R"({"TeleportEntry":{"level":1,"teleportNumber":1}})",
         {R"(cell {"TeleportEntry":{"level":1,"teleportNumber":1}})",
          R"(cell {"TeleportExit":{"level":1,"teleportNumber":1}})"}},
        {R"({"TileCell":{"level":1}})", {R"(cell {"TileCell":{"level":1}})", R"(cell {"TileCell":{"level":2}})"}},
        {R"({"CellDividers":{"border_2":2}})",
         {R"(cell {"CellDividers":{"border_0":0}})", R"(cell {"CellDividers":{"border_0":0,"lifeOf_0":1}})"}},
        {R"({"Carpet":{"level":1}})", {R"(cell {"Carpet":{"level":1}})"}, "BlackieOnCarpet"},
        {R"({"Ivy":{"level":1}})", {R"(cell {"Ivy":{"level":1}})"}, "SackOfIvy"},
        {R"({"CoverCell":{"level":1}})",
         {R"(cell {"CoverCell":{"level":1}})", R"(cell {"TreasureCell":{"level":1,"treasureDirection":0}})",
          R"(cell {"RocketTreasureCell":{"level":1,"treasureDirection":0}})"},
         "BagOfLeaves"},
    };
    auto* toolbar = hudObject->CreateChild("connected")->AddComponent<ToolbarTiles>();
    hud->connectedToolbar = Platform::Ref<ToolbarTiles>(toolbar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mechArgs);
        // Seeded anew for each row, so that random draws do not depend on how many rows ran
        // before.
        Platform::Random::Seed(5);
        Quorvane::Match3::NewJsonCell cell;
        ASSERT_TRUE(
            Platform::FromJsonText(std::string(R"({"x":1,"y":1,"args":{"mechArgs":)") + c.mechArgs + "}}", cell));
        // Fills the palette as a side effect of the copy. The tiles show the family's own starting
        // values, not the copied ones: an arrow cell copied with direction 1 is expected to offer
        // tiles with direction 0.
        hud->SetToClipboard(cell);
        std::vector<std::string> tiles;
        for (const auto* tile : toolbar->Items()) tiles.push_back(TileText(tile));
        std::vector<std::string> expected = c.tiles;
        if (c.piece && M3Templates::Instance().GetTokenByName(c.piece))
            expected.push_back("token " + std::string(c.piece) + " {}");
        // Compares whole lists, so order counts, and a tile left over from the row before would
        // fail the check.
        EXPECT_EQ(tiles, expected);
    }
    EXPECT_EQ(scene.CellCount(), 20) << "palette cells are no board cells";
    EXPECT_EQ(scene.TokenCount(), 20) << "palette tokens are no board tokens";
}

TEST_F(HudEditingTest, AConnectedPaletteTilePutsItsRecordIntoTheCopyBuffer) {
    auto* toolbar = hudObject->CreateChild("connected")->AddComponent<ToolbarTiles>();
    hud->connectedToolbar = Platform::Ref<ToolbarTiles>(toolbar);
    Quorvane::Match3::NewJsonCell cell;
    ASSERT_TRUE(Platform::FromJsonText(R"({"x":1,"y":1,"args":{"mechArgs":{"TileCell":{"level":1}}}})", cell));
    hud->SetToClipboard(cell);
    const auto tiles = toolbar->Items();
    ASSERT_EQ(tiles.size(), 2u);
    // Raises the tile's click event directly, with no touch input. The second tile is used because
    // its level 2 differs from the copied level 1, so the buffer cannot pass by merely holding the
    // copied cell.
    tiles[1]->UIItem->OnClick.Raise();
    ASSERT_TRUE(selection->LastJsonCell);
    EXPECT_EQ(Platform::ToJsonText(selection->LastJsonCell->args.mechArgs), R"({"TileCell":{"level":2}})");
    EXPECT_FALSE(selection->LastJsonToken);

    // The wooden wall tile also makes the next wall drawn a wall of life 1, the plain one an unlimited wall.
    Quorvane::Match3::NewJsonCell walled;
    ASSERT_TRUE(Platform::FromJsonText(R"({"x":1,"y":1,"args":{"mechArgs":{"CellDividers":{"border_0":0}}}})", walled));
    hud->SetToClipboard(walled);
    // The second copy refilled the palette, so the tiles are fetched again; the earlier list
    // belongs to the old filling.
    const auto walls = toolbar->Items();
    ASSERT_EQ(walls.size(), 2u);
    using Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode;
    // The wooden tile comes first, so the plain tile has to turn 1 back into -1. The value is
    // static and outlives the test, which leaves it at -1.
    for (const auto& [index, strength] : {std::pair{1, 1}, std::pair{0, -1}}) {
        walls[static_cast<std::size_t>(index)]->UIItem->OnClick.Raise();
        EXPECT_EQ(CellDividersMechanicNode::InitBorderValue, strength) << "tile " << index;
        ASSERT_TRUE(selection->LastJsonCell);
        EXPECT_EQ(selection->LastJsonCell->args.mechArgs.contains("CellDividers"), true);
    }

    // The hook is static, so it has to be seen set while the palette lives; otherwise the empty
    // check below would prove nothing.
    ASSERT_TRUE(Quorvane::Match3::MechanicPalette::AddMechOnCell);
    // Destroys at once and not at the end of a frame, so the hooks can be checked on the next
    // line. From here on the toolbar pointer and the tiles fetched from it must not be used.
    Platform::Engine::Instance().DestroyNow(&toolbar->Object());
    EXPECT_FALSE(Quorvane::Match3::MechanicPalette::AddMechOnCell) << "a palette gone leaves the hooks empty";
    EXPECT_FALSE(Quorvane::Match3::MechanicPalette::AddTokenToToolbar);
}

}  // namespace
