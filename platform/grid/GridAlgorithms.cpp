/*
 * Two searches over a width x height grid whose cells are kept in flat arrays: a breadth-first
 * flood fill and an A* path search. Both step in GridPoint::MainDirections order and test the
 * bounds before asking the caller's predicate about a neighbour, so predicates see inside points
 * only. Nothing is kept between calls; the working arrays are built for one search, so their
 * memory grows with the grid's area.
 */
#include "platform/grid/GridAlgorithms.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace Platform {

namespace {

struct GridIndex {
    int width;
    int height;

    bool Contains(GridPoint p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }
    // Row by row: in a 3 x 2 grid (1, 1) gives 1 * 3 + 1 = 4. PointGrid stores column by column,
    // so the two indexes must not be mixed.
    std::size_t operator()(GridPoint p) const { return static_cast<std::size_t>(p.y) * width + p.x; }
    std::size_t Count() const { return static_cast<std::size_t>(width) * height; }
};

struct OpenEntry {
    float f;
    float h;
    std::uint32_t order;  // discovery counter: the final tie-break
    GridPoint point;
    float g;
};

// std heap functions keep the "largest" first; an entry is "less" when it should come out later.
bool ComesLater(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.order > b.order;
}

}  // namespace

std::vector<GridPoint> FloodFill(int width, int height, GridPoint start, const ConnectedFn& connected) {
    GridIndex index{width, height};
    std::vector<GridPoint> result;
    if (!index.Contains(start)) return result;
    std::vector<bool> inSet(index.Count(), false);
    inSet[index(start)] = true;
    result.push_back(start);
    // The result doubles as the BFS queue.
    for (std::size_t next = 0; next < result.size(); ++next) {
        // Copied, because push_back below may move the vector's storage.
        GridPoint from = result[next];
        for (GridPoint dir : GridPoint::MainDirections) {
            GridPoint to = from + dir;
            if (!index.Contains(to) || inSet[index(to)] || !connected(from, to)) continue;
            // Marked on joining, so a point enters the result once; a refused point stays unmarked
            // and may be asked about again from another neighbour.
            inSet[index(to)] = true;
            result.push_back(to);
        }
    }
    return result;
}

std::optional<std::vector<GridPoint>> FindPath(int width, int height, GridPoint start, GridPoint goal,
                                               const PassableFn& passable, const PathCostFn& cost,
                                               const PathCostFn& heuristic) {
    GridIndex index{width, height};
    if (!index.Contains(start) || !index.Contains(goal) || !passable(goal)) return std::nullopt;
    if (start == goal) return std::vector<GridPoint>{start};

    constexpr float kUnreached = std::numeric_limits<float>::infinity();
    constexpr std::size_t kNoParent = std::numeric_limits<std::size_t>::max();
    std::vector<float> bestG(index.Count(), kUnreached);
    std::vector<std::size_t> parent(index.Count(), kNoParent);
    // A closed point is never reopened, so the path is sure to be the cheapest only if the
    // heuristic drops by no more than the step's cost between neighbours.
    std::vector<bool> closed(index.Count(), false);
    // Passability is asked once per point: callers' predicates may be costly.
    std::vector<std::int8_t> passableCache(index.Count(), -1);
    auto isPassable = [&](GridPoint p) {
        std::int8_t& known = passableCache[index(p)];
        if (known < 0) known = passable(p) ? 1 : 0;
        return known == 1;
    };

    std::vector<OpenEntry> open;
    std::uint32_t order = 0;
    float startH = heuristic(start, goal);
    bestG[index(start)] = 0.0f;
    // One entry is already a heap, so no push_heap is needed here.
    open.push_back({startH, startH, order++, start, 0.0f});

    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), ComesLater);
        OpenEntry current = open.back();
        open.pop_back();
        std::size_t currentIndex = index(current.point);
        // Entries superseded by a cheaper route stay in the heap; skip them here.
        if (closed[currentIndex] || current.g > bestG[currentIndex]) continue;
        closed[currentIndex] = true;

        if (current.point == goal) {
            std::vector<GridPoint> path;
            // The start has no parent and ends the walk. The division undoes the index: 4 in a
            // width of 3 gives (4 % 3, 4 / 3) = (1, 1).
            for (std::size_t at = currentIndex; at != kNoParent; at = parent[at]) {
                path.push_back({static_cast<int>(at % width), static_cast<int>(at / width)});
            }
            std::reverse(path.begin(), path.end());
            return path;
        }

        for (GridPoint dir : GridPoint::MainDirections) {
            GridPoint next = current.point + dir;
            if (!index.Contains(next)) continue;
            std::size_t nextIndex = index(next);
            if (closed[nextIndex] || !isPassable(next)) continue;
            float g = current.g + cost(current.point, next);
            // An equal cost keeps the earlier parent; the negated test also turns away NaN.
            if (!(g < bestG[nextIndex])) continue;
            bestG[nextIndex] = g;
            parent[nextIndex] = currentIndex;
            float h = heuristic(next, goal);
            open.push_back({g + h, h, order++, next, g});
            std::push_heap(open.begin(), open.end(), ComesLater);
        }
    }
    return std::nullopt;
}

float ManhattanCost(GridPoint a, GridPoint b) {
    return static_cast<float>(ManhattanDistance(a, b));
}

}  // namespace Platform
