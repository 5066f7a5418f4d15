// The possible-move search: swap moves in phase order, walls, squares, strictly larger matches, line chains,
// goal distances, and a board that is the same before and after every search.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TextBoard.h"
#include "engine/core/PuzzleTargetInst.h"

namespace {

using namespace CoreTest;
using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Move = M3Scanner::ScannerResult;

// One move the search must report: the cell the mover starts from, the one-cell step it takes, and
// how many tokens then match. The mover lands on one + direction, so {0, 3} with S lands on {0,
// 2}.
struct ExpectedMove {
    GridPoint one;
    GridPoint direction;
    int count;
    // The order counts as well, because the test compares whole lists; in the tables the mover's
    // old cell comes first.
    std::vector<GridPoint> listAt;  // where the matched tokens stood before the search; empty: not checked
};

// One board and the complete list of moves expected from it. The order of the expected list
// matters, since the test compares entry by entry. Rows are written top first, so the last string
// is y = 0, and each wall is given as the two cells it stands between.
struct MoveCase {
    std::string name;
    Mode mode;
    std::vector<std::string> rows;
    std::vector<Wall> walls;
    // With false, a later swap move is kept only if it matches more tokens than the one kept
    // before; with true, smaller and equal moves are listed too. PairMoveHidesTheGapMoves and
    // SearchAllListsPairsThenGaps run the same board both ways and expect one move and three.
    bool searchAll;
    std::vector<ExpectedMove> expected;
};

// Gives each case its own name in the test output instead of an index. The test library accepts
// only letters, digits and underscores here and needs the names to be unique, so a new case must
// keep to that.
std::string CaseName(const ::testing::TestParamInfo<MoveCase>& info) {
    return info.param.name;
}

// clang-format off
const std::vector<std::string> kSquareAndFour = {
    "RR.....",
    "GR.....",
    "RB...Y.",
    "...YYBY"};
// The square part is the same as in kSquareAndFour: R at (0,1) going north into (0,2) completes a
// 2x2 block with (0,3), (1,3) and (1,2). The bottom row has one more Y at (7,0), so Y from (5,1)
// dropping into (5,0) joins x = 3 to 7, five tokens instead of four.
const std::vector<std::string> kSquareAndFive = {
    "RR......",
    "GR......",
    "RB...Y..",
    "...YYBYY"};
// One pair move and two gap moves, each of size three. B at (7,0) goes west to join the pair
// (4,0)-(5,0). R at (1,1) going south fills the gap between (0,0) and (2,0), and G at (1,0) going
// north fills the one between (0,1) and (2,1).
const std::vector<std::string> kGapsAndAPair = {
    "GRG.....",
    "RGR.BBGB"};
// clang-format on

class ScanFor2AllTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ScanFor2AllTable, ListsTheMovesInOrder) {
    const MoveCase& c = GetParam();
    TextBoardScene board(c.mode);
    board.Load(c.rows, c.walls);
    // The expected cells are turned into token pointers before the search runs, so the later
    // comparison is by identity: another token of the same colour would not pass.
    std::vector<std::vector<AbstractToken*>> expectedLists;
    for (const ExpectedMove& e : c.expected) {
        std::vector<AbstractToken*> tokens;
        for (GridPoint p : e.listAt) tokens.push_back(board.At(p));
        expectedLists.push_back(tokens);
    }
    // The search tries moves by really swapping tokens on the board, so its state is recorded
    // first and compared once the search returns.
    const std::vector<std::string> before = board.Snapshot();

    const std::vector<Move> moves = board.Scanner().ScanFor2All(c.searchAll);

    EXPECT_EQ(board.Snapshot(), before) << "the trial swaps are undone";
    // This has to stop the test on a mismatch, because the loop below indexes the expected list by
    // the position of each found move.
    ASSERT_EQ(moves.size(), c.expected.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        EXPECT_EQ(moves[i].one, c.expected[i].one);
        EXPECT_EQ(moves[i].direction, c.expected[i].direction);
        EXPECT_EQ(moves[i].count, c.expected[i].count);
        // Checked even where a case leaves listAt empty, so the count and the list can never drift
        // apart unnoticed.
        EXPECT_EQ(static_cast<int>(moves[i].list.size()), moves[i].count);
        if (!expectedLists[i].empty()) EXPECT_EQ(moves[i].list, expectedLists[i]);
    }
}

