// Speed of gravity: one refill-and-settle of a full 9 x 9 board after a 3-token pop, the engine loop driven
// with frames as long as a one-cell move so simulated time runs as fast as the steps allow.
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>

#include "engine/core/M3GravityAdvanced.h"
#include "platform/core/Log.h"
#include "platform/random/EngineRandom.h"
#include "platform/tween/TweenEngine.h"
#include "tests/engine/core/BoardScene.h"

namespace {

using Platform::GridPoint;
using Quorvane::Match3::Board;
using Quorvane::Match3::M3Gravity;

constexpr int kSide = 9;

// The tests' board scene with a plain 9 x 9 level, frames as long as a one-cell move.
template <class G>
class Scene {
public:
    explicit Scene(bool longTweens) : _scene(std::is_same_v<G, Quorvane::Match3::M3GravityAdvanced>) {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::Random::Seed(7);
        engine = _scene.engine.get();
        core = _scene.core;
        board = _scene.board;
        gravity = _scene.gravity;
        engine->SetFrameDelta(0.2f);
        engine->SetFixedDelta(0.2f);
        _scene.LoadText("bench", CoreTest::PlainLevel(kSide, kSide));
        core->allowLongTweens = longTweens;
    }

    // Pops a run of three in the middle row and runs frames until the board is full and still again.
    int PopAndSettle() {
        for (int x = 3; x < 6; ++x) {
            board->RemoveByPoint({x, kSide / 2});
            gravity->MarkColumnForFallDown(x);
        }
        int frames = 0;
        while (!Settled() && frames < 1000) {
            engine->RunFrame(0.2f);
            ++frames;
        }
        core->GoingToPopAttempt.Clear();
        return frames;
    }

    // The same with only gravity's column steps and the tween updates, without the rest of the frame.
    int PopAndSettleGravityOnly() {
        for (int x = 3; x < 6; ++x) {
            board->RemoveByPoint({x, kSide / 2});
            gravity->MarkColumnForFallDown(x);
        }
        int steps = 0;
        while (!Settled() && steps < 1000) {
            for (int x = 0; x < kSide; ++x) gravity->UpdateColumn(x);
            engine->Tweens().Update(0.2f);
            ++steps;
        }
        core->GoingToPopAttempt.Clear();
        core->goingToJump.Clear();
        return steps;
    }

    bool Settled() const {
        if (!board->movingTokens.Empty()) return false;
        for (int x = 0; x < kSide; ++x)
            if (gravity->IsColumnMarkedForFallDown(x) || gravity->IsColumnMarkedForDiagSlide(x)) return false;
        return true;
    }

    Platform::Engine* engine = nullptr;
    M3Core* core = nullptr;
    M3Gravity* gravity = nullptr;
    Board* board = nullptr;

private:
    CoreTest::BoardScene _scene;
};

template <class G>
void BM_RefillAndSettle9x9After3Pop(benchmark::State& state) {
    Scene<G> scene(state.range(0) != 0);
    int frames = 0;
    for (auto _ : state) {
        frames = scene.PopAndSettle();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
    state.counters["tokens"] = static_cast<double>(scene.board->Tokens().size());
}

template <class G>
void BM_RefillAndSettle9x9After3PopGravityOnly(benchmark::State& state) {
    Scene<G> scene(state.range(0) != 0);
    int steps = 0;
    for (auto _ : state) {
        steps = scene.PopAndSettleGravityOnly();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = steps;
}

BENCHMARK(BM_RefillAndSettle9x9After3PopGravityOnly<M3Gravity>)
    ->ArgName("longTweens")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndSettle9x9After3PopGravityOnly<Quorvane::Match3::M3GravityAdvanced>)
    ->ArgName("longTweens")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndSettle9x9After3Pop<M3Gravity>)
    ->ArgName("longTweens")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndSettle9x9After3Pop<Quorvane::Match3::M3GravityAdvanced>)
    ->ArgName("longTweens")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
