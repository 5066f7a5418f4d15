// The levels the whole-level benchmarks play, from 7 x 7 to 30 x 30: shipped levels by name, and the larger boards
// no shipped level has as documents in bench/levels; plus what those benchmarks share (a scratch data folder, a
// median). Shared by the bot benchmarks.
#pragma once

#include <string>
#include <vector>

namespace Mirelock::Tools {
class StandaloneScene;
}

namespace BenchLevels {

// "set-71", "M3SmartPuzzles/smart-2", or a file of bench/levels ("bench-12x12.json").
std::string Resolve(const std::string& level);

// Opens the level as the app does (a shipped level by name, a document by path); false when it cannot be opened.
bool Open(Mirelock::Tools::StandaloneScene& scene, const std::string& level);

double Median(std::vector<double> values);

// A fresh persistent folder for the benchmark's saves while it lives, removed afterwards.
class TemporaryDataFolder {
public:
    TemporaryDataFolder();
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

private:
    std::string _folder;
};

}  // namespace BenchLevels
