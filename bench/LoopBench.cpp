// Cost of one engine frame with many live tweens and components, and of the tween update alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace {

using Platform::EaseKind;
using Platform::Engine;
using Platform::LoopType;
using Platform::SceneObject;

// A component whose frame step does a little arithmetic, like a typical view component.
class Ticker : public Platform::SceneComponent {
protected:
    void Update() override {
        // Each step needs the previous result, so the work cannot be folded away, and the decay
        // keeps the value within 1000 in size however long the benchmark runs.
        _phase = _phase * 0.999f + std::sin(_phase + 1.0f);
        benchmark::DoNotOptimize(_phase);
    }

private:
    float _phase = 0.0f;
};

constexpr float kFrame = 1.0f / 60.0f;

// Endless tweens, five per node (x, y, scale, rotation, a plain value), so the count stays constant.
void AddTweens(Engine& engine, int count, std::vector<float>& values) {
    // Sized before any tween is made because the value tweens keep pointers into this vector: it
    // must not be resized or destroyed while they are being updated. The extra slot covers a
    // remainder, so a count of 12 gets 3 slots for 3 nodes.
    values.assign(static_cast<std::size_t>(count / 5 + 1), 0.0f);
    SceneObject* root = engine.CreateObject("TweenRoot");
    int made = 0;
    for (int i = 0; made < count; ++i) {
        SceneObject* o = engine.CreateObject("n" + std::to_string(i), root);
        Platform::SceneNode& n = o->Node();
        // Durations run from 0.5 to 1.1 in seven steps and are scaled again per tween, which
        // spreads the turning points over many frames instead of piling them into one.
        const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
        float* v = &values[static_cast<std::size_t>(i)];
        // All five tweens exist as soon as this array is built, before the count is checked. Pass
        // a multiple of five: with 12, the third node also makes five, but only two of them are
        // set to loop.
        Platform::Tween ts[] = {
            Platform::DOLocalMoveX(n, 100.0f, d),
            Platform::DOLocalMoveY(n, -50.0f, d * 1.3f),
            Platform::DOScale(n, 1.2f, d * 0.7f),
            Platform::DOLocalRotate(n, 360.0f, d * 2.0f, Platform::RotateMode::FastBeyond360),
            Platform::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d),
        };
        for (Platform::Tween& t : ts) {
            if (made++ >= count) break;
            t.SetLoops(-1, LoopType::Yoyo).SetEase(EaseKind::InOutQuad);
        }
    }
}

// Deals the components out in turn: holder 3 takes numbers 3, 13, 23 and so on. With 1000
// components each of the ten holders gets 100.
void AddComponents(Engine& engine, int count) {
    constexpr int kHolders = 10;
    for (int h = 0; h < kHolders; ++h) {
        SceneObject* holder = engine.CreateObject("Holder" + std::to_string(h));
        for (int i = h; i < count; i += kHolders) holder->AddComponent<Ticker>();
    }
}

// The fixed cost of a frame with no objects, a baseline for the loaded frame below.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.RunFrame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame10kTweens1kComponents(benchmark::State& state) {
    Engine engine;
    std::vector<float> values;
    engine.Tweens().Reserve(10000, 16);
    AddTweens(engine, 10000, values);
    AddComponents(engine, 1000);
    engine.RunFrame(kFrame);  // starts and first updates out of the way
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["tweens"] = engine.Tweens().ActiveCount();
}
BENCHMARK(BM_Frame10kTweens1kComponents)->Unit(benchmark::kMicrosecond);

// Calls the tween engine directly, so the rest of the frame is left out of the figure.
void BM_TweenUpdate10k(benchmark::State& state) {
    Engine engine;
    std::vector<float> values;
    AddTweens(engine, 10000, values);
    // One untimed update first, so that starting the tweens is not counted.
    engine.Tweens().Update(kFrame);
    for (auto _ : state) engine.Tweens().Update(kFrame);
}
BENCHMARK(BM_TweenUpdate10k)->Unit(benchmark::kMicrosecond);

// 1,000 endless sequences of four tweens and two callbacks each (board-style timelines).
void BM_SequenceUpdate1k(benchmark::State& state) {
    Engine engine;
    int calls = 0;
    SceneObject* root = engine.CreateObject("SeqRoot");
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = engine.CreateObject("s" + std::to_string(i), root);
        Platform::SceneNode& n = o->Node();
        Platform::Sequence s = Platform::Tweens::NewSequence();
        // Join runs beside the tween appended before it, so a pass is two steps of 0.3 s, or about
        // 36 frames. The second step returns to scale 1 and x = 0, where the next pass can begin
        // without a jump.
        s.AppendCallback([&calls] { ++calls; })
            .Append(Platform::DOScale(n, 1.1f, 0.3f))
            .Join(Platform::DOLocalMoveX(n, 20.0f, 0.3f))
            .Append(Platform::DOScale(n, 1.0f, 0.3f))
            .Join(Platform::DOLocalMoveX(n, 0.0f, 0.3f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    // Takes the first callbacks and tween starts out of the timed loop.
    engine.Tweens().Update(kFrame);
    for (auto _ : state) engine.Tweens().Update(kFrame);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SequenceUpdate1k)->Unit(benchmark::kMicrosecond);

// Churn: 1,000 short tweens made, played to their end and recycled per iteration.
void BM_TweenChurn1k(benchmark::State& state) {
    Engine engine;
    SceneObject* o = engine.CreateObject("Churn");
    engine.Tweens().Reserve(1000, 0);
    for (auto _ : state) {
        // With a duration of zero, the single Update below is enough to finish all 1,000, so none
        // pile up from one iteration to the next. They share one node, which keeps object creation
        // out of the timing.
        for (int i = 0; i < 1000; ++i) Platform::DOLocalMoveX(o->Node(), static_cast<float>(i), 0.0f);
        engine.Tweens().Update(kFrame);
    }
}
BENCHMARK(BM_TweenChurn1k)->Unit(benchmark::kMicrosecond);

}  // namespace
