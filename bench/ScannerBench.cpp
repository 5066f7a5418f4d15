// Speed of the match scan around one token and of the full possible-move search on playable boards.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchBoards.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/M3Scanner.h"
#include "tests/engine/core/BoardScene.h"

namespace {

using Platform::GridPoint;
using Quorvane::Match3::TokenColor;

// A square board of five colours without ready-made runs, as the loader leaves it.
class BenchBoard {
public:
    explicit BenchBoard(int side, unsigned seed) {
        scene.LoadText("bench-1", CoreTest::PlainLevel(side, side));
        Bench::FillWithoutRuns(scene, side, seed);
    }

    M3Scanner& Scanner() { return *scene.core->Scanner(); }

    CoreTest::BoardScene scene;
};

void BM_ScanFor3AroundOneToken(benchmark::State& state) {
    BenchBoard board(9, 7);
    auto* token = board.scene.board->GetToken({4, 4});
    for (auto _ : state) {
        auto scan = board.Scanner().ScanFor3(token);
        benchmark::DoNotOptimize(scan);
    }
}
BENCHMARK(BM_ScanFor3AroundOneToken);

// A token in the middle of an L of five, the scan that follows every landed token of a cascade.
void BM_ScanFor3OnAnLShape(benchmark::State& state) {
    BenchBoard board(9, 7);
    auto& model = *board.scene.board;
    for (GridPoint p : {GridPoint{2, 2}, GridPoint{2, 3}, GridPoint{2, 4}, GridPoint{3, 2}, GridPoint{4, 2}})
        dynamic_cast<Quorvane::Match3::AbstractColorToken*>(model.GetToken(p))->SimplySetColor(TokenColor::Red);
    auto* token = model.GetToken({2, 2});
    for (auto _ : state) {
        auto scan = board.Scanner().ScanFor3(token);
        benchmark::DoNotOptimize(scan);
    }
}
BENCHMARK(BM_ScanFor3OnAnLShape);

void BM_MoveSearch(benchmark::State& state) {
    BenchBoard board(static_cast<int>(state.range(0)), 11);
    const bool searchAll = state.range(1) != 0;
    for (auto _ : state) {
        auto moves = board.Scanner().ScanFor2All(searchAll);
        benchmark::DoNotOptimize(moves);
    }
}
BENCHMARK(BM_MoveSearch)
    ->Args({6, 0})
    ->Args({9, 0})
    ->Args({12, 0})
    ->Args({6, 1})
    ->Args({9, 1})
    ->Args({12, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
