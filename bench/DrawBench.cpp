// Drawing cost of a full 9 x 9 board: about 400 sprites and 50 labels drawn by SDL's software renderer into a
// 720 x 1280 picture, plus the collection step alone (what the headless backend pays each frame).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw/DrawComponent.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/Screenshot.h"

namespace {

using namespace Platform;

const char* const kTokens[] = {"NewTokenRed",    "NewTokenGreen",  "NewTokenBlue",
                               "NewTokenPurple", "NewTokenYellow", "NewTokenOrange"};

SpriteView* Sprite(Engine& engine, const char* name, Vec3 at, float scale = 1.0f) {
    SceneObject* o = engine.CreateObject(name);
    o->Node().SetLocalPosition(at);
    o->Node().SetLocalScale(scale);
    auto* v = o->AddComponent<SpriteView>();
    v->SetSprite(name);
    return v;
}

TextLabel* Label(Engine& engine, const std::string& text, float size, Vec3 at) {
    SceneObject* o = engine.CreateObject("Label");
    o->Node().SetLocalPosition(at);
    auto* l = o->AddComponent<TextLabel>();
    l->SetText(text);
    l->SetFontSize(size);
    return l;
}

// 4 sprites per cell (background, cell, token, overlay) = 324, 76 HUD sprites, 41 token labels, 9 HUD labels.
int BuildBoard(Engine& engine) {
    int sprites = 0, labels = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Centres the columns on x = 0 with a pitch of 115: column 0 lies at -460 and column 8
            // at 460. Rows are shifted by -60, so they run from -520 to 400.
            const Vec3 at{(x - 4) * 115.0f, (y - 4) * 115.0f - 60, 0};
            // The z offsets fall from 20 through 10, 0 and -2 to -3 for the label, which gives the
            // layers of one cell distinct depths.
            Sprite(engine, "CellBg", at + Vec3(0, 0, 20));
            Sprite(engine, "Cell", at + Vec3(0, 0, 10));
            // One step in x moves on by one picture and one step in y by three (modulo 6), so
            // direct neighbours always differ: (0, 0) is red, (1, 0) green, (0, 1) purple.
            Sprite(engine, kTokens[(x * 7 + y * 3) % 6], at);
            Sprite(engine, (x + y) % 2 ? "Ice" : "Mark", at + Vec3(0, 0, -2));
            sprites += 4;
            // True for 41 of the 81 cells. As 9 is odd, these are the cells where x + y is even,
            // so the labels sit on the "Mark" cells.
            if ((x + y * 9) % 2 == 0) {
                Label(engine, std::to_string((x * 13 + y) % 20), 300, at + Vec3(30, -30, -3));
                ++labels;
            }
        }
    for (int i = 0; i < 76; ++i) {
        // Four rows of 19: i = 75 is column 18 of row 3, at x = 490 and y = 720.
        Sprite(engine, i % 2 ? "Star" : "GoalChecked", {-500.0f + (i % 19) * 55, 900.0f - (i / 19) * 60, -10}, 0.7f);
        ++sprites;
    }
    // Cyrillic, Latin and digits together, so the glyphs come from more than one script.
    for (const char* t : {"Ходы", "20", "Цели", "12", "9", "Очки", "1450", "Уровень 7", "Mirelock"}) {
        // The running label count picks the place: 41 gives 4100 % 800 = 100, so x = -300. The
        // places repeat after eight labels.
        Label(engine, t, 400, {-400.0f + float((labels * 100) % 800), -800, -10});
        ++labels;
    }
    // Packs both counts into one number, 400 sprites and 50 labels as 400050. The caller splits it
    // with / and % 1000, which holds while there are fewer than 1000 labels.
    return sprites * 1000 + labels;
}

void BM_DrawBoardSoftwareRenderer(benchmark::State& state) {
    Engine engine;
    const int counts = BuildBoard(engine);
    OffscreenRenderer renderer(720, 1280);
    if (!renderer.IsValid()) {
        state.SkipWithError("software renderer unavailable");
        return;
    }
    renderer.Render(engine);  // uploads pictures and glyphs once
    for (auto _ : state) renderer.Render(engine);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = counts / 1000;
    state.counters["labels"] = counts % 1000;
    // These two describe the last frame only, which is enough because the scene does not change
    // between frames.
    state.counters["items"] = renderer.LastItemCount();
    state.counters["drawCalls"] = renderer.LastBatchCount();
}
BENCHMARK(BM_DrawBoardSoftwareRenderer)->Unit(benchmark::kMillisecond);

void BM_CollectBoardDrawList(benchmark::State& state) {
    Engine engine;
    BuildBoard(engine);
    // Needs no renderer; the list is built anew each time and handed to DoNotOptimize so that the
    // work is kept.
    for (auto _ : state) benchmark::DoNotOptimize(CollectDrawList(engine));
    state.counters["lists/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CollectBoardDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
