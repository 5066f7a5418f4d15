// The compass, the jam jar and the colour flower: who may hit them, when they are collected, and that a collected
// piece leaves the board model when its pop is scheduled while its goal counts when the pop runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/pieces/ColorMatchToken.h"
#include "engine/pieces/CompassToken.h"
#include "engine/pieces/JamJarToken.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::ColorMatchToken;
using M3::CompassToken;
using M3::JamJarToken;

using GoalPiecesTest = PieceSceneTest;

TEST_F(GoalPiecesTest, ACompassIsCollectedOnlyFromTheSideItPointsToAndTurnsAfterEachMove) {
    // Each completed move turns the compass a quarter clockwise: north, east, south, west, so four
    // turns bring it back to north and (2, 2) collects it again. A pop on its own cell (2, 1)
    // collects it though no neighbour is hit.
    const struct Case {
        int turns;
        GridPoint popped;
        bool collected;
    } cases[] = {
        {0, {2, 2}, true}, {0, {3, 1}, false}, {0, {2, 0}, false}, {0, {1, 1}, false},
        {1, {3, 1}, true}, {1, {2, 2}, false}, {2, {2, 0}, true},  {3, {1, 1}, true},
        {4, {2, 2}, true}, {0, {2, 1}, true},  // an area pop over its own cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turns) + " turns, pop at " + std::to_string(c.popped.x) + "," +
                     std::to_string(c.popped.y));
        // The board is built anew for each case, so the compass starts facing north and the goal
        // count starts at 0 even after a case that collected one.
        s.Board({"BGPRY", "GRqYB", "RYBGP"});
        auto* compass = s.PieceAt<CompassToken>({2, 1});
        ASSERT_NE(compass, nullptr);
        EXPECT_EQ(compass->_direction, GridPoint::N);
        for (int t = 0; t < c.turns; ++t) M3Core::OnMoveCompleted();
        s.PopCells({c.popped});
        // These two checks must come before Settle, which runs the scheduled pop and would hide
        // the time between leaving the model and counting. The old pointer is only compared, not
        // followed.
        EXPECT_EQ(s.At({2, 1}) != compass, c.collected) << "a collected compass leaves the model at once";
        EXPECT_EQ(s.Counted(PuzzleTargetType::Compass), 0) << "its goal waits for its pop";
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.Counted(PuzzleTargetType::Compass), c.collected ? 1 : 0);
    }
}

TEST_F(GoalPiecesTest, AJamJarTakesTheFirstColourAndThenOnlyThatColourOrAStrongPopCollectsIt) {
    s.Board({"BGPRY", "GRaBY", "RYBGP"});
    auto* jar = s.PieceAt<JamJarToken>({2, 1});
    ASSERT_TRUE(s.Hit({{1, 1}}));  // red beside it
    ASSERT_EQ(s.At({2, 1}), jar) << "an empty jar is only filled";
    EXPECT_EQ(jar->JamColor(), TokenColor::Red);
    // The jam colour is kept apart from the token colour. Filling the jar changes the first and
    // leaves the second at All.
    EXPECT_EQ(jar->Color(), TokenColor::All) << "the jar itself never matches";
    ASSERT_TRUE(s.Hit({{3, 1}}));  // blue beside the red jar
    EXPECT_EQ(s.At({2, 1}), jar);
    EXPECT_EQ(jar->JamColor(), TokenColor::Red) << "a filled jar keeps its colour";
    // The red token popped at the start was replaced by a refill of unknown colour, so red is set
    // again to match the jam.
    s.At({1, 1})->SetColor(TokenColor::Red);
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_NE(s.At({2, 1}), jar);
    EXPECT_EQ(s.Counted(PuzzleTargetType::JamJar), 1);
}

TEST_F(GoalPiecesTest, ANormalBombCollectsAFilledJarButNotAnEmptyOne) {
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "empty");
        s.Board({"BGPRY", "GRaBY", "RYB4P"});
        auto* jar = s.PieceAt<JamJarToken>({2, 1});
        if (filled) jar->SetJamColor(TokenColor::Green);
        // The request covers only the jar's own cell and is led by the bomb at (3, 0), so no
        // coloured neighbour takes part and the jar's being filled is the only difference between
        // the two runs.
        ASSERT_TRUE(s.Hit({{2, 1}}, s.At({3, 0})));
        EXPECT_EQ(s.At({2, 1}) != jar, filled);
        EXPECT_EQ(s.Counted(PuzzleTargetType::JamJar), filled ? 1 : 0);
    }
}

TEST_F(GoalPiecesTest, AFlowerFillsThePetalsOfTheColoursBesideItAndGoesWithTheLast) {
    s.Board({"BGPRY", "GRfYB", "RYBGP"});
    auto* flower = s.PieceAt<ColorMatchToken>({2, 1});
    // The petals are set by hand because the level picks them. A filled petal is stored as All, so
    // the red hit turns entry 0 into All and the other entries keep their places.
    flower->_colors = {TokenColor::Red, TokenColor::Green, TokenColor::Blue, TokenColor::Yellow};
    ASSERT_TRUE(s.Hit({{1, 1}}));  // red
    EXPECT_EQ(flower->_colors[0], TokenColor::All);
    EXPECT_EQ(flower->FilledPetals(), 1);
    s.At({1, 1})->SetColor(TokenColor::Purple);
    ASSERT_TRUE(s.Hit({{1, 1}}));
    EXPECT_EQ(flower->FilledPetals(), 1) << "no petal waits for purple";
    s.At({3, 1})->SetColor(TokenColor::Green);
    ASSERT_TRUE(s.Hit({{3, 1}}));
    s.At({2, 2})->SetColor(TokenColor::Blue);
    ASSERT_TRUE(s.Hit({{2, 2}}));
    EXPECT_EQ(flower->FilledPetals(), 3);
    // Three of four petals are filled here, and the flower must still stand so that the yellow pop
    // alone is what collects it.
    ASSERT_EQ(s.At({2, 1}), flower);
    s.At({2, 0})->SetColor(TokenColor::Yellow);
    ASSERT_TRUE(s.Hit({{2, 0}}));
    EXPECT_NE(s.At({2, 1}), flower) << "the last petal's pop collects it";
    EXPECT_EQ(s.Counted(PuzzleTargetType::ColorMatch), 1);
}

