// The progression tables of the line mode: level phases, card upgrade costs and hero arrivals, and the mock card
// level each hero fights with at a puzzle level. Plain static tables, read by the line control and the editor.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/control/line/HeroController.h"

namespace Quorvane::Match3::Control {

class GameBalance {
public:
    static constexpr int BaseChest = 5;
    static const std::array<int, 24> CardUpgradeCosts;
    static const std::array<int, 16> PhasesLength;
    /// (arrival level, hero name), ascending by level.
    static const std::array<std::pair<int, const char*>, 15> heroesArrival;

    /// Phases count from 1; every level past the table is in the last phase.
    static int GetPhase(int level);
    static int GetPerLevelChest(int phase);
    static int GetTotalCardsNumberOnLevel(int lvl);
    /// Heroes that have arrived by that level.
    static int GetNumberOfHeroesOnLevel(int level);
    /// Number of upgrade costs the cards pay in full, 0 to 24.
    static int GetLevelOfCard(float heroCards);
    /// The cards a hero has gathered by the level, an equal share of every level's cards since it arrived.
    static float GetMockHeroCards(std::string_view hero, int level);
    /// A hero not in the arrival table gathers no cards and gets card level 0.
    static HeroData GetMockHeroByLevel(std::string_view hero, int level);
    /// New heroes from the line node's hero templates that have arrived by the level, in the node's order, each
    /// with the mock card data of its template's name; none without the node.
    static std::vector<HeroController*> GetHeroesByLevel(int level);
};

}  // namespace Quorvane::Match3::Control