// Short names for the tables below. North raises y and south lowers it, matching boards whose last
// text row is y = 0.
const GridPoint N = GridPoint::N, E = GridPoint::E, S = GridPoint::S, W = GridPoint::W;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boards, ScanFor2AllTable, ::testing::Values(
    MoveCase{"NoMoveAnywhere", Mode::Classic, {"RGB", "GBR", "BRG"}, {}, true, {}},
    MoveCase{"StraightPairMoverComesDown", Mode::Classic, {"R", "G", "R", "R"}, {}, false,
             {{{0, 3}, S, 3, {{0, 3}, {0, 1}, {0, 0}}}}},
    MoveCase{"StraightPairEveryPattern", Mode::Classic, {"R", "G", "R", "R"}, {}, true,
             {{{0, 3}, S, 3, {}}}},
    MoveCase{"WallBetweenMoverAndGapBlocks", Mode::Classic, {"R", "G", "R", "R"}, {{{0, 2}, {0, 3}}}, true, {}},
    MoveCase{"WallElsewhereDoesNotMatter", Mode::Classic, {"R", "G", "R", "R"}, {{{0, 0}, {0, 1}}}, false,
             {{{0, 3}, S, 3, {}}}},
    MoveCase{"SideMoversOfAPair", Mode::Classic, {"RG.", "GR.", "BRR", "GBR"}, {}, true,
             // column pair (1,1)-(1,2): from the west into the far gap (1,3), from the east into the near gap (1,0)
             {{{0, 3}, E, 3, {{0, 3}, {1, 2}, {1, 1}}}, {{2, 0}, W, 3, {{2, 0}, {1, 1}, {1, 2}}}}},
    MoveCase{"GapMovesOnlyWhenNoPairMove", Mode::Classic, {"GRG", "RGR"}, {}, false,
             {{{1, 1}, S, 3, {{1, 1}, {2, 0}, {0, 0}}}}},
    MoveCase{"GapMovesAllWithSearchAll", Mode::Classic, {"GRG", "RGR"}, {}, true,
             {{{1, 1}, S, 3, {}}, {{1, 0}, N, 3, {}}}},
    MoveCase{"PairMoveHidesTheGapMoves", Mode::Classic, kGapsAndAPair, {}, false,
             {{{7, 0}, W, 3, {}}}},
    MoveCase{"SearchAllListsPairsThenGaps", Mode::Classic, kGapsAndAPair, {}, true,
             {{{7, 0}, W, 3, {}}, {{1, 1}, S, 3, {}}, {{1, 0}, N, 3, {}}}},
    MoveCase{"MovingTokenNeitherMovesNorMatches", Mode::Classic, {"r", "G", "R", "R"}, {}, true, {}},
    MoveCase{"EmptyGapIsNoMove", Mode::Classic, {"R", ".", "R", "R"}, {}, true, {}},
    MoveCase{"ClassicKeepsOnlyLargerMoves", Mode::Classic, kSquareAndFour, {}, false,
             {{{0, 1}, E, 3, {}}, {{5, 1}, S, 4, {{5, 1}, {6, 0}, {4, 0}, {3, 0}}}}},
    MoveCase{"SmartListsTheSquareFirst", Mode::Smart, kSquareAndFour, {}, false,
             {{{0, 1}, N, 4, {{0, 1}, {0, 3}, {1, 3}, {1, 2}}}, {{0, 1}, E, 3, {}}, {{5, 1}, S, 4, {}}}},
    MoveCase{"SmartSquareThenFive", Mode::Smart, kSquareAndFive, {}, false,
             {{{0, 1}, N, 4, {}}, {{0, 1}, E, 3, {}}, {{5, 1}, S, 5, {}}}}),
    CaseName);
// clang-format on

class MoveSearchTest : public ::testing::Test {
protected:
    // One scene at a time: a scene's teardown clears the shared static state.
    void Use(Mode mode) {
        // The old scene must be gone before the new one is built. A plain assignment would
        // construct the new scene first and then destroy the old one, whose teardown would clear
        // the static state the new scene has just set up.
        board.reset();
        board = std::make_unique<TextBoardScene>(mode);
    }
    // A default scene is ready at the start of each test, so only tests that need a particular
    // mode, or a second board, call Use.
    std::unique_ptr<TextBoardScene> board = std::make_unique<TextBoardScene>();
};

