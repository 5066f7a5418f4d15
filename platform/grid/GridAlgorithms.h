// Searches over a W x H rectangle grid with 4 orthogonal neighbours: connected set (flood fill) and A* path.
// Stateless; the caller owns the predicates and the results.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/grid/GridPoint.h"

namespace Platform {

/// May `to` join the set through its neighbour `from` (already in the set)? `to` is always inside the grid.
using ConnectedFn = std::function<bool(GridPoint from, GridPoint to)>;
using PassableFn = std::function<bool(GridPoint p)>;
/// Cost of one step between neighbours, or the estimate between any two points; must not be negative.
using PathCostFn = std::function<float(GridPoint a, GridPoint b)>;

/// The connected set of `start`: the start itself and every point reached from it through connected
/// neighbours, in breadth-first order (neighbours tried in GridPoint::MainDirections order, E, N, W, S).
/// Empty when start is outside the grid.
std::vector<GridPoint> FloodFill(int width, int height, GridPoint start, const ConnectedFn& connected);

/// A* from start to goal over orthogonal neighbours; the path includes both ends ([start] when they are equal).
/// None when either end lies outside the grid, the goal is impassable or no path exists. The start need not be
/// passable (a unit standing on its own cell). Ties are broken deterministically: lowest f, then lowest h, then
/// the earlier discovered node; neighbours are discovered in E, N, W, S order.
std::optional<std::vector<GridPoint>> FindPath(int width, int height, GridPoint start, GridPoint goal,
                                               const PassableFn& passable, const PathCostFn& cost,
                                               const PathCostFn& heuristic);

/// Manhattan distance as a cost / heuristic function.
float ManhattanCost(GridPoint a, GridPoint b);

}  // namespace Platform
