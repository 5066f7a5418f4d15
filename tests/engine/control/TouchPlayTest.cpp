// Moves played through the board's touch area with the classic control and the real pipelines.
#include <gtest/gtest.h>

#include "ControlScene.h"
#include "engine/control/BoardUIItemHandler.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"

namespace ControlTest {
namespace {

// Raises press and release directly on the touch item, while the pointer position goes through the
// engine's input. The handler is therefore tested from the item's events onward.
class TouchPlayTest : public ControlSceneTest {
protected:
    void SetUp() override {
        auto* touchObject = s.scene.engine->CreateObject("BoardTouch", s.scene.m3);
        item = touchObject->AddComponent<Platform::TouchItem>();
        handler = touchObject->AddComponent<Ctl::BoardUIItemHandler>();
        handler->m3Core = s.scene.core;
        handler->uiItem = item;
        moves = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) { ++movesCompleted; });
    }
    // The subscribed lambda holds this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { M3Core::MoveCompletedEvent.Unsubscribe(moves); }

    // Input takes screen coordinates, hence the projection. The frame lets the engine take in the
    // new position before the next step.
    void PointAt(GridPoint p) {
        const Platform::Vec3 world = s.scene.board->GetPosition(p);
        s.scene.engine->GetInput().InjectMouseMove(Platform::ViewCamera::Main().WorldToScreen(world));
        s.scene.engine->RunFrame(1.0f / 60.0f);
    }
    void Drag(GridPoint from, GridPoint to) {
        PointAt(from);
        item->OnPress.Raise();
        PointAt(to);
        // Holds the pointer on the target for one more frame before the release.
        PointAt(to);
        item->OnRelease.Raise();
    }

    Platform::TouchItem* item = nullptr;
    Ctl::BoardUIItemHandler* handler = nullptr;
    Platform::EventToken moves = 0;
    int movesCompleted = 0;
};

// The B from the top row drops into "BGBRY" and makes "BBBRY".
TEST_F(TouchPlayTest, DraggedSwapThatMatchesIsOneMove) {
    s.Load({"GBYPR", "BGBRY", "YRPGB"});
    AbstractToken* mover = s.At({1, 2});
    Drag({1, 2}, {1, 1});
    EXPECT_EQ(s.At({1, 1}), mover);
    EXPECT_EQ(s.Core().currentStep, 1);
    s.scene.Settle();
    EXPECT_EQ(movesCompleted, 1) << "cascades after the move report nothing";
    EXPECT_EQ(s.Core().currentStep, 1);
}

// Swapping the top G and B only makes vertical pairs, B over B and G over G, with Y and R beneath
// them.
TEST_F(TouchPlayTest, RefusedDragCountsNothing) {
    s.Load({"GBYPR", "BGYRP", "YRPGB"});
    Drag({0, 2}, {1, 2});
    s.scene.Settle();
    EXPECT_EQ(s.Core().currentStep, 0);
    EXPECT_EQ(movesCompleted, 0);
}

}  // namespace
}  // namespace ControlTest