// ScanFor2 reduces the list of ScanFor2All to one move. Three boards cover it: no move at all, a
// tie for the largest count, and a later move that is strictly larger.
TEST_F(MoveSearchTest, BestMoveIsTheFirstOfTheLargest) {
    board->Load({"RGB", "GBR", "BRG"});
    // A board without a move gives an empty optional, not a move with count zero.
    EXPECT_FALSE(board->Scanner().ScanFor2().has_value());

    Use(Mode::Smart);
    board->Load(kSquareAndFour);
    // The candidates here have counts 4, 3 and 4. The last one only equals the first, so the
    // square keeps its place.
    auto best = board->Scanner().ScanFor2();
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->one, (GridPoint{0, 1}));
    EXPECT_EQ(best->direction, N) << "the square comes first and a later four does not beat it";

    Use(Mode::Smart);
    board->Load(kSquareAndFive);
    // Now the counts are 4, 3 and 5, so the last move wins although the square was found first.
    best = board->Scanner().ScanFor2();
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->one, (GridPoint{5, 1}));
    EXPECT_EQ(best->count, 5);
}

TEST_F(MoveSearchTest, FailedSquareAttemptLeavesNoTrace) {
    Use(Mode::Smart);
    // (0,1)-(1,1): the south attempt finds its third corner (1,0) but no mover below (0,0); the north one works.
    board->Load({"R.", "GR", "RR", "BR"});
    // The square search works on a pair of equal tokens and tries one side, then the other. On the
    // north side (1,2) is the third corner and the gap at (0,2) is filled by R coming down from
    // (0,3).
    const std::vector<Move> moves = board->Scanner().ScanFor2All(true);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].one, (GridPoint{0, 3}));
    EXPECT_EQ(moves[0].direction, S);
    EXPECT_EQ(moves[0].count, 4);
    // The exact list is the point of the test: (1,0), picked up during the south attempt, must not
    // be carried over into the square found on the north side.
    EXPECT_EQ(TextBoardScene::PointsOf(moves[0].list), (std::vector<GridPoint>{{0, 3}, {0, 1}, {1, 1}, {1, 2}}));
}

TEST_F(MoveSearchTest, SquareMoverBehindAWallIsNoMove) {
    Use(Mode::Smart);
    // The wall stands between the square's mover at (0,1) and its gap at (0,2). The mover's step
    // east to (1,1) stays open, so the first move left is the line of three with (1,2) and (1,3).
    board->Load(kSquareAndFour, {{{0, 1}, {0, 2}}});
    const std::vector<Move> moves = board->Scanner().ScanFor2All(false);
    ASSERT_FALSE(moves.empty());
    EXPECT_NE(moves[0].direction, N) << "no square move";
    // A count of 3 confirms that the ordinary line move took first place; the blocked square would
    // have had 4.
    EXPECT_EQ(moves[0].count, 3);
}

// Random 9x9 boards of five colours: the search leaves the board as it was, keeps strictly larger moves without
// searchAll, finds those moves among every move, and each count is what the swap really matches.
TEST_F(MoveSearchTest, RandomBoardsKeepTheirInvariants) {
    const char letters[] = {'B', 'G', 'P', 'R', 'Y'};
    for (Mode mode : {Mode::Classic, Mode::Smart}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (mode == Mode::Smart ? " smart" : " classic"));
            // The generator's output is fixed by the C++ standard, so a seed names the same board
            // on every platform, and in both modes. A failure can be replayed from the trace text
            // alone.
            std::mt19937 random(seed);
            std::vector<std::string> rows(9, std::string(9, 'B'));
            for (auto& row : rows)
                for (char& c : row) c = letters[random() % 5];
            // Every fourth seed puts in one moving token, written in lower case, which may neither
            // be swapped nor counted in a match. That makes ten such boards per mode.
            if (seed % 4 == 0) rows[random() % 9][random() % 9] = 'r';
            Use(mode);
            // One wall lies across a column and one across a row, so both kinds of blocked step
            // occur on every board.
            board->Load(rows, {{{4, 4}, {4, 5}}, {{2, 2}, {3, 2}}});
            M3Scanner& scanner = board->Scanner();
            const std::vector<std::string> before = board->Snapshot();

            const std::vector<Move> best = scanner.ScanFor2All(false);
            const std::vector<Move> all = scanner.ScanFor2All(true);
            // Both searches have run by now, and the checks below read and swap tokens on this
            // same board, so a changed board ends the test here.
            ASSERT_EQ(board->Snapshot(), before);

            // In smart mode the first move may be the square move, which stands outside the size order.
            const std::size_t first = mode == Mode::Smart ? 1 : 0;
            // In smart mode the comparison starts at index 2 against index 1. Counts such as 4, 3,
            // 4 are therefore accepted, because the leading 4 may belong to a square.
            for (std::size_t i = first + 1; i < best.size(); ++i) EXPECT_GT(best[i].count, best[i - 1].count);

            // The position in the full list is not reset between kept moves. Each one is looked
            // for from where the last was found, which checks the order as well as the presence in
            // a single pass.
            std::size_t j = 0;
            for (const Move& m : best) {
                while (j < all.size() &&
                       !(all[j].one == m.one && all[j].direction == m.direction && all[j].list == m.list))
                    ++j;
                EXPECT_LT(j, all.size()) << "every kept move is also found by the full search, in the same order";
            }

            Quorvane::Match3::Board& model = *board->scene.board;
            // Each listed move is replayed on the model and counted afresh with ScanFor3. Smart
            // mode leaves out index 0, where a square move may stand.
            for (std::size_t i = first; i < all.size(); ++i) {
                const Move& m = all[i];
                AbstractToken* mover = model.GetToken(m.one);
                AbstractToken* other = model.GetToken(m.GetKeyPoint());
                // Both cells must hold a token before the swap; a move into an empty cell is never
                // expected in the list.
                ASSERT_TRUE(mover && other);
                model.SwapTokensInModel(mover, other);
                // Scanned from the mover while it stands in its landing cell, and the count is
                // taken before the swap back, so it describes the board after the move.
                const int count = scanner.ScanFor3(mover).set->Count();
                // The second swap of the same two tokens restores the board. Without it the next
                // move would be judged on a changed one.
                model.SwapTokensInModel(mover, other);
                EXPECT_EQ(count, m.count);
            }
        }
    }
}

