/*
 * Turns a level name into an open level in a standalone scene, and gives benchmarks a median and a
 * scratch save folder. Open sends the name through Resolve, looks it up for the scene's mode, then
 * opens a shipped resource or a document. The folder object sets the process-wide persistent path
 * and its destructor clears it, so keep one alive at a time.
 */
#include "bench/BenchLevels.h"

#include <algorithm>
#include <cstdlib>

#include "platform/fs/FileSystem.h"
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

// Orders its own copy only as far as needed, so the caller's samples stay put. An even count gives
// the upper middle value: {4, 1, 3, 2} gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

TemporaryDataFolder::TemporaryDataFolder() {
    char pattern[] = "/tmp/mirelock-bench-XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) _folder = dir;
    Platform::FileSystem::SetPersistentDataPath(_folder);
}

TemporaryDataFolder::~TemporaryDataFolder() {
    Platform::FileSystem::SetPersistentDataPath({});
    if (!_folder.empty()) std::system(("rm -rf '" + _folder + "'").c_str());
}

}  // namespace BenchLevels
