// The 39 goal kinds, one class per PuzzleTargetType, made by PuzzleTargetInst::NewByType.
// Owned by the match-3 core for now; each kind counts through the core's live goals until its own rules land.
#pragma once

#include "engine/core/PuzzleTargetIcons.h"
#include "engine/core/PuzzleTargetInst.h"

namespace Quorvane::Match3 {

// Least behaviour shared by every kind: the kind's shared icon, no board points, the amount of the core's live goal.
template <PuzzleTargetType Kind>
class BasicPuzzleTarget : public PuzzleTargetInst {
public:
    // Makes the kind readable from the class alone, without an object: HoneyTarget::kType is
    // PuzzleTargetType::Honey.
    static constexpr PuzzleTargetType kType = Kind;

    // Fixed by the template argument, so a goal cannot change kind after it is made; the searches
    // of the core's goals and ToPuzzleTarget rely on this answer.
    PuzzleTargetType Type() const override { return Kind; }
    // Goals of one kind get copies of the same cached maker. No icon exists until the maker is
    // called.
    IconMaker IconGO() const override { return TargetIconMaker(Kind); }
    std::vector<Platform::GridPoint> GetTargetPoints() override { return {}; }
    // Answers with the amount of the first goal of this kind in the core's list, which need not be
    // this object, and with 0 when there is no core or no such goal.
    int CountTargets() override { return GetFromCoreTargets(Kind); }
};

// Takes the class name and the kind separately because one does not always follow from the other:
// IceCubeTarget stands for IceCubes. The closing semicolon is part of the macro, so the lines
// below have none.
#define QUORVANE_PUZZLE_TARGET(ClassName, Kind)                          \
    class ClassName : public BasicPuzzleTarget<PuzzleTargetType::Kind> { \
    public:                                                              \
        ClassName() = default;                                           \
    };

// One line per enumerator. A new kind needs its own line here and a maker passed to RegisterKind
// before NewByType can create it. The order of the lines has no effect.
QUORVANE_PUZZLE_TARGET(TilesTarget, Tiles)
QUORVANE_PUZZLE_TARGET(BlackiesTarget, Blackies)
QUORVANE_PUZZLE_TARGET(NutsTarget, Nuts)
QUORVANE_PUZZLE_TARGET(EggsTarget, Eggs)
QUORVANE_PUZZLE_TARGET(CollectTokensTarget, CollectTokens)
QUORVANE_PUZZLE_TARGET(ConesTarget, Cones)
QUORVANE_PUZZLE_TARGET(TreasuresTarget, Treasures)
QUORVANE_PUZZLE_TARGET(HoneyTarget, Honey)
QUORVANE_PUZZLE_TARGET(ButterflyTarget, Butterfly)
QUORVANE_PUZZLE_TARGET(PointsTarget, Points)
QUORVANE_PUZZLE_TARGET(CountdownTokensTarget, CountdownTokens)
QUORVANE_PUZZLE_TARGET(CratesTarget, Crates)
QUORVANE_PUZZLE_TARGET(BombsMatch4Target, BombsMatch4)
QUORVANE_PUZZLE_TARGET(BombsMatch5Target, BombsMatch5)
QUORVANE_PUZZLE_TARGET(BombsMatch6Target, BombsMatch6)
QUORVANE_PUZZLE_TARGET(BombsMatch7Target, BombsMatch7)
QUORVANE_PUZZLE_TARGET(BugsTarget, Bugs)
QUORVANE_PUZZLE_TARGET(JamJarTarget, JamJar)
QUORVANE_PUZZLE_TARGET(SmartRocketsTarget, SmartRockets)
QUORVANE_PUZZLE_TARGET(EnemiesTarget, Enemies)
QUORVANE_PUZZLE_TARGET(MysterySacksTarget, MysterySacks)
QUORVANE_PUZZLE_TARGET(ColorMatchTarget, ColorMatch)
QUORVANE_PUZZLE_TARGET(TrayItemsTarget, TrayItems)
QUORVANE_PUZZLE_TARGET(BeetlesTarget, Beetles)
QUORVANE_PUZZLE_TARGET(IceCubeTarget, IceCubes)
QUORVANE_PUZZLE_TARGET(SculpturesTarget, Sculptures)
QUORVANE_PUZZLE_TARGET(BobbersTarget, Bobbers)
QUORVANE_PUZZLE_TARGET(DogBoneTarget, DogBone)
QUORVANE_PUZZLE_TARGET(CoconutsTarget, Coconuts)
QUORVANE_PUZZLE_TARGET(GrassTarget, Grass)
QUORVANE_PUZZLE_TARGET(CarpetTarget, Carpet)
QUORVANE_PUZZLE_TARGET(BlackieOnCarpetTarget, BlackieOnCarpet)
QUORVANE_PUZZLE_TARGET(IvyTarget, Ivy)
QUORVANE_PUZZLE_TARGET(IceTarget, Ice)
QUORVANE_PUZZLE_TARGET(CompassTarget, Compass)
QUORVANE_PUZZLE_TARGET(HoseTarget, Hose)
QUORVANE_PUZZLE_TARGET(PinjataCandyTarget, PinjataCandy)
QUORVANE_PUZZLE_TARGET(RefrigeratorBottleTarget, RefrigeratorBottle)
QUORVANE_PUZZLE_TARGET(ColorfulCupcakesTarget, ColorfulCupcakes)

#undef QUORVANE_PUZZLE_TARGET

}  // namespace Quorvane::Match3
