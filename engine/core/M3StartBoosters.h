// Start boosters chosen before a level: kept by the core and placed once at the end of the next load.
// Owned by the match-3 core. Each booster replaces a plain token and flies in from below the board.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3 {

class M3StartBoosters {
public:
    std::vector<std::string> boosters;

    M3StartBoosters() = default;
    explicit M3StartBoosters(std::vector<std::string> keys) : boosters(std::move(keys)) {}

    // "Rainbow", "Bombs", "RainbowBomb" in that order, then the chosen keys are forgotten.
    void AddBoosters();
    void SpendBoosterByKey(const std::string& boosterKey, const std::vector<std::string>& tokens,
                           const std::vector<const Platform::SoundClip*>& boosterSound);
    // One token on a random free plain token's place, flown in from below; false (logged) when there is none.
    static bool AddBooster(const std::string& tokenName, const Platform::SoundClip* audioClip,
                           bool mustHaveInteractiveNeighbours);
    // "Bomb5" and "Bomb6"; other keys are ignored.
    void AddBooster(std::string_view key);
    void AddBoosterByName(std::string_view tokenName);
};

}  // namespace Quorvane::Match3
