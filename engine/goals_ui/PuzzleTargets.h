// The 39 goal kinds: each names its kind and icon, the cells a player should work on, and how many items the board
// holds now. Owned by the goals subsystem; PuzzleTargetInst::NewByType makes them once RegisterGoalKinds has run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/PuzzleTargetInst.h"
#include "engine/goals_ui/GoalBoard.h"
#include "engine/goals_ui/GoalIcons.h"

namespace Quorvane::Match3 {

/// Gives every kind its class in the core's goal factory; safe to call again.
void RegisterGoalKinds();

namespace Code::Puzzle::PuzzleTargets {

/// A token class named in a template argument: TokensOfTypeTarget<"ConeToken">.
template <std::size_t N>
struct TokenClassName {
    constexpr TokenClassName(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr std::string_view View() const { return {value, N - 1}; }
    char value[N];
};

/// The kinds whose items are tokens of one class: they aim at the cells of those tokens (the class or a subclass).
template <TokenClassName TokenClass>
class TokensOfTypeTarget : public PuzzleTargetInst {
public:
    static constexpr std::string_view kTokenClass = TokenClass.View();
    std::vector<Platform::GridPoint> GetTargetPoints() override {
        return GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), kTokenClass));
    }
};

// A kind's fixed number and shared icon getter.
#define QUORVANE_GOAL_KIND(Kind)                      \
    PuzzleTargetType Type() const override {          \
        return PuzzleTargetType::Kind;                \
    }                                                 \
    IconMaker IconGO() const override {               \
        return GoalIconMaker(PuzzleTargetType::Kind); \
    }

// A kind that aims at cells and counts items of its own.
#define QUORVANE_BOARD_GOAL(ClassName, Base, Kind)                   \
    class ClassName : public Base {                                  \
    public:                                                          \
        QUORVANE_GOAL_KIND(Kind)                                     \
        std::vector<Platform::GridPoint> GetTargetPoints() override; \
        int CountTargets() override;                                 \
    };

// A TokensOfTypeTarget kind: the cells come with the base.
#define QUORVANE_TOKENS_GOAL(ClassName, TokenClass, Kind)     \
    class ClassName : public TokensOfTypeTarget<TokenClass> { \
    public:                                                   \
        QUORVANE_GOAL_KIND(Kind)                              \
        int CountTargets() override;                          \
    };

