// The match scan around one token: figures, shapes, result order, what stops a run, and the sets it hands out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextBoard.h"

namespace {

using namespace CoreTest;
using Platform::GridPoint;
using Shape = M3Scanner::ScanShape;

// Loads small boards drawn as text, runs the match scan on them and compares the tokens found, in
// order, and the shape reported. The table test builds a new scene for each case, so cases share
// nothing. The fixture tests keep one scanner through several calls, because they check what it
// reuses: one set for single scans, another for list scans, and a static empty one for tokens that
// are off the board. Those sets are handed out by address, so a caller must read or copy a result
// before scanning again.
struct ScanCase {
    // Becomes part of the test's name through CaseName, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    std::string name;
    // Decides whether squares count: the same 2x2 block of R gives four tokens under Smart and
    // none under Classic or Line.
    Mode mode;
    // Top row first, while y counts up from the bottom: in a three-row case the first string is y
    // = 2. A dot is an empty cell, # a hidden one, a lower-case letter a moving token and * a
    // colourless one.
    std::vector<std::string> rows;
    // Pairs of neighbouring cells with a wall between them.
    std::vector<Wall> walls;
    GridPoint scanned;
    // The scanned token leads, then east before west and north before south. Scanning (2, 0) in
    // GRRRG therefore gives (2, 0), (3, 0), (1, 0). The comparison is on vectors, so the right
    // tokens in another order still fail.
    std::vector<GridPoint> expected;  // in result order
    // Stays Classic when nothing is found, so an empty result has to be told by its set and not by
    // its shape.
    Shape shape;
};

std::string CaseName(const ::testing::TestParamInfo<ScanCase>& info) {
    return info.param.name;
}

class ScanFor3Table : public ::testing::TestWithParam<ScanCase> {};

// A run needs three tokens: in PairInTheColumnIsLeftOutOfTheRow the row of three is returned and
// the token above the scanned one is not. Each arm is followed from its corner too, so starting at
// (0, 1) in the L still reaches (1, 0) and (2, 0).
TEST_P(ScanFor3Table, FindsTheFigureInOrder) {
    const ScanCase& c = GetParam();
    TextBoardScene board(c.mode);
    board.Load(c.rows, c.walls);
    const M3Scanner::ScanResult scan = board.Scanner().ScanFor3(board.At(c.scanned));
    // The set belongs to the scanner inside this scene, so it is read while the scene is alive and
    // before any other scan.
    EXPECT_EQ(TextBoardScene::PointsOf(*scan.set), c.expected);
    EXPECT_EQ(scan.Shape, c.shape);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Figures, ScanFor3Table, ::testing::Values(
    ScanCase{"ColumnOfThreeMiddleFirstThenUpThenDown", Mode::Classic,
             {".R.",
              ".R.",
              ".R."}, {}, {1, 1}, {{1, 1}, {1, 2}, {1, 0}}, Shape::Classic},
    ScanCase{"RowOfThreeEastBeforeWest", Mode::Classic,
             {"GRRRG"}, {}, {2, 0}, {{2, 0}, {3, 0}, {1, 0}}, Shape::Classic},
    ScanCase{"RunOfFourStaysClassic", Mode::Classic,
             {"RRRRG"}, {}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, Shape::Classic},
    ScanCase{"RunOfFiveIsRainbowLine", Mode::Classic,
             {"RRRRR"}, {}, {2, 0}, {{2, 0}, {3, 0}, {4, 0}, {1, 0}, {0, 0}}, Shape::RainbowLine},
    ScanCase{"LCornerCollectsBothArms", Mode::Classic,
             {"R..",
              "R..",
              "RRR"}, {}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, Shape::LTBomb},
    ScanCase{"LWithAnArmOfFiveIsRainbowLine", Mode::Classic,
             {"R....",
              "R....",
              "RRRRR"}, {}, {0, 0},
             {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {0, 2}}, Shape::RainbowLine},
    ScanCase{"TFromTheFoot", Mode::Classic,
             {"RRR",
              ".R.",
              ".R."}, {}, {1, 0}, {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {0, 2}}, Shape::LTBomb},
    ScanCase{"PlusFromTheCentre", Mode::Classic,
             {".R.",
              "RRR",
              ".R."}, {}, {1, 1}, {{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}}, Shape::LTBomb},
    ScanCase{"LReachedFromTheMiddleOfAnArm", Mode::Classic,
             {"R..",
              "R..",
              "RRR"}, {}, {0, 1}, {{0, 1}, {0, 2}, {0, 0}, {1, 0}, {2, 0}}, Shape::LTBomb},
    ScanCase{"PairInTheColumnIsLeftOutOfTheRow", Mode::Classic,
             {".R.",
              "RRR"}, {}, {1, 0}, {{1, 0}, {2, 0}, {0, 0}}, Shape::Classic},
    ScanCase{"NoRunIsEmpty", Mode::Classic,
             {"RGR",
              "GRG"}, {}, {1, 0}, {}, Shape::Classic},
    ScanCase{"EmptyCellStopsTheRun", Mode::Classic,
             {"R.RR"}, {}, {2, 0}, {}, Shape::Classic},
    ScanCase{"HiddenCellStopsTheRun", Mode::Classic,
             {"R#RR"}, {}, {2, 0}, {}, Shape::Classic},
    ScanCase{"MovingTokenStopsTheRun", Mode::Classic,
             {"RrRR"}, {}, {2, 0}, {}, Shape::Classic},
    ScanCase{"ColourlessTokenStopsTheRun", Mode::Classic,
             {"R*RR"}, {}, {2, 0}, {}, Shape::Classic},
    ScanCase{"MovingTokenItselfMatchesNothing", Mode::Classic,
             {"RrR"}, {}, {1, 0}, {}, Shape::Classic},
    ScanCase{"WallsPlayNoPart", Mode::Classic,
             {"R",
              "R",
              "R"}, {{{0, 1}, {0, 2}}, {{0, 0}, {0, 1}}}, {0, 1}, {{0, 1}, {0, 2}, {0, 0}}, Shape::Classic},
    ScanCase{"SquareUnderSmartModeEastNorthFirst", Mode::Smart,
             {"RR",
              "RR"}, {}, {0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, Shape::Square},
    ScanCase{"SquareTakesTheFirstQuadrantThatMatches", Mode::Smart,
             {"RR.",
              "RR."}, {}, {1, 0}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}, Shape::Square},
    ScanCase{"SquareSouthEastQuadrantLast", Mode::Smart,
             {"G.",
              "RR",
              "RR"}, {}, {0, 1}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, Shape::Square},
    ScanCase{"SquareIgnoredByTheClassicControl", Mode::Classic,
             {"RR",
              "RR"}, {}, {0, 0}, {}, Shape::Classic},
    ScanCase{"SquareIgnoredInLineMode", Mode::Line,
             {"RR",
              "RR"}, {}, {0, 0}, {}, Shape::Classic},
    ScanCase{"RunOfThreeWithASquare", Mode::Smart,
             {"RR.",
              "RRR"}, {}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, Shape::Square},
    ScanCase{"RunOfFourGetsNoSquare", Mode::Smart,
             {"RR..",
              "RRRR"}, {}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, Shape::Classic},
    ScanCase{"SquareCornerMovingIsNoSquare", Mode::Smart,
             {"Rr",
              "RR"}, {}, {0, 0}, {}, Shape::Classic}),
    CaseName);
// clang-format on

class ScannerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so moving flags and scanner sets do not carry
    // over. The static EmptyHashSet does, which is why it must stay empty.
    TextBoardScene board;
};

