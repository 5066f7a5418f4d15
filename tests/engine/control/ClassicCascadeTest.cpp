// Cascade step and board checks of the classic control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlScene.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace ControlTest {
namespace {

// Tokens without a colour fail the cast and are left out, so the scan sees just those that can
// form a run. It reads the board and changes nothing, so it can be asked before and after a step.
bool HasRun(ControlScene& s) {
    std::vector<AbstractToken*> colored;
    for (const auto& [p, t] : s.scene.board->Tokens())
        if (dynamic_cast<Quorvane::Match3::AbstractColorToken*>(t)) colored.push_back(t);
    return !s.Core().Scanner()->ScanFor3(colored).Empty();
}

TEST_F(ControlSceneTest, MovingTokenStaysQueuedUntilAtRest) {
    s.Load({"RGBY", "BYRP", "RRGB", "GBYP"});
    AbstractToken* token = s.At({0, 0});
    s.scene.board->MarkAsMoving(token, "test");
    s.Core().GoingToPopAttempt.Add(token);
    // The token is queued but marked moving, so this pass must keep it for a later one. Dropping
    // it here would lose a match that completes on landing.
    s.control->Update_Pop();
    EXPECT_TRUE(s.Core().GoingToPopAttempt.Contains(token));
    s.scene.board->ClearMovingMark(token, "test");
    s.control->Update_Pop();
    // Once at rest the token is examined and leaves the queue even though it stands in no run, so
    // the queue does not fill up with finished tokens.
    EXPECT_FALSE(s.Core().GoingToPopAttempt.Contains(token));
}

TEST_F(ControlSceneTest, UpdatePopDoesNothingWhileMatchesAreOff) {
    s.Load({"RGBY", "BYRP", "RRRB", "GBYP"});
    s.Core().allowMatch3 = false;
    AbstractToken* token = s.At({0, 1});
    s.Core().GoingToPopAttempt.Add(token);
    s.control->Update_Pop();
    // The run RRR at y = 1 is ready, yet the token is neither dropped nor marked: the queue
    // survives until matches are switched on again.
    EXPECT_TRUE(s.Core().GoingToPopAttempt.Contains(token));
    EXPECT_FALSE(token->IsMoving());
}

TEST_F(ControlSceneTest, CascadePopsAndRefillsUntilSettled) {
    s.Load({"RGBY", "BYRP", "RRRB", "GBYP"});
    std::vector<AbstractToken*> run{s.At({0, 1}), s.At({1, 1}), s.At({2, 1})};
    std::vector<int> poppedIds;  // pooled objects come back as new tokens, so tokens are told apart by id
    for (AbstractToken* t : run) {
        s.Core().GoingToPopAttempt.Add(t);
        poppedIds.push_back(t->id);
    }
    // The pop's sequence and the refill run over several frames before the board is quiet again.
    s.scene.Advance(3.0f);
    ASSERT_TRUE(s.scene.Settle(20.0f));
    // Walks the cells rather than the tokens, so a cell left empty by the refill is noticed.
    for (const auto& [p, cell] : s.scene.board->Cells()) {
        AbstractToken* t = s.At(p);
        ASSERT_NE(t, nullptr) << p.ToString();
        EXPECT_FALSE(t->IsMoving()) << p.ToString();
        for (int popped : poppedIds) EXPECT_NE(t->id, popped) << p.ToString();
    }
    EXPECT_FALSE(HasRun(s));
    // Tokens queued directly are not a player's move, and the cascades that follow do not count as
    // one either.
    EXPECT_EQ(s.Core().currentStep, 0);
}

TEST_F(ControlSceneTest, RemoveMatchesBy3RecoloursReadyRuns) {
    s.Load({"RRRRRR", "GGGBBB", "YYYPPP", "RGBYPR"});
    ASSERT_TRUE(HasRun(s));
    s.control->RemoveMatchesBy3(false);
    EXPECT_FALSE(HasRun(s));
    // The runs are broken by changing colours in place: 6 * 4 = 24 tokens before and after.
    EXPECT_EQ(s.scene.TokenCount(), 24);
}

TEST_F(ControlSceneTest, RemoveMatchesBy3KeepsDirtyAndFixedRunsWhenAsked) {
    s.Load({"RGBY", "BYRP", "RRRB", "GBYP"});
    s.At({0, 1})->SetLevel("Dirt", 1);
    s.At({1, 1})->SetLevel("Dirt", 1);
    // The run is protected in two ways: dirt on two of its tokens and a fixed colour on the cell
    // under the third. With true it stays red, while with false the same run is broken despite
    // both.
    s.scene.board->GetCell({2, 1})->SetLevel("FixedColorCell", 1);
    s.control->RemoveMatchesBy3(true);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(s.At({x, 1})->Color(), TokenColor::Red) << x;
    s.control->RemoveMatchesBy3(false);
    EXPECT_FALSE(HasRun(s));
}

TEST_F(ControlSceneTest, GoodBoardNeedsAMoveOrAReadyBomb) {
    s.Load({"GBYP", "PRGB", "BYPR", "RGBY"});
    // This layout has neither a run nor a swap that would make one. The bomb placed below adds no
    // colour match, so it alone turns the answer.
    EXPECT_FALSE(s.control->IsGoodBoard());
    EXPECT_EQ(s.control->FindActiveBomb(), nullptr);
    s.scene.board->RemoveByPoint({0, 0});
    AbstractToken* bomb = s.Place({0, 0}, '4');
    EXPECT_TRUE(s.control->IsGoodBoard());
    EXPECT_EQ(s.control->FindActiveBomb(), bomb);
}

TEST_F(ControlSceneTest, RainbowBesideAFreeColourTokenMakesTheBoardGood) {
    s.Load({"GBYP", "PRGB", "BYPR", "RGBY"});
    s.scene.board->RemoveByPoint({0, 0});
    AbstractToken* rainbow = s.Place({0, 0}, '@');
    EXPECT_TRUE(rainbow->CanExplode());
    EXPECT_TRUE(s.control->IsGoodBoard());
    // A corner has two neighbours, (1, 0) and (0, 1). With both gone the rainbow has nothing to
    // swap with, although the rest of the board is still full of colours.
    s.scene.board->RemoveByPoint({1, 0});
    s.scene.board->RemoveByPoint({0, 1});
    EXPECT_FALSE(rainbow->CanExplode()) << "only empty cells beside it";
}

TEST_F(ControlSceneTest, FindDoubleRainbowNeedsTwoRainbowsSideBySide) {
    s.Load({"GBYP", "PRGB", "BYPR", "RGBY"});
    s.scene.board->RemoveByPoint({0, 3});
    AbstractToken* first = s.Place({0, 3}, '@');
    // A single rainbow is not enough. Once the second stands beside it, the answer is the one at
    // (0, 3), not its neighbour.
    EXPECT_EQ(s.control->FindDoubleRainbow(), nullptr);
    s.scene.board->RemoveByPoint({1, 3});
    s.Place({1, 3}, '@');
    EXPECT_EQ(s.control->FindDoubleRainbow(), first);
}

TEST_F(ControlSceneTest, EnsureMoveAvailableReshufflesSilentlyOnlyWhenStuck) {
    s.Load({"GBYP", "PRGB", "BYPR", "RGBY"});
    // Makes sure the board is stuck to begin with; otherwise the missing shuffle in the second
    // half would prove nothing.
    ASSERT_FALSE(s.Core().Scanner()->ScanFor2().has_value());
    Platform::LogCapture log;
    s.control->EnsureMoveAvailable();
    EXPECT_TRUE(log.Contains("RUN Silent Shuffle"));
    EXPECT_TRUE(s.Core().Scanner()->ScanFor2().has_value());

    // The log is emptied so that the first shuffle's line cannot be taken for a second one. A move
    // exists now, so the next call must leave the board alone.
    log.Clear();
    s.control->EnsureMoveAvailable();
    EXPECT_FALSE(log.Contains("RUN Silent Shuffle"));
}

TEST_F(ControlSceneTest, ClearBombsOnWinFiresRemainingBombsBeforeClearing) {
    s.Load({"GBYP", "PRGB", "BYPR", "RGB4"});
    s.Core().PuzzleValues()->IsComplete = true;
    AbstractToken* bomb = s.At({3, 0});
    s.control->ClearBombsOnWin();
    // The first call fires the bomb and stops there. AllBombsCleared stays false until a later
    // call finds no bomb left, so the caller has to ask again once the board has settled.
    EXPECT_FALSE(s.Core().PuzzleValues()->AllBombsCleared);
    // The blast may already have removed the bomb or may just have marked it, and either shows
    // that it was fired.
    EXPECT_TRUE(bomb->IsMoving() || s.At({3, 0}) != bomb);
    s.scene.Advance(2.0f);
    s.scene.Settle(20.0f);
    s.control->ClearBombsOnWin();
    EXPECT_TRUE(s.Core().PuzzleValues()->AllBombsCleared);
}

TEST_F(ControlSceneTest, ClearBombsOnWinLoadsTheSecondPartInsteadOfCounting) {
    ASSERT_TRUE(s.scene.LoadResource("set-63"));
    ASSERT_NE(s.Core().Part2Json(), nullptr);
    // A bomb on the board would be fired first, and the call would end before the second part is
    // loaded.
    for (const auto& [p, t] : s.scene.board->Tokens()) ASSERT_FALSE(t->IsBomb()) << p.ToString();
    s.Core().PuzzleValues()->IsComplete = true;
    s.control->ClearBombsOnWin();
    EXPECT_EQ(s.Core().puzzleName, "set-63-1");
    // The new part slides in from aside while a picture of the old one slides out.
    Platform::Ref<Platform::SceneObject> picture(s.scene.m3->FindChild("Core(Clone)"));
    EXPECT_TRUE(picture) << "the old part stays on screen as a picture";
    // The new part takes its place aside within the call itself and then needs less than 1.3 s to
    // reach x = 0.
    EXPECT_FLOAT_EQ(s.scene.coreObject->Node().LocalPosition().x, 1200.0f);
    s.scene.Advance(1.3f);
    EXPECT_FALSE(picture);
    EXPECT_FLOAT_EQ(s.scene.coreObject->Node().LocalPosition().x, 0.0f);
}

TEST_F(ControlSceneTest, SmallAnswersOfTheClassicMode) {
    s.Load({"RGB"});
    EXPECT_EQ(s.control->FolderName(), "M3Puzzles");
    EXPECT_EQ(s.control->NodesFolder(), "Mechanics");
    EXPECT_FALSE(s.control->AllowSquareShape());
    EXPECT_TRUE(s.control->CanAffectOnPop({0, 0}, GridPoint::N));
    const auto tiles = s.control->GetTileNames();
    EXPECT_EQ(tiles[0], "GoldCell2");
    EXPECT_EQ(tiles[1], "SilverCell2");
    auto empty = s.control->CreateEmptyPuzzle();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 9);
    EXPECT_EQ(empty->height, 9);
    EXPECT_EQ(empty->maxSteps, 30);
}

