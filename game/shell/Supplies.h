// The save's enumerations: supply kinds, hero names, spell shapes and weapon classes, each written by member name.
// Owned by the save game document.
#pragma once

#include <array>
#include <string_view>

#include "platform/json/JsonRecord.h"

namespace Mirelock::Json {

enum class Supplies {
    Souls,
    CrystalShards,
    VeskOre,
    VeskCrystal,
    GreatVeskCrystal,
    VeskOreShards,
    Lamp,
    HealAllPotionBooster,
    DamageAllBooster,
    DamageBooster,
    HealPotionBooster,
    HalfAllEnemiesHPBooster,
    PrayerBooster,
    MoonstoneShard,
    MoonstoneGreatShard,
    MoonstoneChunk,
    DungeonKey,
    DungeonPass,
    VeskEnergy,
    VeskRank,
    WoodenChest,
    GoldenChest,
    PurpleChest,
    Meat,
    FillMPPotion,
};
PLATFORM_ENUM_NAMES(Supplies, Souls, CrystalShards, VeskOre, VeskCrystal, GreatVeskCrystal, VeskOreShards, Lamp,
                    HealAllPotionBooster, DamageAllBooster, DamageBooster, HealPotionBooster, HalfAllEnemiesHPBooster,
                    PrayerBooster, MoonstoneShard, MoonstoneGreatShard, MoonstoneChunk, DungeonKey, DungeonPass,
                    VeskEnergy, VeskRank, WoodenChest, GoldenChest, PurpleChest, Meat, FillMPPotion)

enum class VeskKnightName { Rogue = 0, Warrior = 1, Mage = 2 };
PLATFORM_ENUM_NAMES(VeskKnightName, Rogue, Warrior, Mage)

// Lower-case members: these names are the keys of the save's "trinketMap".
enum class TrinketShape { square = 0, match4 = 1, match5 = 2 };
PLATFORM_ENUM_NAMES(TrinketShape, square, match4, match5)

enum class VeskWeaponClass { Dagger, Axe, Staff, Hammer, Spear, Sword };
PLATFORM_ENUM_NAMES(VeskWeaponClass, Dagger, Axe, Staff, Hammer, Spear, Sword)

/// The member's name ("VeskEnergy"), the key of the supply in the save's "resources".
inline std::string_view NameOf(Supplies kind) {
    return Platform::EnumName(kind);
}

}  // namespace Mirelock::Json