// The first scan finds the three R of the upper row and the second the three G of the lower one.
// Afterwards the first result also lists the G tokens, since both hold the same pointer.
TEST_F(ScannerTest, TheSetHandedOutIsOverwrittenByTheNextScan) {
    board.Load({"RRRG", "GGGR"});
    M3Scanner& scanner = board.Scanner();
    const M3Scanner::ScanResult first = scanner.ScanFor3(board.At({0, 1}));
    ASSERT_EQ(first.set->Count(), 3);
    const M3Scanner::ScanResult second = scanner.ScanFor3(board.At({1, 0}));
    EXPECT_EQ(first.set, second.set) << "both point at the scanner's own set";
    EXPECT_EQ(TextBoardScene::PointsOf(*first.set), (std::vector<GridPoint>{{1, 0}, {2, 0}, {0, 0}}));
    EXPECT_EQ(first.set, &scanner.result);

    // The search tries swaps with the same single-token scan, so it replaces what second.set
    // showed. What remains there are the tokens of the last move reported.
    const std::vector<M3Scanner::ScannerResult> moves = scanner.ScanFor2All(true);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(std::vector<Quorvane::Match3::AbstractToken*>(second.set->begin(), second.set->end()), moves.back().list)
        << "the move search's trial scans reuse the same set";
}

