#include "bench/BenchLevels.h"

#include "tools/standalone/LevelSource.h"
#include "tools/standalone/StandaloneScene.h"

namespace BenchLevels {

std::string Resolve(const std::string& level) {
    if (level.ends_with(".json")) return std::string(MIRELOCK_BENCH_LEVELS) + "/" + level;
    return level;
}

bool Open(Mirelock::Tools::StandaloneScene& scene, const std::string& level) {
    const Mirelock::Tools::LevelLookup lookup = Mirelock::Tools::FindLevel(Resolve(level), scene.Mode());
    if (!lookup.level) return false;
    if (lookup.level->IsShipped()) return scene.OpenResource(lookup.level->name);
    scene.OpenDocument(lookup.level->name, lookup.level->document);
    return true;
}

}  // namespace BenchLevels