// A goal with a fixed list of points, in the order given. The distance tests depend only on those
// points, so the remaining overrides return empty or zero values.
class FixedGoal : public Quorvane::Match3::PuzzleTargetInst {
public:
    explicit FixedGoal(std::vector<GridPoint> points) : _points(std::move(points)) {}
    Quorvane::Match3::PuzzleTargetType Type() const override { return Quorvane::Match3::PuzzleTargetType{}; }
    IconMaker IconGO() const override { return {}; }
    std::vector<GridPoint> GetTargetPoints() override { return _points; }
    int CountTargets() override { return 0; }

private:
    std::vector<GridPoint> _points;
};

TEST_F(MoveSearchTest, GoalDistanceIsFromTheLandingCell) {
    Move move;
    move.one = {0, 3};
    move.direction = S;
    EXPECT_EQ(move.GetKeyPoint(), (GridPoint{0, 2}));
    // From the landing cell {0, 2} the points are 5 + 3 = 8, 2 + 1 = 3 and 0 + 4 = 4 steps away.
    // Distance is counted along columns and rows, and the nearest point decides.
    FixedGoal far({{5, 5}, {2, 1}, {0, 6}});
    EXPECT_EQ(move.GetDistanceToTarget(far), 3);
    // Without any goal point both distances come out as 99 instead of failing on an empty list.
    FixedGoal none({});
    EXPECT_EQ(move.GetDistanceToTarget(none), 99);
    EXPECT_EQ(move.GetBombDistanceToTarget(none), 99);
}

// A piece whose blast is its own column, two cells up.
class ColumnBomb : public AbstractToken {
    PLATFORM_TYPE(ColumnBomb, AbstractToken, "CoreTest.ColumnBomb")

public:
    // The cells are computed from Point, so they describe the blast where the bomb stands now; the
    // distance function has to shift them by the step of the move.
    OrderedSet<GridPoint> SelectVictims() override { return {Point, Point + N, Point + N * 2}; }
};

TEST_F(MoveSearchTest, BombDistanceIsFromTheGoalPointNearestToTheShiftedBlast) {
    board->Load({".....", ".....", ".....", ".....", "....."});
    const Platform::ObjectTemplate bombTemplate("ColumnBomb",
                                                [](Platform::SceneObject& o) { o.AddComponent<ColumnBomb>(); });
    // The bomb must really be on the board at the move's start cell, because the move holds only
    // coordinates and the blast comes from the token found there.
    ASSERT_NE(board->scene.board->AddByPoint({2, 2}, bombTemplate, std::nullopt, nullptr), nullptr);
    Move move;
    move.one = {2, 2};
    move.direction = E;
    // Shifted blast (3,2) (3,3) (3,4). (7,2) is nearest to the landing cell (3,2), (3,7) to the blast.
    FixedGoal goal({{7, 2}, {3, 7}});
    EXPECT_EQ(move.GetDistanceToTarget(goal), 4);
    // The blast only selects the goal point; the result is still measured from the landing cell.
    // (3,7) is 3 steps from (3,4) while (7,2) is 4 from (3,2), so (3,7) is selected, and from
    // (3,2) it is 5 steps away.
    EXPECT_EQ(move.GetBombDistanceToTarget(goal), 5);
    FixedGoal tie({{3, 6}, {5, 3}});  // both two cells from the blast: the first is taken
    // (3,6) is 4 steps from the landing cell (3,2) and (5,3) is 3, so the result 4 shows that the
    // first of two equal points was used.
    EXPECT_EQ(move.GetBombDistanceToTarget(tie), 4);
}

