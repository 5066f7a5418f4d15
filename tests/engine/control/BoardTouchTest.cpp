// The board's touch area: presses, drags and releases reaching the active control, and the undoable line steps.
#include <gtest/gtest.h>

#include "PipelineScene.h"
#include "engine/control/BoardUIItemHandler.h"
#include "engine/control/TokenActions.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"

namespace PipelineTest {
namespace {

// Puts a touch item and its handler on one object and wires them by hand. The board has B, G, P on
// y = 1 and R, a hidden cell, Y on y = 0. Tests move the pointer with PointAt, raise the item's
// events or call the handler, and read what the recording control received.
class BoardTouchTest : public PipelineSceneTest {
protected:
    void SetUp() override {
        s.Load({"BGP", "R#Y"});
        auto* touchObject = s.scene.engine->CreateObject("BoardTouch", s.scene.m3);
        item = touchObject->AddComponent<Platform::TouchItem>();
        handler = touchObject->AddComponent<Ctl::BoardUIItemHandler>();
        handler->m3Core = s.scene.core;
        handler->uiItem = item;
    }

    // Puts the pointer over a cell (or any grid point) and lets the input take it.
    void PointAt(GridPoint p) {
        // Goes from grid point to world to screen, so the input has to find the way back through
        // the camera. The point need not lie on the board.
        const Platform::Vec3 world = s.scene.board->GetPosition(p);
        s.scene.engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(world));
        // The move takes effect within this frame. While a press is held, the same frame also
        // sends a drag, so no further frame is needed after PointAt.
        s.scene.engine->RunFrame(1.0f / 60.0f);
    }

