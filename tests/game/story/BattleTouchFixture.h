// The player's hand on a battle for the story's tests: the battle fixture with the story layer's types, a battle of
// its own, and taps and swipes injected on the screen points of world places and board cells (the mouse is touch 0).
#pragma once

#include "engine/core/Board.h"
#include "game/story/StoryComponents.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "tests/game/battle/BattleFixture.h"

namespace StoryTest {

class BattleTouchTestBase : public BattleTest::BattleTestBase {
protected:
    void SetUp() override {
        BattleTestBase::SetUp();
        Mirelock::VeskStory::RegisterStoryComponentTypes();
    }

    Platform::Input& In() { return Engine().GetInput(); }
    static Platform::Vec2 Pixel(Platform::Vec3 world) { return Platform::ViewCamera::Main().WorldToScreen(world); }
    Platform::Vec3 CellWorld(Platform::GridPoint p) const {
        const Quorvane::Match3::Board& board = *battle->board;
        return board.Node().TransformPoint(board.GetPosition(p));
    }
    void Tap(Platform::Vec3 world) {
        In().InjectMouseMove(Pixel(world));
        In().InjectMouseButton(0, true);
        Engine().AdvanceFrames(1);
        In().InjectMouseButton(0, false);
        Engine().AdvanceFrames(1);
    }
    // A finger laid on one cell and drawn to the next over a few frames.
    void Swipe(Platform::GridPoint from, Platform::GridPoint to) {
        const Platform::Vec3 a = CellWorld(from), b = CellWorld(to);
        In().InjectMouseMove(Pixel(a));
        In().InjectMouseButton(0, true);
        Engine().AdvanceFrames(1);
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            In().InjectMouseMove(Pixel(a + (b - a) * (static_cast<float>(i) / kSteps)));
            Engine().AdvanceFrames(1);
        }
        In().InjectMouseButton(0, false);
        Engine().AdvanceFrames(1);
    }

    BattleTest::BattleScene* battle = nullptr;
};

}  // namespace StoryTest
