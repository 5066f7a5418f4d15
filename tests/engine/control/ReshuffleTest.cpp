// The reshuffle: both presentations, the colours-only pass and the last resorts.
#include <gtest/gtest.h>

#include "PipelineScene.h"
#include "engine/core/IActivatableMechanic.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"

namespace PipelineTest {

// Stand-ins for kinds of later pieces, found by their class names.
class GunToken : public AbstractToken, public Quorvane::Match3::IActivatableMechanic {
    PLATFORM_TYPE(GunToken, AbstractToken, "PipelineTest.GunToken")

public:
    // The body is empty because the tests look at whether the gun is queued, not at what it does
    // when activated.
    void Activate() override {}
};
class HoneyToken : public AbstractToken {
    PLATFORM_TYPE(HoneyToken, AbstractToken, "PipelineTest.HoneyToken")
};

namespace {

using Ctl::FxShuffleController;
using Ctl::SilentShuffleController;

class ReshuffleTest : public PipelineSceneTest {
protected:
    void SetUp() override {
        // Both kinds are registered before a test body runs, so that Add can create them from
        // their class names.
        Platform::ComponentRegistry::Register<GunToken>();
        Platform::ComponentRegistry::Register<HoneyToken>();
    }
    // Clear is a static call, so what it resets is not tied to this fixture's scene. Running it
    // here means it also happens after a test that stopped at a failed assertion.
    void TearDown() override { Ctl::ShuffleHandler::Clear(); }

