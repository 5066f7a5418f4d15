// Whole battles as `mirelock --battle --headless` plays them: the battle scene built for the level, the bot making the
// board's moves and the knights and enemies acting until the chest falls or the last hero does. Reported: simulated
// seconds per CPU-second of the whole run (start-up included) and the median and mean logic time of one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/BattleApp.h"
#include "bench/BenchLevels.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "platform/app/AppHost.h"
#include "platform/fs/FileSystem.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The simulated seconds of the result line ("... sim=28.23s").
double SimulatedSeconds(const std::string& out) {
    const auto at = out.rfind(" sim=");
    return at == std::string::npos ? 0.0 : std::stod(out.substr(at + 5));
}

void BM_BattleHeadless(benchmark::State& state, const char* level, std::uint32_t seed) {
    std::vector<double> frameCosts;
    double simulated = 0, cpu = 0, frameTotal = 0;
    for (auto _ : state) {
        const BenchLevels::TemporaryDataFolder folder;  // a fresh player's data every battle
        Mirelock::App::Json::Persistence::Reset();
        Platform::PrefsStore::Reload();
        Platform::AppHost::Reset();
        Platform::AppHost::SetSetting(Mirelock::App::Web::TimerWebSync::HostSetting, "");
        Mirelock::CommandLineOptions options;
        options.battle = level;
        options.headless = true;
        options.seed = seed;
        options.dataDir = Platform::FileSystem::PersistentDataPath();
        std::ostringstream out, err;
        Clock::time_point last = Clock::now();
        const std::clock_t start = std::clock();
        const int code = Mirelock::RunBattlePlayer(options, {&out, &err}, [&] {
            const Clock::time_point now = Clock::now();
            const double us = std::chrono::duration<double, std::micro>(now - last).count();
            frameCosts.push_back(us);
            frameTotal += us;
            last = now;
        });
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        if (code != 0 && code != 3) {
            state.SkipWithError(("the battle ended with exit " + std::to_string(code)).c_str());
            return;
        }
        simulated += SimulatedSeconds(out.str());
    }
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0.0;
    state.counters["sim_s_per_battle"] = simulated / static_cast<double>(state.iterations());
    state.counters["frame_median_us"] = BenchLevels::Median(frameCosts);
    state.counters["frame_mean_us"] = frameCosts.empty() ? 0.0 : frameTotal / static_cast<double>(frameCosts.size());
}

BENCHMARK_CAPTURE(BM_BattleHeadless, map1_level3, "map-1/level-3", 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleHeadless, map1_level16, "map-1/level-16", 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleHeadless, map0_level10, "map-0/level-10", 11)->Unit(benchmark::kMillisecond);

}  // namespace