// In RRGR the one useful swap is between (2, 0) and (3, 0), which makes RRRG.
TEST_F(ScannerTest, ScansAfterAMoveSearchSeeTheBoardAsItIsNow) {
    board.Load({"RRGR"});
    M3Scanner& scanner = board.Scanner();
    const std::size_t moves = scanner.ScanFor2All(true).size();
    ASSERT_GT(moves, 0u);
    // Had the search left its trial swap in place, this scan would count three R instead of none.
    EXPECT_EQ(scanner.ScanFor3(board.At({0, 0})).set->Count(), 0);
    board.At({3, 0})->isMoving = true;  // the search read the board once; a later change must count
    EXPECT_TRUE(scanner.ScanFor2All(true).empty()) << "every move needs the token at (3, 0)";
    board.At({3, 0})->isMoving = false;
    EXPECT_EQ(scanner.ScanFor2All(true).size(), moves);
}

// Covers a token taken out of the board model and a null pointer, alone and in a list.
TEST_F(ScannerTest, TokensOffTheBoardGetTheSharedEmptySet) {
    board.Load({"RRR"});
    M3Scanner& scanner = board.Scanner();
    Quorvane::Match3::AbstractToken* token = board.At({0, 0});
    board.scene.board->RemoveTokenFromModel(token);

    // The cast gives both list elements one type; a bare nullptr beside a token pointer would not
    // compile here.
    for (Quorvane::Match3::AbstractToken* t : {token, static_cast<Quorvane::Match3::AbstractToken*>(nullptr)}) {
        const M3Scanner::ScanResult scan = scanner.ScanFor3(t);
        // Compares addresses: the result must be the static set itself, not just some set without
        // tokens.
        EXPECT_EQ(scan.set, &M3Scanner::EmptyHashSet);
        EXPECT_EQ(scan.Shape, Shape::Classic);
    }
    EXPECT_TRUE(scanner.ScanFor3(std::vector<Quorvane::Match3::AbstractToken*>{token, nullptr}).Empty());
    EXPECT_TRUE(M3Scanner::EmptyHashSet.Empty());
    // Puts the token back in its cell, so the fixture is torn down with a complete board.
    board.scene.board->AddTokenToModel({0, 0}, token);
}

// The R at (2, 2) brings its row, the G at (0, 0) its column, and the B at (1, 0) nothing, as only
// two B are stacked there. The R at (3, 2) was already collected by the first scan, so six tokens
// remain.
TEST_F(ScannerTest, ListScanIsTheUnionInListOrder) {
    board.Load({"YYY.", "GRRR", "GBPB", "GBPB"});
    M3Scanner& scanner = board.Scanner();
    // Bound by reference on purpose: the checks below need the scanner's own set, and a copy would
    // hide that the next list scan replaces it.
    const auto& all = scanner.ScanFor3({board.At({2, 2}), board.At({0, 0}), board.At({1, 0}), board.At({3, 2})});
    EXPECT_EQ(TextBoardScene::PointsOf(all), (std::vector<GridPoint>{{2, 2}, {3, 2}, {1, 2}, {0, 0}, {0, 1}, {0, 2}}))
        << "a token already present keeps its place; a token without a run adds nothing";
    EXPECT_EQ(&all, &scanner.globalResult);
    // The vector type is spelled out because a single pointer in braces would also fit the
    // overload that takes one token.
    scanner.ScanFor3(std::vector<Quorvane::Match3::AbstractToken*>{board.At({0, 3})});
    EXPECT_EQ(TextBoardScene::PointsOf(all), (std::vector<GridPoint>{{0, 3}, {1, 3}, {2, 3}}));
}

}  // namespace