    Platform::TouchItem* item = nullptr;
    Ctl::BoardUIItemHandler* handler = nullptr;
};

TEST_F(BoardTouchTest, PipelineComponentsCanBeMadeFromTemplates) {
    // Templates ask for these components by name, so a missing registration would show up only
    // when one is built.
    for (const char* type : {"SwapTokensHandler", "PopTokensHandler", "ShuffleHandler", "BoardUIItemHandler"})
        EXPECT_TRUE(Platform::ComponentRegistry::Has(type)) << type;
}

TEST_F(BoardTouchTest, PressDragAndReleaseReachTheControl) {
    PointAt({0, 1});
    // Confirms that the pointer found its cell first; a failure below then lies in the touch
    // handling and not in the camera.
    ASSERT_EQ(s.Core().MousePoint(), (GridPoint{0, 1}));
    item->OnPress.Raise();
    PointAt({1, 1});
    item->OnRelease.Raise();
    EXPECT_EQ(s.control->downs, (std::vector<GridPoint>{{0, 1}}));
    ASSERT_FALSE(s.control->drags.empty());
    // Just the last drag is compared, as the number of drags depends on how many frames ran while
    // the press was held.
    EXPECT_EQ(s.control->drags.back(), (GridPoint{1, 1}));
    EXPECT_EQ(s.control->ups, (std::vector<GridPoint>{{1, 1}}));
    const auto drags = s.control->drags.size();
    s.scene.engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(s.control->drags.size(), drags) << "no drags after the release";
}

TEST_F(BoardTouchTest, PressOnAHiddenOrMissingCellSendsNothingButDragsStillGo) {
    // A hidden cell, a point far beyond the board and one with a negative coordinate.
    for (GridPoint p : {GridPoint{1, 0}, GridPoint{7, 7}, GridPoint{-1, 0}}) {
        SCOPED_TRACE(p.ToString());
        s.control->downs.clear();
        s.control->drags.clear();
        s.control->ups.clear();
        PointAt(p);
        handler->Down();
        EXPECT_TRUE(s.control->downs.empty());
        // The drag starts although no press was passed on, so a finger that lands beside a cell
        // can still slide onto the board.
        EXPECT_TRUE(handler->IsDrag());
        s.scene.engine->RunFrame(1.0f / 60.0f);
        EXPECT_FALSE(s.control->drags.empty());
        handler->Release();
        EXPECT_EQ(s.control->ups.size(), 1u) << "the release goes out wherever it is";
        EXPECT_FALSE(handler->IsDrag());
    }
    EXPECT_EQ(s.Core().currentStep, 0);
}

// The wall press comes from the right button, which the touch area never sees let go: a drag it started would
// reach the control with no press of its own and swap tokens.
TEST_F(BoardTouchTest, WallDrawingGoesToTheDividerToolAndStartsNoDragOfTheControl) {
    // Records presses alone; drags and releases are accepted and dropped, since the test looks for
    // those at the main control.
    struct Tool : Ctl::ITouchControl {
        std::vector<GridPoint> downs;
        void OnDrag(GridPoint) override {}
        void OnUp(GridPoint, Platform::Vec3) override {}
        void OnDown(GridPoint p, Platform::Vec3) override { downs.push_back(p); }
    };
    auto tool = std::make_shared<Tool>();
    handler->_editorDividersControl = tool;
    PointAt({2, 0});
    Ctl::BoardUIItemHandler::DrawDividerEvent.Raise();
    EXPECT_EQ(tool->downs, (std::vector<GridPoint>{{2, 0}}));
    EXPECT_TRUE(s.control->downs.empty());
    // A drag would go out during a frame, so one has to run before its absence means anything.
    s.scene.engine->RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(s.control->drags.empty());
    EXPECT_FALSE(handler->IsDrag());

    // The event is static and reaches handlers without going through their object, so switching
    // the object off has to end the listening as well.
    handler->Object().SetActive(false);
    Ctl::BoardUIItemHandler::DrawDividerEvent.Raise();
    EXPECT_EQ(tool->downs.size(), 1u) << "a disabled handler hears nothing";
}

// Differs from a press on a hidden cell: once the board is cleared, not even a drag begins, and
// the release is not sent either.
TEST_F(BoardTouchTest, NothingIsSentWithoutABoard) {
    s.scene.board->Clear();
    PointAt({0, 1});
    handler->Down();
    handler->Release();
    EXPECT_TRUE(s.control->downs.empty());
    EXPECT_TRUE(s.control->ups.empty());
    EXPECT_FALSE(handler->IsDrag());
}

TEST_F(BoardTouchTest, SwapActionExchangesCellsAndPutsTokensThereAtOnce) {
    AbstractToken* a = s.At({0, 1});
    AbstractToken* b = s.At({1, 1});
    Ctl::SwapTokenAction::Swap({0, 1}, {1, 1});
    EXPECT_EQ(s.At({0, 1}), b);
    EXPECT_EQ(s.At({1, 1}), a);
    // Checked with no frame in between: the token's position is set directly and not reached by an
    // animation.
    EXPECT_EQ(a->Node().LocalPosition(), s.scene.board->GetPosition({1, 1}));

    auto line = std::make_shared<Ctl::SwapTokenAction::TokenList>();
    // The list holds the tokens as they stand after the swap, b on the first cell and a on the
    // second. Undo has to exchange them here too, or the line would no longer match the board.
    line->Add(b);
    line->Add(a);
    std::vector<AbstractToken*> liftedUp;
    // PutUp is a static hook and this one captures a local vector, so it is cleared right after
    // the undo, before the vector goes out of scope.
    Ctl::SwapTokenAction::PutUp = [&](AbstractToken* t) { liftedUp.push_back(t); };
    Ctl::SwapTokenAction action({0, 1}, {1, 1}, line);
    // Undone without a Do before it, because the static Swap above has already made the exchange.
    action.Undo();
    Ctl::SwapTokenAction::PutUp = nullptr;
    EXPECT_EQ(s.At({0, 1}), a);
    EXPECT_EQ(s.At({1, 1}), b);
    EXPECT_EQ(line->Item(0), a);
    EXPECT_EQ(line->Item(1), b);
    // Only a, the token that returns to the first cell, is handed to PutUp; b goes back without
    // it.
    EXPECT_EQ(liftedUp, (std::vector<AbstractToken*>{a}));
}

TEST_F(BoardTouchTest, RotateOnATokenThatCannotTurnChangesNothing) {
    AbstractToken* before = s.At({0, 0});
    Ctl::RotateBombAction rotate({0, 0});
    rotate.Do();
    // The cell at (1,0) holds no token at all, so this covers the empty case, and the undo comes
    // without a turn before it.
    Ctl::RotateBombAction({1, 0}).Undo();
    EXPECT_EQ(s.At({0, 0}), before);
    EXPECT_EQ(s.At({1, 0}), nullptr);
}

}  // namespace
}  // namespace PipelineTest