TEST_F(ControlSceneTest, HooksOfTheCoreAndTokens) {
    s.Load({"RGB", "GBR"});
    s.control->OnTokenSelected({1, 1}, true);
    EXPECT_TRUE(s.scene.board->GetCell({1, 1})->IsInGameSelected());
    s.control->OnTokenSelected({1, 1}, false);
    EXPECT_FALSE(s.scene.board->GetCell({1, 1})->IsInGameSelected());
    // Nothing to compare: a point outside the board must simply be passed over without failing.
    s.control->OnTokenSelected({9, 9}, true);  // no cell there

    // With null for the first two arguments the listed tokens are still marked. (2, 0) is not in
    // the list and must stay free.
    s.control->LockSwapResult(nullptr, nullptr, {s.At({0, 0}), s.At({1, 0})}, "swap");
    EXPECT_TRUE(s.At({0, 0})->IsMoving());
    EXPECT_TRUE(s.At({1, 0})->IsMoving());
    EXPECT_FALSE(s.At({2, 0})->IsMoving());

    s.Core().autoPlay = true;
    // Loading has already reported steps to the display, so the list is emptied to count what
    // Clear alone sends.
    s.scene.display.calls.clear();
    s.control->Clear();
    EXPECT_FALSE(s.Core().autoPlay);
    EXPECT_EQ(s.scene.display.Count("SetSteps"), 1);
}

