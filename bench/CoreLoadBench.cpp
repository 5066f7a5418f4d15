// Load and clear of a puzzle through the core in the headless board scene: a plain 9x9 level and a 12x12 level
// whose cells and tokens carry mechanics.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "tests/engine/core/BoardScene.h"

namespace {

using Quorvane::Match3::NewPuzzleJson;

std::string MechanicLevel12() {
    std::string cells, tokens;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // A checkerboard: 72 of the 144 cells, the same number as the amount in the Tiles
            // target below, so change the two together.
            const bool tile = (x + y) % 2 == 0;
            const bool wall = x % 4 == 0 && y % 3 == 0;
            std::string mechanics, args;
            if (tile) {
                mechanics += "\"TileCell\"";
                args += R"("TileCell":{"level":1})";
            }
            if (wall) {
                // The comma depends on what is already in the list: cell (0, 0) is both tile and
                // wall and needs one, while (4, 3) is a wall only and starts the list.
                mechanics += std::string(mechanics.empty() ? "" : ",") + "\"CellDividers\"";
                args += std::string(args.empty() ? "" : ",") + R"("CellDividers":{"border_1":1,"lifeOf_1":1})";
            }
            // Cells with neither mechanic, such as (1, 0), get no record. That leaves 78 records:
            // 72 tiles plus 12 walls, less the 6 cells that are both.
            if (!mechanics.empty())
                cells += std::string(cells.empty() ? "" : ",") + "{\"x\":" + std::to_string(x) +
                         ",\"y\":" + std::to_string(y) + ",\"args\":{\"mechanics\":[" + mechanics + "],\"mechArgs\":{" +
                         args + "},\"mechTokenArgs\":{},\"flags\":{},\"ints\":{}}}";
            // Odd rows at columns 1, 4, 7 and 10 give 24 tokens with an ice level.
            if (y % 2 == 1 && x % 3 == 1)
                tokens += std::string(tokens.empty() ? "" : ",") + "{\"x\":" + std::to_string(x) +
                          ",\"y\":" + std::to_string(y) +
                          R"(,"name":"SimpleToken","color":-1,"args":{"mechanics":[],"mechArgs":{},)"
                          R"("mechTokenArgs":{},"flags":{},"ints":{"IceLevel":1}}})";
        }
    return CoreTest::PlainLevel(12, 12, 30, 0,
                                R"("targets":[{"type":"Tiles","amount":72,"tokenColor":"All","argsList":[]}],)"
                                R"("tokens":[)" +
                                    tokens + R"(],"cells":[)" + cells + "]");
}

// The text is parsed once, before timing. One scene serves all iterations, so Clear has to leave
// the core ready for the next LoadPuzzle.
void LoadAndClear(benchmark::State& state, const std::string& text) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    CoreTest::BoardScene scene;
    auto document = NewPuzzleJson::FromText(text);
    if (!document) {
        state.SkipWithError("level document does not parse");
        return;
    }
    for (auto _ : state) {
        // Each load is handed its own copy of the parsed document object, and making that copy is
        // part of the measured time.
        scene.core->LoadPuzzle("bench-1", std::make_shared<NewPuzzleJson>(*document));
        scene.core->Clear();
        benchmark::ClobberMemory();
    }
}

void BM_LoadAndClear_9x9Plain(benchmark::State& state) {
    LoadAndClear(state, CoreTest::PlainLevel(9, 9, 30));
}
void BM_LoadAndClear_12x12Mechanics(benchmark::State& state) {
    LoadAndClear(state, MechanicLevel12());
}

BENCHMARK(BM_LoadAndClear_9x9Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndClear_12x12Mechanics)->Unit(benchmark::kMicrosecond);

}  // namespace
