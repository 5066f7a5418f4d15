// The goal kinds of a puzzle, stored as integers and written by member name. Owned by the match-3 core.
#pragma once

#include "platform/json/JsonRecord.h"

namespace Quorvane::Match3 {

// The values serve as array indexes for the maker table and the icon rules, so they must run from
// 0 without gaps. A new kind goes at the end, as 39, with its icon rule in the same position.
enum class PuzzleTargetType : int {
    Tiles = 0,
    Blackies = 1,
    Nuts = 2,
    Eggs = 3,
    CollectTokens = 4,
    Cones = 5,
    Treasures = 6,
    Honey = 7,
    Butterfly = 8,
    Points = 9,
    CountdownTokens = 10,
    Crates = 11,
    BombsMatch4 = 12,
    BombsMatch5 = 13,
    BombsMatch6 = 14,
    BombsMatch7 = 15,
    Bugs = 16,
    JamJar = 17,
    SmartRockets = 18,
    Enemies = 19,
    MysterySacks = 20,
    ColorMatch = 21,
    TrayItems = 22,
    Beetles = 23,
    IceCubes = 24,
    Sculptures = 25,
    Bobbers = 26,
    DogBone = 27,
    Coconuts = 28,
    Grass = 29,
    Carpet = 30,
    BlackieOnCarpet = 31,
    Ivy = 32,
    Ice = 33,
    Compass = 34,
    Hose = 35,
    PinjataCandy = 36,
    RefrigeratorBottle = 37,
    ColorfulCupcakes = 38,
};

// Must be the last value plus one, here 38 + 1. It sizes the per-kind tables and bounds their
// range checks, so a kind added without raising it would be refused by RegisterKind.
inline constexpr int PuzzleTargetTypeCount = 39;

PLATFORM_ENUM_NAMES(PuzzleTargetType, Tiles, Blackies, Nuts, Eggs, CollectTokens, Cones, Treasures, Honey, Butterfly,
                    Points, CountdownTokens, Crates, BombsMatch4, BombsMatch5, BombsMatch6, BombsMatch7, Bugs, JamJar,
                    SmartRockets, Enemies, MysterySacks, ColorMatch, TrayItems, Beetles, IceCubes, Sculptures, Bobbers,
                    DogBone, Coconuts, Grass, Carpet, BlackieOnCarpet, Ivy, Ice, Compass, Hose, PinjataCandy,
                    RefrigeratorBottle, ColorfulCupcakes)

}  // namespace Quorvane::Match3