TEST_F(ControlSceneTest, LandingJumpRisesEightUnitsAndComesBack) {
    s.Load({"RGB"});
    Platform::SceneNode& node = s.At({0, 0})->Node();
    const float rest = node.LocalPosition().y;
    Platform::Sequence jump = Platform::Tweens::NewSequence();
    Ctl::ClassicM3Control::ImplJumpSequenceClassic(&node, &jump);
    // The jump scales with the falling speed: at 0.187 s per cell each half takes 0.1 s and the
    // whole 0.2 s, and at twice that duration 0.4 s.
    const float d = s.Core().simulationDurationPerCell * 0.1f / 0.187f;
    EXPECT_NEAR(jump.Duration(), 2.0f * d, 1e-4f);
    // Goto places the sequence at a given time without running the engine, so the top and the end
    // can be read exactly. The resting height was saved before the jump was built, since both
    // checks are relative to it.
    jump.Goto(d);
    EXPECT_NEAR(node.LocalPosition().y, rest + 8.0f, 1e-3f);
    jump.Goto(2.0f * d);
    EXPECT_NEAR(node.LocalPosition().y, rest, 1e-3f);
}

TEST_F(ControlSceneTest, RainbowMeterFollowsTheCore) {
    s.Load({"RGB"});
    // The value is written straight into the core, so the display learns of it only through
    // UpdateRainbowView. The last recorded call shows the value followed by the full size of the
    // meter.
    s.Core().currentRainbowValue = 3;
    s.control->UpdateRainbowView();
    ASSERT_FALSE(s.scene.display.calls.empty());
    EXPECT_EQ(s.scene.display.calls.back(), "SetRainbowValue 3/5");
}

}  // namespace
}  // namespace ControlTest
