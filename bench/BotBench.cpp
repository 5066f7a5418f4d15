// Speed of the level-testing bot in fast mode (it plays while tokens still fall) on a shipped 9 x 9 level and a
// 12 x 12 board, in the standalone level scene without the HUD, animations simulated by the engine's frames (one
// fixed step per frame): bot moves per CPU-second, and a whole level from load to end with simulated seconds per
// CPU-second and the median fixed-step and frame costs. LevelPlayBench plays levels as the app does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLevels.h"
#include "engine/control/AutoPlayUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "tools/standalone/StandaloneScene.h"

namespace {

using Quorvane::Match3::Control::AutoPlayUtils;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;  // one fixed step per frame

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The standalone scene with the bot playing one level; the persistent folder is a fresh temporary one.
class BotRun {
public:
    BotRun() {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        engine = std::make_unique<Platform::Engine>();
        engine->SetFixedDelta(kFrame);
        Mirelock::Tools::StandaloneSceneOptions options;
        options.hud = false;
        scene = std::make_unique<Mirelock::Tools::StandaloneScene>(*engine, options);
        engine->AddPhaseHook(Platform::Engine::Phase::FixedStep, "bot-bench",
                             [this](float) { _fixedEnd = Clock::now(); });
        _moveToken = AutoPlayUtils::MovePlayedEvent.Subscribe([this](const AutoPlayUtils::PlayedMove&) { ++moves; });
    }

    ~BotRun() {
        AutoPlayUtils::MovePlayedEvent.Unsubscribe(_moveToken);
        scene.reset();
        engine.reset();
    }

    // Loads the level and starts the bot on it; false when the level is missing.
    bool Start(const char* level, std::uint32_t seed) {
        Platform::Random::Seed(seed);
        if (!BenchLevels::Open(*scene, level)) return false;
        scene->Settle();
        scene->core->NextMove();
        return true;
    }

    // The level ended (the bot would now load the next one) or the bot stopped.
    bool Over() const {
        const auto* values = scene->core->PuzzleValues();
        return !scene->core->autoPlay || (values && values->IsCompleteOrFailed());
    }

    // One frame; its fixed-step and whole costs in microseconds when asked.
    void Frame(std::vector<double>* fixedCosts = nullptr, std::vector<double>* frameCosts = nullptr) {
        const auto start = Clock::now();
        engine->RunFrame(kFrame);
        const auto end = Clock::now();
        if (fixedCosts) fixedCosts->push_back(Micros(_fixedEnd - start));
        if (frameCosts) frameCosts->push_back(Micros(end - start));
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Mirelock::Tools::StandaloneScene> scene;
    int moves = 0;

private:
    BenchLevels::TemporaryDataFolder _folder;  // made before the engine, removed after it
    Clock::time_point _fixedEnd;
    Platform::EventToken _moveToken = 0;
};

// (a) One bot move per iteration, with the frames until its next move; the level restarts when it ends.
void BM_BotMovesFastMode(benchmark::State& state, const char* level) {
    BotRun run;
    std::uint32_t seed = 1;
    if (!run.Start(level, seed)) {
        state.SkipWithError("level missing");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        const int before = run.moves;
        while (run.moves == before) {
            if (run.Over()) {
                state.PauseTiming();
                run.Start(level, ++seed);
                state.ResumeTiming();
            }
            run.Frame();
            ++frames;
        }
    }
    state.counters["moves_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_move"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_BotMovesFastMode, set71_9x9, "set-71")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BotMovesFastMode, bench_12x12, "bench-12x12.json")->Unit(benchmark::kMicrosecond);

// (b) The whole level per iteration: load, the bot's moves and cascades, until the level ends.
void BM_BotWholeLevel(benchmark::State& state, const char* level) {
    BotRun run;
    std::uint32_t seed = 1;
    std::vector<double> fixedCosts;
    std::vector<double> frameCosts;
    double simulated = 0;
    int moves = 0;
    for (auto _ : state) {
        const int before = run.moves;
        if (!run.Start(level, seed++)) {
            state.SkipWithError("level missing");
            return;
        }
        int frames = 0;
        while (!run.Over() && frames < 200000) {
            run.Frame(&fixedCosts, &frameCosts);
            ++frames;
        }
        simulated += frames * kFrame;
        moves += run.moves - before;
    }
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_level"] = simulated / static_cast<double>(state.iterations());
    state.counters["moves_per_level"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
    state.counters["fixed_step_median_us"] = BenchLevels::Median(fixedCosts);
    state.counters["frame_median_us"] = BenchLevels::Median(frameCosts);
}
BENCHMARK_CAPTURE(BM_BotWholeLevel, set71_9x9, "set-71")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BotWholeLevel, bench_12x12, "bench-12x12.json")->Unit(benchmark::kMillisecond);

}  // namespace
