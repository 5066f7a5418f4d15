// The platform demo run by scripts/run: a tiny scene of moving objects whose positions are printed
// as simulated time passes. Owned by the app; everything it builds lives in its own Engine.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace Mirelock {

struct DemoOptions {
    bool headless = true;         // the only mode so far: simulated time, text output
    std::uint32_t seed = 0;       // seeds the game's random generator (start positions)
    float seconds = 3.0f;         // simulated time to run
    float reportInterval = 0.5f;  // a line of positions this often
    std::ostream* out = nullptr;  // none: standard output
};

/// Builds the scene, runs it and prints one line per report; returns the process exit code (0).
int RunPlatformDemo(const DemoOptions& options);

}  // namespace Mirelock
