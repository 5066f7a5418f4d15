// The core's fast finale reaches the classic control's bomb tap by a named message.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/engine/control/ControlScene.h"

namespace {

using Platform::GridPoint;

// Seven rows of seven with no run of three anywhere.
std::vector<std::string> QuietBoard() {
    const std::string colours = "BGPRY";
    std::vector<std::string> rows;
    for (int y = 0; y < 7; ++y) {
        std::string row;
        for (int x = 0; x < 7; ++x) row += colours[static_cast<std::size_t>((x + 2 * y) % 5)];
        rows.push_back(row);
    }
    return rows;
}

int BigBombs(const Quorvane::Match3::Board& board) {
    int count = 0;
    for (const auto& [point, token] : board.Tokens())
        if (token && token->IsBomb() && token->BombPrice() == 4) ++count;
    return count;
}

TEST(FinaleDetonationTest, FastFinaleFiresTheBombItPlaces) {
    ControlTest::ControlScene s;
    s.Load(QuietBoard());
    const int step = s.Core().currentStep;
    Platform::LogCapture log;
    s.Core().FastDetonations();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "the control answers the message";
    EXPECT_EQ(s.Core().currentStep, step + 1) << "a bomb tap counts as a move";
    ASSERT_TRUE(s.scene.Settle(30.0f));
    EXPECT_EQ(BigBombs(*s.scene.board), 0) << "the placed bomb went off";
}

TEST(FinaleDetonationTest, TheControlIgnoresOtherMessagesAndBadArguments) {
    ControlTest::ControlScene s;
    s.Load(QuietBoard());
    s.scene.board->RemoveByPoint({3, 3});
    s.Place({3, 3}, '7');
    Platform::SceneObject& object = s.control->Object();
    EXPECT_FALSE(object.SendMessage("ActivateBombByDoubleClick", std::any(3)));
    EXPECT_FALSE(object.SendMessage("SomethingElse", std::any(GridPoint{3, 3})));
    EXPECT_EQ(BigBombs(*s.scene.board), 1);
    EXPECT_TRUE(object.SendMessage("ActivateBombByDoubleClick", std::any(GridPoint{3, 3})));
    ASSERT_TRUE(s.scene.Settle(30.0f));
    EXPECT_EQ(BigBombs(*s.scene.board), 0);
}

}  // namespace
