// The goal kinds read the board's own pieces: each kind's recount and target cells on a small board holding the
// pieces it counts, with the facts (a filled jar, the bugs of a jar, a creature in the snow) as the pieces hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/PuzzleTargetInst.h"
#include "engine/goals_ui/PuzzleTargets.h"
#include "engine/pieces/BugsJarToken.h"
#include "engine/pieces/JamJarToken.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using Points = std::vector<GridPoint>;

// Orders by x, then by y, on a copy, so that two lists compare equal whatever order a goal reports
// its cells in. Duplicates stay in, so a cell reported twice still fails the comparison.
Points Sorted(Points points) {
    std::sort(points.begin(), points.end(),
              [](GridPoint a, GridPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
}

class PieceGoalCountsTest : public PieceSceneTest {
protected:
    // The kinds must be registered before the test body asks NewByType for a goal. The fixture is
    // built anew for each test, so this has to be repeatable.
    PieceGoalCountsTest() { M3::RegisterGoalKinds(); }
};

TEST_F(PieceGoalCountsTest, EachKindCountsAndAimsAtTheRealPiecesOnTheBoard) {
    struct Case {
        const char* name;
        PuzzleTargetType kind;
        std::vector<std::string> rows;  // top row first; (0, 0) is the bottom left
        // Sets what a letter cannot say, such as a jar's colour; null when the rows alone are
        // enough.
        std::function<void(PieceScene&)> dress;
        int count;
        Points points;
    };
    // Rows become points from the bottom up: in {"nBG", "RYn"} the first row is y = 1, so its nut
    // is (0, 1) and the other is (2, 0). Count and cells are separate facts: one pinata counts 3
    // yet gives two cells, its own and the candy's, while a colour flower counts 1 and gives none.
    const Case cases[] = {
        {"nuts", PuzzleTargetType::Nuts, {"nBG", "RYn"}, nullptr, 2, {{0, 1}, {2, 0}}},
        {"coconuts", PuzzleTargetType::Coconuts, {"kBG", "RYB"}, nullptr, 1, {{0, 1}}},
        {"pinata: 3 candies a nut", PuzzleTargetType::PinjataCandy, {"pBy", "RYB"}, nullptr, 3, {{0, 1}, {2, 1}}},
        {"compass", PuzzleTargetType::Compass, {"qBG", "RYq"}, nullptr, 2, {{0, 1}, {2, 0}}},
        {"colour flower: no cells", PuzzleTargetType::ColorMatch, {"fBG", "RYB"}, nullptr, 1, {}},
        {"ice cube", PuzzleTargetType::IceCubes, {"iBG", "RYB"}, nullptr, 1, {{0, 1}}},
        {"sculpture", PuzzleTargetType::Sculptures, {"uBG", "RYu"}, nullptr, 2, {{0, 1}, {2, 0}}},
        {"cupcake", PuzzleTargetType::ColorfulCupcakes, {"cBG", "RYB"}, nullptr, 1, {{0, 1}}},
        {"refrigerator: 3 bottles each",
         PuzzleTargetType::RefrigeratorBottle,
         {"rBb", "RYB"},
         nullptr,
         3,
         {{0, 1}, {2, 1}}},
        {"mystery sack: its amount is configured",
         PuzzleTargetType::MysterySacks,
         {"sBG", "RYB"},
         nullptr,
         0,
         {{0, 1}}},
        {"jam jars: only the filled one is aimed at",
         PuzzleTargetType::JamJar,
         {"aBa", "RYB"},
         [](PieceScene& s) {
             // The jar at (0, 1) stays unfilled, so both jars are counted but only this one is a
             // target.
             s.PieceAt<M3::JamJarToken>({2, 1})->SetJamColor(TokenColor::Red);
         },
         2,
         {{2, 1}}},
        {"bugs: the jars' bug numbers",
         PuzzleTargetType::Bugs,
         {"gBg", "RYB"},
         [](PieceScene& s) {
             // The count is the sum over the jars, 4 + 3 = 7, not the number of jars.
             s.PieceAt<M3::BugsJarToken>({0, 1})->SetIntValue(4);
             s.PieceAt<M3::BugsJarToken>({2, 1})->SetIntValue(3);
         },
         7,
         {{0, 1}, {2, 1}}},
        {"honey and a honey jar", PuzzleTargetType::Honey, {"HBJ", "RYH"}, nullptr, 3, {{0, 1}, {2, 0}, {2, 1}}},
        {"blackies: only a heap with a creature",
         PuzzleTargetType::Blackies,
         {"SBS", "RYB"},
         [](PieceScene& s) {
             // The cast is used unchecked, so the rows must keep a snow heap at (2, 1). The heap
             // at (0, 1) gets no creature and must be left out of both the count and the cells.
             dynamic_cast<MechanicsTest::SnowToken*>(s.At({2, 1}))->blackie = true;
         },
         1,
         {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board(c.rows);
        if (c.dress) c.dress(s);
        const auto goal = M3::PuzzleTargetInst::NewByType(c.kind, 1);
        // A null goal ends the whole test here, as the lines below dereference it; the mismatches
        // below only report and let the next case run.
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->Type(), c.kind);
        EXPECT_EQ(goal->CountTargets(), c.count);
        EXPECT_EQ(Sorted(goal->GetTargetPoints()), Sorted(c.points));
    }
}

}  // namespace
}  // namespace PiecesTest
