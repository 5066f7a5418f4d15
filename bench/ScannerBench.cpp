// Speed of the match scan around one token and of the full possible-move search on playable boards.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/CellMechanicNode.h"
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
        auto& board = *scene.board;
        std::vector<GridPoint> points;
        for (const auto& [p, t] : board.Tokens()) points.push_back(p);
        for (const GridPoint& p : points) board.RemoveByPoint(p);

        const TokenColor colors[] = {TokenColor::Blue, TokenColor::Green, TokenColor::Purple, TokenColor::Red,
                                     TokenColor::Yellow};
        std::mt19937 random(seed);
        const auto& templ = Quorvane::Match3::CellMechanicNode::Instance()->SimpleToken;
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                TokenColor c;
                do {
                    c = colors[random() % 5];
                } while (Makes3({x, y}, c));
                auto* token = board.AddByPoint({x, y}, templ, c, nullptr, false, true);
                if (auto* colored = dynamic_cast<Quorvane::Match3::AbstractColorToken*>(token))
                    colored->SimplySetColor(c);
            }
        }
    }

    M3Scanner& Scanner() { return *scene.core->Scanner(); }

    CoreTest::BoardScene scene;

private:
    TokenColor ColorAt(GridPoint p) const {
        auto* t = scene.board->GetToken(p);
        return t ? t->Color() : TokenColor::All;
    }
    bool Makes3(GridPoint p, TokenColor c) const {
        return (ColorAt(p + GridPoint::W) == c && ColorAt(p + GridPoint::W * 2) == c) ||
               (ColorAt(p + GridPoint::S) == c && ColorAt(p + GridPoint::S * 2) == c);
    }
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
