/*
 * Draws small boards as text and runs FloodFill and FindPath over them, comparing sets of cells,
 * visiting order and complete routes. TextGrid maps the drawing to points with y = 0 on the bottom
 * row and treats '#' as the closed cell. The path tests go through FindOn, which supplies the
 * passability test and Manhattan costs. Where several shortest routes may exist, ExpectWalkable
 * checks the moves one by one, and StepsBetween supplies a length found by a separate
 * breadth-first search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/grid/GridAlgorithms.h"
#include "platform/grid/PointGrid.h"

namespace Platform {
namespace {

// A grid drawn as text, top row first (so it reads as the board looks: y grows upwards).
struct TextGrid {
    // Needs at least one row, since the width is taken from the first, and rows of equal length,
    // since At indexes them without a check.
    explicit TextGrid(std::vector<std::string> rowsTopFirst) : rows(std::move(rowsTopFirst)) {
        height = static_cast<int>(rows.size());
        width = static_cast<int>(rows.front().size());
    }

    // Flips y to a row index: with height 4, y = 0 reads row 3 and y = 3 reads row 0. The point
    // must lie on the board.
    char At(GridPoint p) const {
        return rows[static_cast<std::size_t>(height - 1 - p.y)][static_cast<std::size_t>(p.x)];
    }
    GridPoint Find(char c) const {
        for (GridPoint p : GridPointsInOrder(width, height)) {
            if (At(p) == c) return p;
        }
        // A non-fatal failure: the test is marked as failed but runs on with the default point.
        ADD_FAILURE() << "no '" << c << "' in the grid";
        return {};
    }
    std::vector<GridPoint> All(char c) const {
        std::vector<GridPoint> found;
        for (GridPoint p : GridPointsInOrder(width, height)) {
            if (At(p) == c) found.push_back(p);
        }
        return found;
    }
    // Letters such as 'S', 'G' and 'x' count as open, so markers can be drawn without changing the
    // board.
    bool Open(GridPoint p) const { return At(p) != '#'; }

    std::vector<std::string> rows;
    int width = 0;
    int height = 0;
};

// Lets two results be compared as sets where the order of discovery does not matter.
std::vector<GridPoint> Sorted(std::vector<GridPoint> points) {
    std::sort(points.begin(), points.end());
    return points;
}

TEST(FloodFillTest, StopsAtWalls) {
    // 'x' marks what the fill from 'S' must reach.
    const TextGrid grid({
        "xx#..",
        "x##..",
        "Sx#..",
        "xx#..",
    });
    auto reached =
        FloodFill(grid.width, grid.height, grid.Find('S'), [&](GridPoint, GridPoint to) { return grid.Open(to); });
    std::vector<GridPoint> expected = grid.All('x');
    // The fill returns its start as well, which is drawn as 'S' and therefore missing from the 'x'
    // cells.
    expected.push_back(grid.Find('S'));
    EXPECT_EQ(Sorted(reached), Sorted(expected));
}

TEST(FloodFillTest, ConnectivityMayDependOnBothCells) {
    // Regions of equal letters: the fill from the lower-left 'a' keeps to its own letter.
    const TextGrid grid({
        "abba",
        "aaba",
        "bbba",
        "aaaa",
    });
    auto sameLetter = [&](GridPoint from, GridPoint to) { return grid.At(from) == grid.At(to); };
    // The three regions hold 7 + 3 + 6 = 16 cells, the whole 4 x 4 board. The two 'a' regions stay
    // apart because the 'b' cells between them break the chain of equal neighbours.
    EXPECT_EQ(FloodFill(grid.width, grid.height, {0, 0}, sameLetter).size(), 7u);
    EXPECT_EQ(FloodFill(grid.width, grid.height, {0, 3}, sameLetter).size(), 3u);
    EXPECT_EQ(FloodFill(grid.width, grid.height, {1, 1}, sameLetter).size(), 6u);
}

TEST(FloodFillTest, VisitsBreadthFirstInMainDirectionOrder) {
    auto all = [](GridPoint, GridPoint) { return true; };
    // The centre comes first, then its neighbours E, N, W, S. The corners follow in the order
    // their parents were visited: (2, 1) adds (2, 2) and (2, 0), (1, 2) adds (0, 2), and (0, 1)
    // adds (0, 0).
    const std::vector<GridPoint> expected{{1, 1}, {2, 1}, {1, 2}, {0, 1}, {1, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
    EXPECT_EQ(FloodFill(3, 3, {1, 1}, all), expected);
    // A start outside the board, here x = 3 with width 3, gives an empty result. A start inside is
    // returned even if the predicate refuses every move, because it is not itself tested.
    EXPECT_EQ(FloodFill(3, 3, {3, 0}, all), std::vector<GridPoint>{});
    EXPECT_EQ(FloodFill(3, 3, {2, 2}, [](GridPoint, GridPoint) { return false; }), (std::vector<GridPoint>{{2, 2}}));
}

// Manhattan distance serves as both step cost and estimate. Between orthogonal neighbours it is 1,
// and it never exceeds the real number of steps, so the route found is a shortest one.
std::optional<std::vector<GridPoint>> FindOn(const TextGrid& grid, GridPoint start, GridPoint goal) {
    return FindPath(
        grid.width, grid.height, start, goal, [&](GridPoint p) { return grid.Open(p); }, ManhattanCost, ManhattanCost);
}

// Each step is one orthogonal move onto an open cell.
void ExpectWalkable(const TextGrid& grid, const std::vector<GridPoint>& path) {
    // Starts at the second point because the start cell may be closed. An empty path passes
    // unnoticed, so callers check first that a path exists.
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_EQ(ManhattanDistance(path[i - 1], path[i]), 1) << "step " << i;
        EXPECT_TRUE(grid.Open(path[i])) << path[i];
    }
}

TEST(FindPathTest, StraightLineWhenNothingIsInTheWay) {
    const TextGrid grid({
        ".....",
        "S...G",
        ".....",
    });
    auto path = FindOn(grid, grid.Find('S'), grid.Find('G'));
    ASSERT_TRUE(path.has_value());
    // Both ends are part of the path: 5 points for 4 steps.
    EXPECT_EQ(*path, (std::vector<GridPoint>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
}

TEST(FindPathTest, DetoursAroundObstaclesByTheShortestWay) {
    const TextGrid grid({
        "......",
        ".####.",
        ".#..#.",
        ".#S.#G",
        ".#.##.",
        "......",
    });
    // The walls around 'S' leave one way out, downwards, so the goal is 7 steps away although its
    // Manhattan distance is 3.
    auto path = FindOn(grid, grid.Find('S'), grid.Find('G'));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->front(), grid.Find('S'));
    EXPECT_EQ(path->back(), grid.Find('G'));
    // Down through the gap at (2, 1), along the bottom row and up the right edge.
    EXPECT_EQ(path->size(), 8u);
    ExpectWalkable(grid, *path);
}

TEST(FindPathTest, NoneWhenUnreachableOrTheGoalIsBlocked) {
    const TextGrid grid({
        "..#..",
        "S.#.G",
        "..#.#",
    });
    EXPECT_FALSE(FindOn(grid, grid.Find('S'), grid.Find('G')).has_value());
    // The goal is the wall cell itself; the two checks below use a goal and a start off the board.
    // TextGrid::Open cannot be asked about such points, so bounds have to be tested before the
    // callback runs.
    EXPECT_FALSE(FindOn(grid, grid.Find('S'), {2, 1}).has_value());
    EXPECT_FALSE(FindOn(grid, grid.Find('S'), {5, 1}).has_value());
    EXPECT_FALSE(FindOn(grid, {-1, 0}, {1, 1}).has_value());
}

TEST(FindPathTest, StartNeedNotBePassable) {
    const TextGrid grid({
        "#..",
    });
    auto path = FindOn(grid, {0, 0}, {2, 0});
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 0}}));
    // With start and goal equal, the path is that one point and not an empty list.
    EXPECT_EQ(FindOn(grid, {1, 0}, {1, 0}), (std::vector<GridPoint>{{1, 0}}));
}

TEST(FindPathTest, EqualRoutesAreBrokenTheSameWayEveryTime) {
    // Lowest f, then lowest h, then first discovered (neighbours E, N, W, S): the route runs along x first when
    // the goal lies north-east, and west before south toward the origin.
    const TextGrid open({
        "...",
        "...",
        "...",
    });
    // Any route without a backward move takes 4 steps, so f ties at 4. From (0, 0), the cells (1,
    // 0) and (0, 1) also tie at h = 3, and (1, 0) wins because E is discovered first.
    EXPECT_EQ(FindOn(open, {0, 0}, {2, 2}), (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(FindOn(open, {2, 2}, {0, 0}), (std::vector<GridPoint>{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(FindOn(open, {0, 2}, {2, 0}), (std::vector<GridPoint>{{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}));
}

// Breadth-first step counts from one point: the length any shortest path must have.
int StepsBetween(const TextGrid& grid, GridPoint start, GridPoint goal) {
    // The value -1 marks a cell as not yet reached; it doubles as the result when the goal cannot
    // be reached.
    PointGrid<int> steps(grid.width, grid.height, -1);
    std::deque<GridPoint> queue{start};
    steps[start] = 0;
    while (!queue.empty()) {
        GridPoint p = queue.front();
        queue.pop_front();
        for (GridPoint dir : GridPoint::MainDirections) {
            GridPoint next = p + dir;
            // Contains has to come first, since reading steps or the board needs a point inside
            // it.
            if (steps.Contains(next) && steps[next] < 0 && grid.Open(next)) {
                steps[next] = steps[p] + 1;
                queue.push_back(next);
            }
        }
    }
    return steps[goal];
}

TEST(FindPathTest, FindsAShortestPathThroughALargeMaze) {
    // 50 x 50 serpentine: a wall every fourth column with its gap alternating between top and bottom.
    std::vector<std::string> rows(50, std::string(50, '.'));
    // Walls stand at x = 2, 6, ..., 46, twelve in all. At x = 2 the gap is in text row 0, which is
    // y = 49; at x = 6 it is in row 49, which is y = 0.
    for (int x = 2; x < 50; x += 4) {
        bool gapAtTop = (x / 4) % 2 == 0;
        for (int row = 0; row < 50; ++row) {
            if (gapAtTop ? row != 0 : row != 49) rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] = '#';
        }
    }
    const TextGrid maze(rows);
    const GridPoint start{0, 0};
    const GridPoint goal{49, 0};
    auto path = FindOn(maze, start, goal);
    ASSERT_TRUE(path.has_value());
    // A path has one point more than it has steps. Twelve crossings of 49 rows plus 49 columns
    // make 637 steps.
    EXPECT_EQ(static_cast<int>(path->size()) - 1, StepsBetween(maze, start, goal));
    ExpectWalkable(maze, *path);
}

}  // namespace
}  // namespace Platform