TEST_F(GoalPiecesTest, ABombFillsOneOpenPetalAndCollectsAFlowerWithOneLeft) {
    s.Board({"BGPRY", "GRfYB", "RYB4P"});
    auto* flower = s.PieceAt<ColorMatchToken>({2, 1});
    // Entries 0 and 1 are already filled. The bomb fills the first open petal, entry 2, and leaves
    // yellow at entry 3; the second blast finds one open petal and collects the flower.
    flower->_colors = {TokenColor::All, TokenColor::All, TokenColor::Blue, TokenColor::Yellow};
    ASSERT_TRUE(s.Hit({{2, 1}}, s.At({3, 0})));
    ASSERT_EQ(s.At({2, 1}), flower) << "two open petals: one is filled";
    EXPECT_EQ(flower->_colors[2], TokenColor::All);
    EXPECT_EQ(flower->_colors[3], TokenColor::Yellow);
    ASSERT_TRUE(s.Hit({{2, 1}}, s.At({3, 0})));
    EXPECT_NE(s.At({2, 1}), flower);
    EXPECT_EQ(s.Counted(PuzzleTargetType::ColorMatch), 1);
}

TEST_F(GoalPiecesTest, AFlowerTakesFourDifferentLevelColoursAndLogsEachFlowerOfAThreeColourLevel) {
    s.Board({"BGPRY", "GRfYB", "RYBGP"}, 20, 5);
    auto* flower = s.PieceAt<ColorMatchToken>({2, 1});
    std::vector<TokenColor> petals(flower->_colors.begin(), flower->_colors.end());
    // unique only finds equal values that stand side by side, so the petals are sorted first. It
    // returns the end of the range when there are no duplicates.
    std::sort(petals.begin(), petals.end());
    EXPECT_EQ(std::unique(petals.begin(), petals.end()), petals.end()) << "four different colours";
    // Being different does not prove that the values are real colours, so each must also have an
    // index of 0 or more.
    for (TokenColor c : petals) EXPECT_GE(Quorvane::Match3::AbstractColorToken::IndexOfColor(c), 0);

    s.Board({"BGP", "GPB", "BGP"}, 20, 3);
    // The error count is a running total, so it is read after the three-colour board is built and
    // only the two flowers added below can raise it. Three colours cannot fill four different
    // petals, and the second flower shows that the error is logged again.
    const int errors = Platform::Log::ErrorCount();
    s.scene.board->RemoveByPoint({1, 1});
    s.Add({1, 1}, "ColorMatchToken");
    s.scene.board->RemoveByPoint({0, 1});
    s.Add({0, 1}, "ColorMatchToken");
    EXPECT_EQ(Platform::Log::ErrorCount(), errors + 2);
}

}  // namespace
}  // namespace PiecesTest

namespace PiecesTest {
namespace {

TEST_F(GoalPiecesTest, TheViewsFollowTheDirectionTheJamAndThePetals) {
    s.Board({"BGPRY", "GqafB", "RYBGP"});
    auto* compass = s.PieceAt<CompassToken>({1, 1});
    ASSERT_NE(compass->arrow, nullptr);
    M3Core::OnMoveCompleted();
    // The arrow turns over time, so the scene runs 0.6 seconds before the angle is read. One move
    // takes it from north to east, a clockwise quarter turn, which is -90 degrees.
    s.scene.Advance(0.6f);
    EXPECT_FLOAT_EQ(compass->arrow->LocalRotationZ(), -90.0f) << "east";
    auto* jar = s.PieceAt<JamJarToken>({2, 1});
    EXPECT_EQ(jar->sprite->SpriteName(), "ColorChanger2_Neutral");
    jar->SetJamColor(TokenColor::Purple);
    EXPECT_EQ(jar->sprite->SpriteName(), "ColorChanger2_Purple");
    EXPECT_FALSE(jar->sprite->ShowsPlaceholder());
    auto* flower = s.PieceAt<ColorMatchToken>({3, 1});
    flower->_colors = {TokenColor::All, TokenColor::Green, TokenColor::Blue, TokenColor::Yellow};
    // Writing to the petals directly does not redraw them, so the sprites are updated by hand.
    // SetJamColor above needs no such call.
    flower->UpdateSprites();
    ASSERT_NE(flower->Sprites[3], nullptr);
    EXPECT_EQ(flower->Sprites[0]->SpriteName(), "PetalNeutral");
    EXPECT_EQ(flower->Sprites[3]->SpriteName(), "Petal_Yellow");
    EXPECT_FALSE(flower->Sprites[3]->ShowsPlaceholder());
}

}  // namespace
}  // namespace PiecesTest