    bool HasMove() { return !s.Core().Scanner()->ScanFor2All(false).empty(); }
    // The texts of the labels on screen.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        for (auto* label : s.scene.engine->ActiveScene().FindObjectsOfType<Platform::TextLabel>(false))
            if (!label->Text().empty()) texts.push_back(label->Text());
        return texts;
    }
    // Scans the whole board for finished runs. The good-board tests need this next to HasMove,
    // because a board with a move could still hold a run that should have popped.
    bool HasRun() {
        std::vector<AbstractToken*> all;
        for (const auto& [p, t] : s.scene.board->Tokens()) all.push_back(t);
        return s.Core().Scanner()->ScanFor3(all).Count() >= 3;
    }
    AbstractToken* Add(GridPoint p, const char* kind) {
        return s.scene.board->AddByPoint(p, PipelineScene::Inline(kind), std::nullopt, nullptr);
    }
    // No move anywhere: every colour stands apart from itself.
    void LoadStuck() {
        // Each colour shifts by two columns from one row to the next: B stands at x = 0, 2, 0, 2.
        // Equal colours therefore never touch.
        s.Load({"BGPRY", "RYBGP", "BGPRY", "RYBGP"});
        ASSERT_FALSE(HasMove());
    }
};

TEST_F(ReshuffleTest, SilentReshuffleLeavesAMoveAndNoRunWithTokensOnTheirCells) {
    LoadStuck();
    Platform::LogCapture log;
    s.shuffle->Reshuffle(SilentShuffleController::Instance());
    EXPECT_TRUE(HasMove());
    EXPECT_FALSE(HasRun());
    // The number in the message is the count of shuffled tokens: 5 columns by 4 rows.
    EXPECT_TRUE(log.Contains("Reshuffle started! 20"));
    EXPECT_TRUE(log.Contains("Good reshuffle on "));
    for (const auto& [p, t] : s.scene.board->Tokens()) {
        EXPECT_EQ(t->Point, p);
        // No time is advanced before this check, so the silent controller must have put the nodes
        // in place by the time Reshuffle returns.
        EXPECT_EQ(t->Node().LocalPosition(), s.scene.board->GetPosition(p)) << p.ToString();
    }
    EXPECT_EQ(s.scene.TokenCount(), 20);
}

TEST_F(ReshuffleTest, AnimatedReshuffleGlidesUnderTheHintBlock) {
    LoadStuck();
    Platform::LogCapture log;
    s.shuffle->Reshuffle(FxShuffleController::Instance());
    // The new arrangement is already in the model here, while the nodes are still gliding. That is
    // why the move and the run are checked before any time passes, and the positions after it.
    EXPECT_TRUE(HasMove());
    EXPECT_FALSE(HasRun());
    EXPECT_TRUE(s.Core().disableWaitingForShake);
    EXPECT_TRUE(FxShuffleController::Instance().reshuffleSeq.IsActive());
    EXPECT_FALSE(log.Contains("Reshuffle complete!"));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Нет хода.\nПеремешиваем!"}) << "the notice floats over the board";

    // The wait scales with the duration per cell: a value of 0.187 gives 1 s, plus 0.1 s of margin
    // for the end of the glide.
    s.scene.Advance(s.Core().simulationDurationPerCell / 0.187f + 0.1f);
    EXPECT_FALSE(s.Core().disableWaitingForShake);
    EXPECT_TRUE(log.Contains("Reshuffle complete!"));
    for (const auto& [p, t] : s.scene.board->Tokens())
        EXPECT_EQ(t->Node().LocalPosition(), s.scene.board->GetPosition(p)) << p.ToString();
}

TEST_F(ReshuffleTest, FirstGoodTryLogsTryZeroAndForcesALevelColour) {
    s.Load({"BGPRY", "OBGPR"}, 20, 2);
    // The control accepts the first board it is asked about, so the log counts tries from zero.
    // Recolouring of runs is turned off so that the forced colours can still be counted below.
    s.control->goodBoardAfter = 0;
    s.control->recolourRuns = false;
    Platform::LogCapture log;
    s.shuffle->Reshuffle(SilentShuffleController::Instance());
    EXPECT_TRUE(log.Contains("Good reshuffle on 0 iteration"));
    // Each colour had at most two tokens, so three were given one of the level's two colours.
    int blue = 0, green = 0;
    for (const auto& [p, t] : s.scene.board->Tokens()) {
        blue += t->Color() == TokenColor::Blue;
        green += t->Color() == TokenColor::Green;
    }
    // The rows start with two B and two G, so a count of three can come only from tokens that were
    // given a new colour.
    EXPECT_TRUE(blue >= 3 || green >= 3);
}

TEST_F(ReshuffleTest, FewFreeTokensGoToTheColoursOnlyPass) {
    s.Load({"BGP.", "RY.."});
    s.scene.board->MarkAsMoving(s.At({0, 0}), "test");  // four free tokens, five coloured ones
    // The control refuses the first board and accepts the next one, which the log numbers as try
    // 1.
    s.control->goodBoardAfter = 1;
    Platform::LogCapture log;
    s.shuffle->Reshuffle(SilentShuffleController::Instance());
    EXPECT_TRUE(log.Contains("START COLORS_ONLY RESHUFFLE"));
    EXPECT_TRUE(log.Contains("Good reshuffle on COLORS_ONLY 1 iteration"));
    EXPECT_FALSE(log.Contains("Reshuffle started!"));
}

TEST_F(ReshuffleTest, FallbacksInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool editor;
        std::vector<std::string> logs;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases{
        {"a tiny board in the editor switches checks off",
         {"BG.", "R.."},
         true,
         {"No free tokens, disable reshuffle and match3"},
         {}},
        {"on a device the checks stay on", {"BG.", "R.."}, false, {"No free tokens, disable reshuffle and match3"}, {}},
        {"no good colours: a run is forced", {"BBG", "GPR"}, false, {"DONE M3 FIX: "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Load(c.rows);
        // A limit this high makes the control refuse the boards it is asked about, which drives
        // the reshuffle into its last resorts.
        s.control->goodBoardAfter = 1000;
        s.control->goodBoardQuestions = 0;
        // The control and the core flags carry over between cases. The editor case switches the
        // checks off, so they are set again before each case.
        s.Core().allowChecks = true;
        s.Core().allowMatch3 = true;
        M3Core::SetEditor(c.editor);
        Platform::LogCapture log;
        s.shuffle->Reshuffle(SilentShuffleController::Instance());
        // The editor flag is set through a static call, so it is put back before the checks and
        // does not leak into the next case or test.
        M3Core::SetEditor(false);
        for (const auto& text : c.logs) EXPECT_TRUE(log.Contains(text)) << text;
        for (const auto& text : c.absent) EXPECT_FALSE(log.Contains(text)) << text;
        EXPECT_EQ(s.Core().allowChecks, !c.editor);
        s.scene.Settle();
    }
}

TEST_F(ReshuffleTest, ForcedRunPopsThreeTokensOfOneLevelColour) {
    // The level has three colours, and Red is not among them although two R stand on the board. No
    // colour has three tokens yet, so the run can come only from recolouring.
    s.Load({"BRG", "GPR"}, 20, 3);
    ASSERT_TRUE(s.shuffle->CreateMatch3());
    ASSERT_EQ(s.pops.size(), 1u);
    ASSERT_EQ(s.pops[0]->tokens.Count(), 3);
    const TokenColor c = s.pops[0]->tokens[0]->Color();
    for (AbstractToken* t : s.pops[0]->tokens) EXPECT_EQ(t->Color(), c);
    EXPECT_TRUE(c == TokenColor::Blue || c == TokenColor::Green || c == TokenColor::Purple);
}

TEST_F(ReshuffleTest, FewColouredPiecesWithAGunQueueTheGun) {
    // Only three coloured pieces remain, and the gun fills the gap at (1,0). With so few pieces
    // the reshuffle turns to an activatable piece.
    s.Load({"B..", "G.R"});
    AbstractToken* gun = Add({1, 0}, "GunToken");
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(s.shuffle->ExtremeReshuffle(SilentShuffleController::Instance()));
    EXPECT_TRUE(s.Core().ReadyToActivateTokens.Contains(dynamic_cast<GunToken*>(gun)));
    // The queue is emptied by hand, because the test never lets the scene run and activate the
    // gun.
    s.Core().ReadyToActivateTokens.Clear();
}

TEST_F(ReshuffleTest, HoneyLeavesOnlyFromTheTopRowOneBlobPerCall) {
    s.Load({"...", "..."});
    Add({0, 0}, "HoneyToken");
    Add({1, 1}, "HoneyToken");
    Add({2, 1}, "HoneyToken");
    // Each call takes one blob from the row y = 1, starting with the smaller x: first (1,1), then
    // (2,1). The blob at (0,0) has an empty cell above it but still does not count as top, so the
    // third call returns false.
    EXPECT_TRUE(s.shuffle->RemoveTopHoney());
    EXPECT_EQ(s.At({1, 1}), nullptr);
    EXPECT_NE(s.At({2, 1}), nullptr);
    // The column is marked so that gravity knows to fill the freed cell.
    EXPECT_TRUE(s.scene.gravity->IsColumnMarkedForFallDown(1));
    EXPECT_TRUE(s.shuffle->RemoveTopHoney());
    EXPECT_FALSE(s.shuffle->RemoveTopHoney()) << "the bottom blob stays";
    EXPECT_NE(s.At({0, 0}), nullptr);
}

}  // namespace
}  // namespace PipelineTest
