/*
 * Pins down the conventions that grid code builds on: y grows upwards, directions run
 * counter-clockwise from east, and cells are enumerated column by column. GridPoint arithmetic and
 * turns come first, then storage and access in PointGrid and the cyclic GridPointList. The last
 * tests take BoardLayout from cells to world positions and back, including cells that lie outside
 * the board.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "platform/grid/BoardLayout.h"
#include "platform/grid/GridPoint.h"
#include "platform/grid/PointGrid.h"

namespace Platform {
namespace {

TEST(GridPointTest, DirectionsPointWithYUp) {
    EXPECT_EQ(GridPoint::N, GridPoint(0, 1));
    EXPECT_EQ(GridPoint::E, GridPoint(1, 0));
    EXPECT_EQ(GridPoint::S, GridPoint(0, -1));
    EXPECT_EQ(GridPoint::W, GridPoint(-1, 0));
    EXPECT_EQ(GridPoint::NE, GridPoint::N + GridPoint::E);
    EXPECT_EQ(GridPoint::NW, GridPoint::N + GridPoint::W);
    EXPECT_EQ(GridPoint::SE, GridPoint::S + GridPoint::E);
    EXPECT_EQ(GridPoint::SW, GridPoint::S + GridPoint::W);
    EXPECT_EQ(GridPoint::Zero, GridPoint());
}

TEST(GridPointTest, MainDirectionOrderIsEastNorthWestSouth) {
    const std::vector<GridPoint> main(GridPoint::MainDirections.begin(), GridPoint::MainDirections.end());
    // The sequence matters as well as the content: flood fill and path finding visit neighbours in
    // this order, which decides between equal routes.
    EXPECT_EQ(main, (std::vector<GridPoint>{GridPoint::E, GridPoint::N, GridPoint::W, GridPoint::S}));
    const std::vector<GridPoint> all(GridPoint::AllDirections.begin(), GridPoint::AllDirections.end());
    // The same turn with the diagonals in between, so the main directions sit at the even indexes
    // 0, 2, 4 and 6.
    EXPECT_EQ(all, (std::vector<GridPoint>{GridPoint::E, GridPoint::NE, GridPoint::N, GridPoint::NW, GridPoint::W,
                                           GridPoint::SW, GridPoint::S, GridPoint::SE}));
}

TEST(GridPointTest, ArithmeticDistanceAndText) {
    GridPoint p{3, -2};
    EXPECT_EQ(p + GridPoint::N, GridPoint(3, -1));
    EXPECT_EQ(p - GridPoint(1, 1), GridPoint(2, -3));
    EXPECT_EQ(p * 3, GridPoint(9, -6));
    EXPECT_EQ(-p, GridPoint(-3, 2));
    // |3 - (-1)| + |-2 - 4| = 4 + 6 = 10.
    EXPECT_EQ(ManhattanDistance(p, {-1, 4}), 10);
    EXPECT_EQ(ManhattanDistance(p, p), 0);
    EXPECT_EQ(p.ToString(), "(3, -2)");
    std::ostringstream out;
    out << p;
    EXPECT_EQ(out.str(), "(3, -2)");
    // Points are ordered by x, and y decides only between equal x. This matches the enumeration
    // order of PointGrid.
    EXPECT_LT(GridPoint(1, 9), GridPoint(2, 0));
    EXPECT_LT(GridPoint(1, 0), GridPoint(1, 1));
}

TEST(GridPointTest, HashSeparatesNearbyPoints) {
    std::unordered_set<GridPoint> seen;
    for (int x = -20; x <= 20; ++x) {
        for (int y = -20; y <= 20; ++y) seen.insert({x, y});
    }
    EXPECT_EQ(seen.size(), 41u * 41u);
    // The set above would have the right size even with colliding hashes, since it compares points
    // for equality. This line looks at the hash itself: swapping x and y must change it.
    EXPECT_NE(std::hash<GridPoint>{}({1, 2}), std::hash<GridPoint>{}({2, 1}));
}

TEST(GridPointTest, QuarterTurns) {
    EXPECT_EQ(RotateCW90(GridPoint::N), GridPoint::E);
    EXPECT_EQ(RotateCW90(GridPoint::E), GridPoint::S);
    EXPECT_EQ(RotateCCW90(GridPoint::N), GridPoint::W);
    // A clockwise quarter turn maps (x, y) to (y, -x).
    EXPECT_EQ(RotateCW90(GridPoint(2, 1)), GridPoint(1, -2));
    struct Case {
        int degrees;
        GridPoint expected;
    };
    // Positive degrees turn counter-clockwise. Whole turns drop out, so -90 equals 270 and 450
    // equals 90.
    const Case cases[] = {{0, {2, 1}}, {90, {-1, 2}}, {180, {-2, -1}}, {270, {1, -2}}, {-90, {1, -2}}, {450, {-1, 2}}};
    for (const Case& c : cases) EXPECT_EQ(Rotate({2, 1}, c.degrees), c.expected) << c.degrees;
    // Only multiples of 90 land on grid points again; other angles throw.
    EXPECT_THROW(Rotate({2, 1}, 45), std::out_of_range);
}

TEST(PointGridTest, EnumerationOrderIsXOuterYInner) {
    PointGrid<int> grid(3, 2);
    const std::vector<GridPoint> expected{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(grid.Points(), expected);
    std::vector<GridPoint> walked;
    // The binding is taken by value, yet value refers to the stored cell, so the assignment below
    // changes the grid: cell (2, 1) becomes 2 * 10 + 1 = 21.
    for (auto [point, value] : grid) {
        walked.push_back(point);
        value = point.x * 10 + point.y;
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(grid[GridPoint(2, 1)], 21);
    // A zero width is accepted and yields no points, unlike the negative width that makes
    // PointGrid throw.
    EXPECT_EQ(GridPointsInOrder(0, 5), std::vector<GridPoint>{});
}

TEST(PointGridTest, AccessInsideAndOutside) {
    PointGrid<bool> grid(4, 3, false);
    EXPECT_EQ(grid.Width(), 4);
    EXPECT_EQ(grid.Height(), 3);
    // With size 4 x 3 the valid range is x 0..3 and y 0..2.
    EXPECT_TRUE(grid.Contains({3, 2}));
    EXPECT_FALSE(grid.Contains({4, 0}));
    EXPECT_FALSE(grid.Contains({0, -1}));
    // Cells of type bool must be separately addressable, since At is assigned through and TryGet
    // is dereferenced like a pointer.
    grid.At({3, 2}) = true;
    EXPECT_TRUE(grid[GridPoint(3, 2)]);
    EXPECT_FALSE(grid[GridPoint(2, 3 - 1)]);
    // Outside the grid At throws, while TryGet returns null for callers that expect a miss.
    EXPECT_THROW(grid.At({0, 3}), std::out_of_range);
    EXPECT_EQ(grid.TryGet({-1, 0}), nullptr);
    ASSERT_NE(grid.TryGet({3, 2}), nullptr);
    EXPECT_TRUE(*grid.TryGet({3, 2}));
    EXPECT_THROW(PointGrid<int>(-1, 2), std::out_of_range);
}

TEST(GridPointListTest, WalksACycleByIndex) {
    const GridPointList<GridPoint> compass{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    EXPECT_EQ(compass.IndexOf(GridPoint::S), 2);
    EXPECT_EQ(compass.IndexOf(GridPoint::NE), -1);
    EXPECT_EQ(compass.Next(GridPoint::N), GridPoint::E);
    // W is the last entry at index 3, so the next one wraps to index 0; a step of -1 from N wraps
    // the other way.
    EXPECT_EQ(compass.Next(GridPoint::W), GridPoint::N);
    EXPECT_EQ(compass.Next(GridPoint::N, -1), GridPoint::W);
    // 6 modulo 4 is 2, the index of S. The plain index operator does not wrap and throws at 4.
    EXPECT_EQ(compass.AtWrapped(6), GridPoint::S);
    EXPECT_THROW(compass[4], std::out_of_range);
}

TEST(BoardLayoutTest, GridIsCentredOnItsWindow) {
    // 4 x 2 cells of 10 centred on (100, 50): the grid spans x 80..120, y 40..60.
    BoardLayout layout = BoardLayout::Windowed(4, 2, 10.0f, Rect{0, 0, 200, 100});
    // Positions are cell centres: the grid's corner (80, 40) plus half a side gives (85, 45).
    EXPECT_EQ(layout.GridToWorld({0, 0}), Vec2(85, 45));
    EXPECT_EQ(layout.GridToWorld({3, 1}), Vec2(115, 55));
    EXPECT_EQ(layout[GridPoint(1, 0)], Vec2(95, 45));
    EXPECT_EQ(layout.GridRect(), Rect(80, 40, 40, 20));

    // Fitted to 200 x 150: the width limits the side to 50, the grid is 200 x 100 centred on (100, 75).
    BoardLayout fitted = BoardLayout::Windowed(4, 2, Rect{0, 0, 200, 150});
    EXPECT_FLOAT_EQ(fitted.CellSide(), 50.0f);
    EXPECT_EQ(fitted.GridRect(), Rect(0, 25, 200, 100));

    BoardLayout at = BoardLayout::WindowedAt(3, 3, 2.0f, {10, -10});
    // In a 3 x 3 grid the middle cell lies on the given centre; cell (0, 0) is one side of 2 to
    // the left and below.
    EXPECT_EQ(at.GridToWorld({1, 1}), Vec2(10, -10));
    EXPECT_EQ(at.GridToWorld({0, 0}), Vec2(8, -12));
}

TEST(BoardLayoutTest, PlainLayoutCentresCellZeroOnTheOrigin) {
    BoardLayout plain = BoardLayout::Plain(130.33333f);
    EXPECT_EQ(plain.GridToWorld({0, 0}), Vec2(0, 0));
    EXPECT_FLOAT_EQ(plain.GridToWorld({2, -1}).x, 260.66666f);
    EXPECT_FLOAT_EQ(plain.GridToWorld({2, -1}).y, -130.33333f);
    // Half a side is about 65.17, so 65 still falls in cell zero and 66 falls in the next cell.
    // Negative positions must round down, not towards zero, to reach -1.
    EXPECT_EQ(plain.WorldToGrid({-65.0f, 65.0f}), GridPoint(0, 0));
    EXPECT_EQ(plain.WorldToGrid({-66.0f, 66.0f}), GridPoint(-1, 1));
}

TEST(BoardLayoutTest, WorldToGridFindsTheContainingCellEvenOutside) {
    const BoardLayout layouts[] = {BoardLayout::Windowed(9, 9, 130.33333f, Rect{-640, -360, 1280, 720}),
                                   BoardLayout::WindowedAt(7, 5, 1.7f, {3.3f, -8.1f}), BoardLayout::Plain(130.33333f)};
    for (const BoardLayout& layout : layouts) {
        // A quarter of a side stays well clear of the edges, where float rounding could pick the
        // neighbouring cell.
        float quarter = layout.CellSide() * 0.25f;
        // The range runs past both ends of the 9 x 9 and 7 x 5 boards, so negative and too large
        // cells are covered as well.
        for (int x = -3; x < 12; ++x) {
            for (int y = -3; y < 12; ++y) {
                GridPoint p{x, y};
                Vec2 centre = layout.GridToWorld(p);
                EXPECT_EQ(layout.WorldToGrid(centre), p);
                EXPECT_EQ(layout.WorldToGrid(centre + Vec2(quarter, -quarter)), p);
                EXPECT_EQ(layout.WorldToGrid(centre + Vec2(-quarter, quarter)), p);
            }
        }
    }
    BoardLayout layout = BoardLayout::Windowed(4, 2, 10.0f, Rect{0, 0, 200, 100});
    // A shared edge belongs to the cell on its right / above.
    EXPECT_EQ(layout.WorldToGrid({90, 50}), GridPoint(1, 1));
    EXPECT_EQ(layout.WorldToGrid({79.9f, 39.9f}), GridPoint(-1, -1));
    // WorldToGrid does not clamp, so callers use Contains to tell whether a position is on the
    // board.
    EXPECT_FALSE(layout.Contains(layout.WorldToGrid({79.9f, 39.9f})));
    EXPECT_TRUE(layout.Contains(layout.WorldToGrid({80.0f, 40.0f})));
}

}  // namespace
}  // namespace Platform
