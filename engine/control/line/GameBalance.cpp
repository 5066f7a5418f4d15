/*
 * Derives a hero's card level at a puzzle level from fixed tables and builds the heroes for that
 * level. The level gives a phase, the phase a chest size, and chest times level a card total; each
 * level's total is split among the heroes that have arrived by then, and a hero's summed shares
 * pay for upgrades in order. GetHeroesByLevel stores the result in each new hero. Nothing is kept
 * between calls.
 */
#include "engine/control/line/GameBalance.h"

#include "engine/control/line/LineControl.h"
#include "engine/control/line/LineMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

// GetLevelOfCard pays these from left to right, so an entry's index is the card level it lifts the
// hero from. The first three cost 1 + 2 + 4 = 7 cards together.
const std::array<int, 24> GameBalance::CardUpgradeCosts{1,    2,    4,    10,   20,   50,    75,    100,
                                                        150,  200,  300,  400,  600,  800,   900,   1000,
                                                        1500, 2000, 2500, 5000, 7500, 10000, 15000, 20000};

// Levels per phase. Their running sums are the phase borders: 20, 50, 80, 110 and so on. The last
// entry moves no border, since the final phase has no upper end.
const std::array<int, 16> GameBalance::PhasesLength{20, 30, 30, 30,  50,  50,  50,  75,
                                                    75, 75, 75, 100, 100, 100, 100, 100};

// The order must stay ascending, because GetNumberOfHeroesOnLevel stops at the first later
// arrival. The entry at level 1 keeps the divisor in GetMockHeroCards above zero.
const std::array<std::pair<int, const char*>, 15> GameBalance::heroesArrival{{{1, "Hero1"},
                                                                              {5, "Hero2"},
                                                                              {10, "Hero3"},
                                                                              {15, "Hero4"},
                                                                              {20, "Hero5"},
                                                                              {32, "Hero6"},
                                                                              {48, "Hero7"},
                                                                              {75, "Hero8"},
                                                                              {96, "Hero9"},
                                                                              {120, "Hero10"},
                                                                              {150, "Hero11"},
                                                                              {180, "Hero12"},
                                                                              {210, "Hero13"},
                                                                              {240, "Hero14"},
                                                                              {280, "Hero15"}}};

// When compared, sum is the total length of the first i phases. Level 20 fails 20 < 20 and passes
// 20 < 50, which gives phase 2. Levels from 960 on reach the final return with 16; a negative
// level gives 0.
int GameBalance::GetPhase(int level) {
    int sum = 0;
    for (std::size_t i = 0; i < PhasesLength.size(); ++i) {
        if (level < sum) return static_cast<int>(i);
        sum += PhasesLength[i];
    }
    return static_cast<int>(PhasesLength.size());
}

// The cast drops the half: phase 1 gives 6 * 1.5 = 9, phase 2 gives 10.5 and so 10.
int GameBalance::GetPerLevelChest(int phase) {
    return static_cast<int>((phase + BaseChest) * 1.5);
}

int GameBalance::GetTotalCardsNumberOnLevel(int lvl) {
    return lvl * GetPerLevelChest(GetPhase(lvl));
}

int GameBalance::GetNumberOfHeroesOnLevel(int level) {
    int count = 0;
    for (const auto& [arrival, name] : heroesArrival) {
        if (arrival > level) return count;
        ++count;
    }
    return count;
}

int GameBalance::GetLevelOfCard(float heroCards) {
    int paid = 0;
    for (int cost : CardUpgradeCosts) {
        // Costs come off the by-value parameter until one cannot be met: 7 cards pay 1, 2 and 4
        // for level 3, while 6.5 cards stop at level 2.
        heroCards -= static_cast<float>(cost);
        if (heroCards < 0.0f) break;
        ++paid;
    }
    return paid;
}

float GameBalance::GetMockHeroCards(std::string_view hero, int level) {
    int arrival = -1;
    for (const auto& [at, name] : heroesArrival)
        if (hero == name) {
            arrival = at;
            break;
        }
    if (arrival < 0) return 0.0f;
    float cards = 0.0f;
    for (int i = 1; i <= level; ++i) {
        if (i < arrival) continue;
        cards += static_cast<float>(GetTotalCardsNumberOnLevel(i)) / static_cast<float>(GetNumberOfHeroesOnLevel(i));
    }
    return cards;
}

HeroData GameBalance::GetMockHeroByLevel(std::string_view hero, int level) {
    const float cards = GetMockHeroCards(hero, level);
    HeroData data;
    data.cardLevel = GetLevelOfCard(cards);
    Platform::Log::Info(std::string(hero) + ": lvl" + std::to_string(level) + " cards: " + std::to_string(cards) +
                        " CARD-LEVEL: " + std::to_string(data.cardLevel));
    return data;
}

std::vector<HeroController*> GameBalance::GetHeroesByLevel(int level) {
    std::vector<HeroController*> heroes;
    const LineMechanicNode* node = LineMechanicNode::Instance();
    if (!node || !Platform::Engine::Exists()) return heroes;
    Platform::Log::Info("### HEROES ON LEVEL " + std::to_string(level) + " ###");
    for (const HeroController* prototype : node->HeroPrototypes()) {
        // Arrival is taken from the template here, while the cards come from heroesArrival by
        // template name. The two have to agree, or a hero can appear with card level 0.
        if (prototype->ArrivesAtLevel > level) continue;
        const Platform::ObjectTemplate templ = node->TemplateOf(prototype);
        Platform::SceneObject* object = Platform::Engine::Instance().Instantiate(templ);
        auto* hero = object ? object->GetComponent<HeroController>() : nullptr;
        if (!hero) continue;
        // Set before the log line below, because GetAttack and BonusLevel read it.
        hero->heroData = std::make_shared<HeroData>(GetMockHeroByLevel(templ.Name(), level));
        std::string bonus = "none";
        if (hero->Bonus) bonus = hero->Bonus.Name();
        Platform::Log::Info("    * " + object->Name() + "(lvl" + std::to_string(hero->heroData->cardLevel) +
                            " ATK: " + std::to_string(hero->GetAttack()) + ") " + bonus + "-" +
                            LineControl::GetSpriteNameByColor(hero->Color) + "-" + std::to_string(hero->BonusLevel()));
        heroes.push_back(hero);
    }
    return heroes;
}

}  // namespace Quorvane::Match3::Control
