// The core's fast finale reaches the classic control's bomb tap by a named message.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/engine/control/ControlScene.h"

namespace {

using Platform::GridPoint;

// Counts the tokens that are bombs with a price of 4. The null check allows for a point that holds
// no token.
int BigBombs(const Quorvane::Match3::Board& board) {
    int count = 0;
    for (const auto& [point, token] : board.Tokens())
        if (token && token->IsBomb() && token->BombPrice() == 4) ++count;
    return count;
}

TEST(FinaleDetonationTest, FastFinaleFiresTheBombItPlaces) {
    ControlTest::ControlScene s;
    s.Load(ControlTest::QuietRows());
    // Read before the finale, since the check below is about the difference of one move.
    const int step = s.Core().currentStep;
    Platform::LogCapture log;
    s.Core().FastDetonations();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "the control answers the message";
    EXPECT_EQ(s.Core().currentStep, step + 1) << "a bomb tap counts as a move";
    // The blast takes time, so the bombs are counted only after the board has come to rest.
    ASSERT_TRUE(s.scene.Settle(30.0f));
    EXPECT_EQ(BigBombs(*s.scene.board), 0) << "the placed bomb went off";
}

TEST(FinaleDetonationTest, TheControlIgnoresOtherMessagesAndBadArguments) {
    ControlTest::ControlScene s;
    s.Load(ControlTest::QuietRows());
    s.scene.board->RemoveByPoint({3, 3});
    // Places a bomb that BigBombs counts, as the check for 1 below confirms.
    s.Place({3, 3}, '7');
    Platform::SceneObject& object = s.control->Object();
    // The name is right but the argument is an int, not a GridPoint; the next call has it the
    // other way round. Both must be refused and leave the bomb in place.
    EXPECT_FALSE(object.SendMessage("ActivateBombByDoubleClick", std::any(3)));
    EXPECT_FALSE(object.SendMessage("SomethingElse", std::any(GridPoint{3, 3})));
    EXPECT_EQ(BigBombs(*s.scene.board), 1);
    EXPECT_TRUE(object.SendMessage("ActivateBombByDoubleClick", std::any(GridPoint{3, 3})));
    ASSERT_TRUE(s.scene.Settle(30.0f));
    EXPECT_EQ(BigBombs(*s.scene.board), 0);
}

}  // namespace
