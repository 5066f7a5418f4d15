// The cost of committing a full save game: the whole document written to "save.json" (serialised, then written
// atomically with its fsync and rename), as every change of the player's state does. Also the parts alone:
// serialising and reading the same document. Median of repetitions; the data folder is a fresh temporary one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/DevSaveFactory.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"

namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;

// A mid-game player: three heroes, a full inventory of cards, supplies, four chests and their timers.
struct FullSaveWorld {
    std::string folder;
    std::unique_ptr<Platform::Engine> engine;
    std::shared_ptr<Mirelock::Json::VeskSaveJson> save;

    FullSaveWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirelock-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        Platform::FileSystem::SetPersistentDataPath(folder);
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::AppHost::SetSetting(Mirelock::App::Web::TimerWebSync::HostSetting, "");
        engine = std::make_unique<Platform::Engine>();
        save = Mirelock::App::Json::DevSaveFactory::Get(1, 9);
        Persistence::SetSave(save);
        for (int i = 0; i < 40; ++i) save->AddWeapon("Dagger_" + std::to_string(i));
        for (int i = 0; i < 20; ++i) save->AddArrow("Arrow_" + std::to_string(i));
        for (int i = 0; i < 12; ++i) save->AddTrinket("BombSpell");
        for (int kind = 0; kind < 25; ++kind) save->Add(static_cast<Supplies>(kind), 100 + kind);
        for (const char* lot : {"WoodenChest", "GoldenChest", "PurpleChest", "DailyChest"}) save->AddChest(lot, 600);
        for (int level = 1; level <= 16; ++level)
            save->analytics.attempts.insert_or_assign("00001" + std::to_string(100 + level).substr(1), level);
    }
    ~FullSaveWorld() {
        save.reset();
        Persistence::Reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Platform::FileSystem::SetPersistentDataPath({});
    }
};

void BM_CommitFullSave(benchmark::State& state) {
    FullSaveWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(Persistence::Commit());
    state.counters["bytes"] = static_cast<double>(Platform::ToJsonText(*world.save).size());
}
BENCHMARK(BM_CommitFullSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SerializeFullSave(benchmark::State& state) {
    FullSaveWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(Platform::ToJsonText(*world.save));
}
BENCHMARK(BM_SerializeFullSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadFullSave(benchmark::State& state) {
    FullSaveWorld world;
    const std::string text = Platform::ToJsonText(*world.save);
    for (auto _ : state) benchmark::DoNotOptimize(Persistence::ReadSaveText(text, "bench"));
}
BENCHMARK(BM_ReadFullSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
