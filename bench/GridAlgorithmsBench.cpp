// Speed of the grid searches on the largest grids the game builds (50 x 50 with scattered walls).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/grid/GridAlgorithms.h"
#include "platform/random/EngineRandom.h"

namespace {

using Platform::GridPoint;

constexpr int kSide = 50;

// The fixed seed gives the same walls on every run, so timings can be compared. A percent of 0
// leaves the grid open.
std::vector<bool> ScatteredWalls(int percent) {
    Platform::EngineRandom rng(17);
    std::vector<bool> walls(kSide * kSide);
    for (std::size_t i = 0; i < walls.size(); ++i) walls[i] = rng.Range(0, 100) < percent;
    // Both searches start at (0, 0) and the path search ends at (49, 49), the last index, 2499.
    // Those cells must be open, though walls between them can still cut them apart.
    walls[0] = false;
    walls.back() = false;
    return walls;
}

void BM_FindPathAcross50x50(benchmark::State& state) {
    const std::vector<bool> walls = ScatteredWalls(static_cast<int>(state.range(0)));
    // Cells are stored row by row: (3, 2) is index 2 * 50 + 3 = 103.
    auto passable = [&](GridPoint p) { return !walls[static_cast<std::size_t>(p.y * kSide + p.x)]; };
    for (auto _ : state) {
        auto path = Platform::FindPath(kSide, kSide, {0, 0}, {kSide - 1, kSide - 1}, passable, Platform::ManhattanCost,
                                       Platform::ManhattanCost);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_FindPathAcross50x50)->Arg(0)->Arg(20)->Arg(35);

void BM_FloodFill50x50(benchmark::State& state) {
    const std::vector<bool> walls = ScatteredWalls(20);
    // Only the cell being entered is tested, so the fill relies on its start cell being open.
    auto connected = [&](GridPoint, GridPoint to) { return !walls[static_cast<std::size_t>(to.y * kSide + to.x)]; };
    for (auto _ : state) {
        auto region = Platform::FloodFill(kSide, kSide, {0, 0}, connected);
        benchmark::DoNotOptimize(region);
    }
}
BENCHMARK(BM_FloodFill50x50);

}  // namespace