QUORVANE_BOARD_GOAL(TilesTarget, PuzzleTargetInst, Tiles)
QUORVANE_BOARD_GOAL(BlackiesTarget, PuzzleTargetInst, Blackies)
QUORVANE_BOARD_GOAL(NutsTarget, PuzzleTargetInst, Nuts)
QUORVANE_BOARD_GOAL(EggsTarget, PuzzleTargetInst, Eggs)
QUORVANE_BOARD_GOAL(CollectTokensTarget, PuzzleTargetInst, CollectTokens)
QUORVANE_TOKENS_GOAL(ConesTarget, "ConeToken", Cones)
QUORVANE_BOARD_GOAL(HoneyTarget, PuzzleTargetInst, Honey)
QUORVANE_BOARD_GOAL(ButterflyTarget, PuzzleTargetInst, Butterfly)
QUORVANE_TOKENS_GOAL(CountdownTokensTarget, "CountdownToken", CountdownTokens)
QUORVANE_BOARD_GOAL(CratesTarget, PuzzleTargetInst, Crates)
QUORVANE_TOKENS_GOAL(BombsMatch4Target, "BombMatch4", BombsMatch4)
QUORVANE_TOKENS_GOAL(BombsMatch5Target, "BombMatch5", BombsMatch5)
QUORVANE_TOKENS_GOAL(BombsMatch6Target, "BombMatch6", BombsMatch6)
QUORVANE_TOKENS_GOAL(BombsMatch7Target, "BombMatch7", BombsMatch7)
QUORVANE_BOARD_GOAL(BugsTarget, PuzzleTargetInst, Bugs)
QUORVANE_BOARD_GOAL(JamJarTarget, PuzzleTargetInst, JamJar)
QUORVANE_BOARD_GOAL(SmartRocketsTarget, PuzzleTargetInst, SmartRockets)
QUORVANE_BOARD_GOAL(MysterySacksTarget, PuzzleTargetInst, MysterySacks)
QUORVANE_BOARD_GOAL(TrayItemsTarget, PuzzleTargetInst, TrayItems)
QUORVANE_BOARD_GOAL(BeetlesTarget, PuzzleTargetInst, Beetles)
QUORVANE_BOARD_GOAL(SculpturesTarget, PuzzleTargetInst, Sculptures)
QUORVANE_BOARD_GOAL(BobbersTarget, PuzzleTargetInst, Bobbers)
QUORVANE_BOARD_GOAL(DogBoneTarget, PuzzleTargetInst, DogBone)
QUORVANE_BOARD_GOAL(CoconutsTarget, PuzzleTargetInst, Coconuts)
QUORVANE_TOKENS_GOAL(GrassTarget, "GrassToken", Grass)
QUORVANE_BOARD_GOAL(CarpetTarget, PuzzleTargetInst, Carpet)
QUORVANE_BOARD_GOAL(BlackieOnCarpetTarget, PuzzleTargetInst, BlackieOnCarpet)
QUORVANE_BOARD_GOAL(IvyTarget, PuzzleTargetInst, Ivy)

}  // namespace Code::Puzzle::PuzzleTargets

namespace Puzzle::PuzzleTargets {

QUORVANE_BOARD_GOAL(TreasuresTarget, PuzzleTargetInst, Treasures)
QUORVANE_BOARD_GOAL(ColorMatchTarget, PuzzleTargetInst, ColorMatch)
QUORVANE_BOARD_GOAL(IceCubeTarget, PuzzleTargetInst, IceCubes)
QUORVANE_BOARD_GOAL(IceTarget, PuzzleTargetInst, Ice)
QUORVANE_BOARD_GOAL(CompassTarget, PuzzleTargetInst, Compass)
QUORVANE_BOARD_GOAL(HoseTarget, PuzzleTargetInst, Hose)
QUORVANE_BOARD_GOAL(PinjataCandyTarget, PuzzleTargetInst, PinjataCandy)
QUORVANE_BOARD_GOAL(RefrigeratorBottleTarget, PuzzleTargetInst, RefrigeratorBottle)
QUORVANE_BOARD_GOAL(ColorfulCupcakesTarget, PuzzleTargetInst, ColorfulCupcakes)

/// Line mode: the damage points of the coloured tokens popped. It keeps the enemy list it was given, so the editor
/// can switch the puzzle back to an Enemies goal.
class PointsTarget : public PuzzleTargetInst {
public:
    QUORVANE_GOAL_KIND(Points)
    std::vector<Platform::GridPoint> GetTargetPoints() override { return {}; }
    int CountTargets() override;
    std::vector<JsonTargetArgs> GetArgsList() override { return argsList; }
};

/// Line mode: the enemies to kill. Writes one record per enemy of the line (none without a running line control) and
/// puts the enemies of its records on the line when it loads.
class EnemiesTarget : public PuzzleTargetInst {
public:
    QUORVANE_GOAL_KIND(Enemies)
    std::vector<Platform::GridPoint> GetTargetPoints() override { return {}; }
    int CountTargets() override;
    std::vector<JsonTargetArgs> GetArgsList() override;
    void LoadArgs(const PuzzleTarget& record) override;
};

}  // namespace Puzzle::PuzzleTargets

#undef QUORVANE_TOKENS_GOAL
#undef QUORVANE_BOARD_GOAL
#undef QUORVANE_GOAL_KIND

}  // namespace Quorvane::Match3
