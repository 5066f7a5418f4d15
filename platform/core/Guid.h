// Fresh record ids: 32 lower-case hex digits, no separators (random, version-4 layout).
// Owned by the platform core; the source is seedable so headless runs give the same ids every time.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

class Guid {
public:
    static std::string New();
    // Restarts the source from a seed (tests, replays).
    static void Seed(std::uint64_t seed);
    // Back to a seed drawn from std::random_device.
    static void Unseed();
};

inline std::string NewGuid() {
    return Guid::New();
}

}  // namespace Platform
