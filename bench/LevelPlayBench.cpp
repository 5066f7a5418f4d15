// Whole levels played as the app plays them headless: a fresh engine and standalone scene with its HUD, the level
// opened as the app opens it, and the bot moving only once the board is still (the app's level player), on boards
// from 7 x 7 to 30 x 30 so that the cost's growth with the board shows (the 30 x 30 also with seed 3, whose second
// move sets off cascades that keep the board busy until the 60 simulated seconds of the settle bound). As in the
// app's headless game without a picture, nothing is drawn. Reported: simulated seconds per CPU-second of the whole
// iteration (scene start-up included), the frame costs, moves and pops per level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLevels.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "tools/standalone/LevelPlayer.h"
#include "tools/standalone/StandaloneScene.h"

namespace {

using Clock = std::chrono::steady_clock;
using Mirelock::Tools::BoardMode;

void BM_LevelAsTheAppPlaysIt(benchmark::State& state, const char* level, BoardMode mode, std::uint32_t seed) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    const BenchLevels::TemporaryDataFolder folder;
    Platform::AppHost::SetNothingDrawn(true);
    std::vector<double> frameCosts;
    double simulated = 0;
    double frameTotal = 0;
    long moves = 0;
    long popped = 0;
    for (auto _ : state) {
        Platform::AppHost::ClearQuitRequest();
        Platform::Engine engine;
        Mirelock::Tools::StandaloneSceneOptions options;
        options.mode = mode;
        auto scene = std::make_unique<Mirelock::Tools::StandaloneScene>(engine, options);
        Platform::Random::Seed(seed);
        if (!BenchLevels::Open(*scene, level)) {
            state.SkipWithError("the level does not open");
            Platform::AppHost::SetNothingDrawn(false);
            return;
        }
        {
            Mirelock::Tools::LevelPlayer player(*scene);
            player.onMove = [&popped](const Mirelock::Tools::MoveReport& m) { popped += m.popped; };
            Clock::time_point last = Clock::now();
            player.PlayToEnd([&] {
                const Clock::time_point now = Clock::now();
                const double us = std::chrono::duration<double, std::micro>(now - last).count();
                frameCosts.push_back(us);
                frameTotal += us;
                last = now;
            });
            simulated += player.SimulatedSeconds();
            moves += player.BotMoves();
        }
        scene.reset();
    }
    Platform::AppHost::SetNothingDrawn(false);
    const double levels = static_cast<double>(state.iterations());
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_level"] = simulated / levels;
    state.counters["moves_per_level"] = static_cast<double>(moves) / levels;
    state.counters["pops_per_level"] = static_cast<double>(popped) / levels;
    state.counters["frame_median_us"] = BenchLevels::Median(frameCosts);
    state.counters["frame_mean_us"] = frameCosts.empty() ? 0.0 : frameTotal / static_cast<double>(frameCosts.size());
}

BENCHMARK_CAPTURE(BM_LevelAsTheAppPlaysIt, level01_7x7, "level-01", BoardMode::Classic, 7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelAsTheAppPlaysIt, set71_9x9, "set-71", BoardMode::Classic, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelAsTheAppPlaysIt, level18_12x9, "level-18", BoardMode::Classic, 7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelAsTheAppPlaysIt, bench_12x12, "bench-12x12.json", BoardMode::Classic, 7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelAsTheAppPlaysIt, smart_30x30, "bench-30x30.json", BoardMode::Smart, 41)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelAsTheAppPlaysIt, smart_30x30_cascades, "bench-30x30.json", BoardMode::Smart, 3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
