// Speed of gravity: one refill-and-settle of a full 9 x 9 board after a 3-token pop, the engine loop driven
// with frames as long as a one-cell move so simulated time runs as fast as the steps allow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3GravityAdvanced.h"
#include "engine/core/M3Pool.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace {

using Platform::GridPoint;
using Quorvane::Match3::Board;
using Quorvane::Match3::M3Gravity;

constexpr int kSide = 9;

template <class G>
class Scene {
public:
    explicit Scene(bool longTweens) {
        _folder = std::filesystem::temp_directory_path() / "mirelock-gravity-bench";
        std::filesystem::create_directories(_folder);
        Platform::FileSystem::SetPersistentDataPath(_folder.string());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::Random::Seed(7);
        M3Core::SetEditor(false);
        Quorvane::Match3::RegisterCoreComponentTypes();
        engine->SetFrameDelta(0.2f);
        engine->SetFixedDelta(0.2f);

        Platform::SceneObject* m3 = engine->CreateObject("M3");
        engine->CreateObject("MECHANICS", m3);
        Platform::SceneObject* object = engine->CreateObject("Core", m3);
        core = object->AddComponent<M3Core>();
        auto* pool = object->AddComponent<M3Pool>();
        gravity = object->AddComponent<G>();
        board = object->AddComponent<Board>();
        board->root = object;
        board->gravity = gravity;
        board->Pool = pool;
        gravity->_core = core;
        core->board = board;
        core->Gravity = gravity;
        core->Pool = pool;
        core->Init({});

        const std::string text = "{\"width\":9,\"height\":9,\"maxRainbowValue\":5,\"colors\":5,\"maxSteps\":20,\"maxTime\":0}";
        auto document = Quorvane::Match3::NewPuzzleJson::FromText(text, "bench");
        core->LoadPuzzle("bench", std::make_shared<Quorvane::Match3::NewPuzzleJson>(std::move(*document)));
        core->allowLongTweens = longTweens;
    }

    ~Scene() {
        engine.reset();
        M3Core::ClearStaticEvents();
        M3Gravity::_tokenWeights.clear();
        Platform::FileSystem::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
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

    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    M3Core* core = nullptr;
    G* gravity = nullptr;
    Board* board = nullptr;

private:
    std::filesystem::path _folder;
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

BENCHMARK(BM_RefillAndSettle9x9After3PopGravityOnly<M3Gravity>)->ArgName("longTweens")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndSettle9x9After3PopGravityOnly<Quorvane::Match3::M3GravityAdvanced>)
    ->ArgName("longTweens")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndSettle9x9After3Pop<M3Gravity>)->ArgName("longTweens")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillAndSettle9x9After3Pop<Quorvane::Match3::M3GravityAdvanced>)->ArgName("longTweens")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