// ---- line chains ----------------------------------------------------------------------------------------

struct ChainCase {
    std::string name;
    std::vector<std::string> rows;
    // A diagonal step is closed when two walls shut off the same corner of either of its cells;
    // one wall alone leaves it open.
    std::vector<Wall> walls;
    bool exists;
    // A chain takes the first open direction at each step and never goes back to try another. In
    // GreedyFirstDirectionWins the start at (1,0) goes to (2,1) and is stuck with two tokens, so
    // three chains are listed for four tokens.
    std::vector<std::vector<GridPoint>> chains;  // in list order
};

std::string ChainName(const ::testing::TestParamInfo<ChainCase>& info) {
    return info.param.name;
}

class LineChainTable : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LineChainTable, FindsTheGreedyChains) {
    const ChainCase& c = GetParam();
    TextBoardScene board(Mode::Line);
    board.Load(c.rows, c.walls);
    M3Scanner& scanner = board.Scanner();
    EXPECT_EQ(scanner.ScanForLineLongEnough(), c.exists);

    std::vector<Move> list;
    // Given a list, the scan collects every chain and returns false even when it found some. Only
    // the call without a list answers whether a chain exists.
    EXPECT_FALSE(scanner.ScanForLineLongEnough(&list));
    ASSERT_EQ(list.size(), c.chains.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(TextBoardScene::PointsOf(list[i].list), c.chains[i]);
        EXPECT_EQ(list[i].count, static_cast<int>(c.chains[i].size()));
        // A chain is not a swap, so the start cell and direction keep their default values and
        // only the list and count carry meaning.
        EXPECT_EQ(list[i].one, GridPoint{});
        EXPECT_EQ(list[i].direction, GridPoint{});
    }
    const auto longest = scanner.ScanForLongestLine();
    ASSERT_EQ(longest.has_value(), !c.chains.empty());
    if (longest) {
        // The expected longest chain is picked with a strict comparison, so the earliest wins a
        // tie: sizes 4, 3, 4 select index 0.
        std::size_t best = 0;
        for (std::size_t i = 1; i < c.chains.size(); ++i)
            if (c.chains[i].size() > c.chains[best].size()) best = i;
        EXPECT_EQ(TextBoardScene::PointsOf(longest->list), c.chains[best]);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boards, LineChainTable, ::testing::Values(
    ChainCase{"DiagonalChainBothWays", {"..R", ".R.", "R.."}, {}, true,
              {{{0, 0}, {1, 1}, {2, 2}}, {{2, 2}, {1, 1}, {0, 0}}}},
    ChainCase{"TwoWallsCloseTheCorner", {"..R", ".R.", "R.."}, {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}}, false, {}},
    ChainCase{"TwoWallsOfTheFarCell", {"..R", ".R.", "R.."}, {{{1, 1}, {0, 1}}, {{1, 1}, {1, 0}}}, false, {}},
    ChainCase{"OneWallLeavesTheCornerOpen", {"..R", ".R.", "R.."}, {{{0, 0}, {1, 0}}}, true,
              {{{0, 0}, {1, 1}, {2, 2}}, {{2, 2}, {1, 1}, {0, 0}}}},
    ChainCase{"BlockNeverRevisits", {"RR", "RR"}, {}, true,
              {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
               {{1, 0}, {1, 1}, {0, 0}, {0, 1}}, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}}},
    ChainCase{"OrthogonalWallCuts", {"RRR"}, {{{0, 0}, {1, 0}}}, false, {}},
    ChainCase{"MovingAndOtherColoursStopTheChain", {"RrRGR"}, {}, false, {}},
    ChainCase{"GreedyFirstDirectionWins", {"R.R", "RR."}, {}, true,
              // north before south-east, south-west before west: the first open direction is taken
              {{{0, 0}, {0, 1}, {1, 0}, {2, 1}}, {{0, 1}, {1, 0}, {2, 1}}, {{2, 1}, {1, 0}, {0, 0}, {0, 1}}}}),
    ChainName);
// clang-format on

}  // namespace
