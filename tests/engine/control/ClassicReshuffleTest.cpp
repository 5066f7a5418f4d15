// The reshuffle driven by the classic control: at once after loading a stuck board, animated when play gets stuck.
#include <gtest/gtest.h>

#include "ControlScene.h"
#include "platform/core/Log.h"

namespace ControlTest {
namespace {

// Starts from a 4x4 board on which no swap makes a run and reshuffles it through two entry points
// of the control. EnsureMoveAvailable must leave the tokens on their cells before it returns,
// while ScanForPossibleMoves needs scene time for the glide. Both must end with a move to make and
// no run already lying on the board.
class ClassicReshuffleTest : public ControlSceneTest {
protected:
    void TearDown() override { Ctl::ShuffleHandler::Clear(); }

    bool HasMove() { return s.Core().Scanner()->ScanFor2().has_value(); }
    bool HasRun() {
        std::vector<AbstractToken*> all;
        for (const auto& [p, t] : s.scene.board->Tokens()) all.push_back(t);
        return s.Core().Scanner()->ScanFor3(all).Count() >= 3;
    }
    bool AllOnTheirCells() {
        for (const auto& [p, t] : s.scene.board->Tokens())
            if (t->Node().LocalPosition() != s.scene.board->GetPosition(p)) return false;
        return true;
    }
    void LoadStuck() {
        s.Load({"GBYP", "PRGB", "BYPR", "RGBY"});
        ASSERT_FALSE(HasMove());
    }
};

TEST_F(ClassicReshuffleTest, StuckBoardAtLoadIsReshuffledAtOnce) {
    LoadStuck();
    Platform::LogCapture log;
    s.control->EnsureMoveAvailable();
    EXPECT_TRUE(log.Contains("RE-SHUFFLE"));
    EXPECT_TRUE(HasMove());
    EXPECT_FALSE(HasRun());
    EXPECT_TRUE(AllOnTheirCells());
    EXPECT_FALSE(s.Core().disableWaitingForShake);
}

TEST_F(ClassicReshuffleTest, StuckBoardInPlayGlidesIntoPlace) {
    LoadStuck();
    Platform::LogCapture log;
    s.control->ScanForPossibleMoves();
    // The count in the message is all the tokens of the 4x4 board.
    EXPECT_TRUE(log.Contains("Reshuffle started! 16"));
    EXPECT_TRUE(HasMove());
    EXPECT_FALSE(HasRun());
    EXPECT_TRUE(s.Core().disableWaitingForShake) << "no idle hint while the tokens glide";
    // The glide scales with the duration per cell: at 0.187 the quotient is 1, so this advances
    // 1.1 s, a tenth more than the glide needs.
    s.scene.Advance(s.Core().simulationDurationPerCell / 0.187f + 0.1f);
    EXPECT_TRUE(log.Contains("Reshuffle complete!"));
    EXPECT_FALSE(s.Core().disableWaitingForShake);
    EXPECT_TRUE(AllOnTheirCells());
}

}  // namespace
}  // namespace ControlTest
