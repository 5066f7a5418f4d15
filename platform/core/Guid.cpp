/*
 * Makes random version 4 GUIDs as 32 lowercase hex digits without dashes. One generator, guarded
 * by a mutex, serves all callers; seeding it makes the sequence repeatable until Unseed.
 */
#include "platform/core/Guid.h"

#include <mutex>
#include <optional>
#include <random>

namespace Platform {
namespace {

struct GuidSource {
    std::mutex mutex;
    std::optional<std::mt19937_64> engine;
};

GuidSource& Source() {
    static GuidSource s;
    return s;
}

std::uint64_t RandomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::string Guid::New() {
    std::uint64_t hi, lo;
    {
        auto& s = Source();
        std::lock_guard lock(s.mutex);
        // Seeded from the random device on first use and again after Unseed.
        if (!s.engine) s.engine.emplace(RandomSeed());
        hi = (*s.engine)();
        lo = (*s.engine)();
    }
    // Bits 12 to 15 become the 13th digit, 4; the top two bits of lo make the 17th digit 8, 9, a
    // or b.
    hi = (hi & ~0xF000ull) | 0x4000ull;                  // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[15 - i] = digits[(hi >> (4 * i)) & 0xF];
        text[31 - i] = digits[(lo >> (4 * i)) & 0xF];
    }
    return text;
}

void Guid::Seed(std::uint64_t seed) {
    auto& s = Source();
    std::lock_guard lock(s.mutex);
    s.engine.emplace(seed);
}

void Guid::Unseed() {
    auto& s = Source();
    std::lock_guard lock(s.mutex);
    s.engine.reset();
}

}  // namespace Platform
