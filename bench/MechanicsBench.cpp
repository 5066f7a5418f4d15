// Speed of the possible-move search and of a refill-and-settle on a 9 x 9 board with walls, water and a teleport
// pair, beside the plain-board figures of the scanner and gravity benchmarks.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchBoards.h"
#include "engine/core/M3Scanner.h"
#include "platform/core/Log.h"
#include "platform/random/EngineRandom.h"
#include "tests/engine/core/BoardScene.h"

namespace {

using Platform::GridPoint;

constexpr int kSide = 9;

std::string Record(int x, int y, const std::string& mechArgs) {
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"args\":{\"mechArgs\":{" + mechArgs +
           "}}},";
}

// Walls under row 2 (with a gap) and beside column 2, a water loop and a stream, one teleport from the bottom of
// column 0 to the top of column 8. The benchmark's pops in row 4 lie above the walls, so every pop refills.
std::string MechanicsCells() {
    std::string cells;
    for (int x : {0, 1, 2, 3, 6, 7, 8}) cells += Record(x, 2, "\"CellDividers\":{\"border_2\":2,\"lifeOf_2\":1}");
    for (int y = 5; y < 9; ++y) cells += Record(2, y, "\"CellDividers\":{\"border_1\":1}");
    const int loop[4][3] = {{5, 1, 0}, {5, 2, 1}, {6, 2, 2}, {6, 1, 3}};
    for (const auto& w : loop)
        cells += Record(w[0], w[1], "\"ArrowCell\":{\"level\":1,\"arrowDirection\":" + std::to_string(w[2]) + "}");
    for (int x = 3; x < 9; ++x) cells += Record(x, 6, "\"ArrowCell\":{\"level\":1,\"arrowDirection\":1}");
    cells += Record(0, 0, "\"TeleportEntry\":{\"level\":1,\"teleportNumber\":1}");
    cells += Record(8, 8, "\"TeleportExit\":{\"level\":1,\"teleportNumber\":1}");
    cells.pop_back();
    return "\"cells\":[" + cells + "]";
}

class MechanicsBoard {
public:
    // `mechanics` false loads the same board without its cell records, for the pairing figure.
    explicit MechanicsBoard(bool mechanics = true) {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::Random::Seed(7);
        scene.engine->SetFrameDelta(0.2f);
        scene.engine->SetFixedDelta(0.2f);
        scene.LoadText("bench-mechanics",
                       CoreTest::PlainLevel(kSide, kSide, 20, 0, mechanics ? MechanicsCells() : std::string()));
    }

    // The colours of the scanner benchmark's board (seed 11), so the two searches look at the same tokens.
    void UseScannerBenchColours() { Bench::FillWithoutRuns(scene, kSide, 11); }

    // Pops a run of three in the middle row and runs frames until the board is still again.
    int PopAndSettle() {
        for (int x = 3; x < 6; ++x) {
            scene.board->RemoveByPoint({x, kSide / 2});
            scene.gravity->MarkColumnForFallDown(x);
        }
        int frames = 0;
        while (!Settled() && frames < 1000) {
            scene.engine->RunFrame(0.2f);
            ++frames;
        }
        scene.core->GoingToPopAttempt.Clear();
        return frames;
    }

    bool Settled() const {
        if (!scene.board->movingTokens.Empty()) return false;
        for (int x = 0; x < kSide; ++x)
            if (scene.gravity->IsColumnMarkedForFallDown(x) || scene.gravity->IsColumnMarkedForDiagSlide(x))
                return false;
        return true;
    }

    CoreTest::BoardScene scene;
};

void BM_MoveSearch9x9WithMechanics(benchmark::State& state) {
    MechanicsBoard board(state.range(0) != 0);
    board.UseScannerBenchColours();
    for (auto _ : state) {
        auto moves = board.scene.core->Scanner()->ScanFor2All(false);
        benchmark::DoNotOptimize(moves);
    }
}
BENCHMARK(BM_MoveSearch9x9WithMechanics)->ArgName("mechanics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RefillAndSettle9x9WithMechanics(benchmark::State& state) {
    MechanicsBoard board(state.range(0) != 0);
    int frames = 0;
    for (auto _ : state) {
        frames = board.PopAndSettle();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
    state.counters["tokens"] = static_cast<double>(board.scene.board->Tokens().size());
}
BENCHMARK(BM_RefillAndSettle9x9WithMechanics)->ArgName("mechanics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
