// The cell mechanics created by MECH for a cell key, with the least behaviour the core needs: their key,
// level and saved arguments, walls by side, treasure and teleport data. Owned by the board mechanics.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/JsonArgs.h"
#include "engine/mechanics/TreasureController.h"

namespace Quorvane::Match3 {

// Keeps the whole mechArgs entry as loaded (its extra keys in their order) and writes it back with the level.
class KeptArgsCellMechanic : public AbstractCellIntMechanic {
public:
    using AbstractCellIntMechanic::AbstractCellIntMechanic;

    JsonIntMap keptMechArgs;
    std::optional<Platform::OrderedMap<std::string, JsonToken>> keptTokenArgs;

    void UpdateMechanicView() override {}
    void SetArgs(JsonArgs& args) override {
        if (_intValue != 0) {
            JsonIntMap values = keptMechArgs;
            values.insert_or_assign("level", _intValue);
            args.mechArgs.insert_or_assign(MechanicKey(), values);
        }
        if (keptTokenArgs) args.mechTokenArgs.insert_or_assign(MechanicKey(), *keptTokenArgs);
    }
    void LoadArgsInternal(const JsonArgs& args) override {
        if (const JsonIntMap* values = args.mechArgs.get(MechanicKey())) keptMechArgs = *values;
        if (const auto* tokens = args.mechTokenArgs.get(MechanicKey())) keptTokenArgs = *tokens;
        AbstractCellIntMechanic::LoadArgsInternal(args);
    }
    int Extra(const std::string& key) const {
        const int* v = keptMechArgs.get(key);
        return v ? *v : 0;
    }
    void SetExtra(const std::string& key, int value) { keptMechArgs.insert_or_assign(key, value); }
    void Clear() override {
        keptMechArgs.clear();
        keptTokenArgs.reset();
        AbstractCellIntMechanic::Clear();
    }
};

#define MIRELOCK_CELL_MECHANIC(Class, Base, Key)                 \
    class Class : public Base {                                  \
    public:                                                      \
        using Base::Base;                                        \
        std::string MechanicKey() const override { return Key; } \
    };

class ArrowCellIntMechanic : public KeptArgsCellMechanic {
public:
    using KeptArgsCellMechanic::KeptArgsCellMechanic;
    std::string MechanicKey() const override { return "ArrowCell"; }
    int ClosedLevelOnLilly() const { return Extra("closedLevel"); }
};

class TreasureCellIntMechanicBase : public KeptArgsCellMechanic, public ITreasureMechanic {
public:
    using KeptArgsCellMechanic::KeptArgsCellMechanic;
    // Every change of a treasure's level rebuilds the board's treasure set.
    void UpdateMechanicView() override { TreasureController::Instance().UpdateAll(); }
    int TreasureLevel() const override { return IntValue(); }
    void SetTreasureLevel(int value) override { SetIntValue(value); }
    int TreasureDirection() const { return Extra("treasureDirection"); }
    void SetTreasureDirection(int value) { SetExtra("treasureDirection", value); }
};

MIRELOCK_CELL_MECHANIC(TreasureCellIntMechanic, TreasureCellIntMechanicBase, "TreasureCell")
MIRELOCK_CELL_MECHANIC(RocketsTreasureCellIntMechanic, TreasureCellIntMechanicBase, "RocketTreasureCell")
MIRELOCK_CELL_MECHANIC(ProductiveCellIntMechanic, KeptArgsCellMechanic, "ProductiveCell")
MIRELOCK_CELL_MECHANIC(CoverCellIntMechanic, KeptArgsCellMechanic, "CoverCell")
MIRELOCK_CELL_MECHANIC(PathCellIntMechanic, KeptArgsCellMechanic, "PathCell")
MIRELOCK_CELL_MECHANIC(HollowCellIntMechanic, KeptArgsCellMechanic, "HollowCell")
MIRELOCK_CELL_MECHANIC(EggExitCellIntMechanic, KeptArgsCellMechanic, "EggExit")
MIRELOCK_CELL_MECHANIC(FixedColorCellIntMechanic, KeptArgsCellMechanic, "FixedColorCell")
MIRELOCK_CELL_MECHANIC(TileCellIntMechanic, KeptArgsCellMechanic, "TileCell")
MIRELOCK_CELL_MECHANIC(TopCoverCellIntMechanic, KeptArgsCellMechanic, "TopCoverCell")
MIRELOCK_CELL_MECHANIC(GeneratorCellIntMechanic, KeptArgsCellMechanic, "Generator")

class TeleportCellIntMechanic : public KeptArgsCellMechanic {
public:
    using KeptArgsCellMechanic::KeptArgsCellMechanic;
    int teleportNumber() const { return Extra("teleportNumber"); }
};

MIRELOCK_CELL_MECHANIC(TeleportExitCellIntMechanic, TeleportCellIntMechanic, "TeleportExit")
MIRELOCK_CELL_MECHANIC(TeleportEntryCellIntMechanic, TeleportCellIntMechanic, "TeleportEntry")

class CarpetCellIntMechanic : public KeptArgsCellMechanic, public ICollectableMechanic {
public:
    using KeptArgsCellMechanic::KeptArgsCellMechanic;
    std::string MechanicKey() const override { return "Carpet"; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Carpet;
    }
};

class IvyCellIntMechanic : public KeptArgsCellMechanic, public ICollectableMechanic {
public:
    using KeptArgsCellMechanic::KeptArgsCellMechanic;
    std::string MechanicKey() const override { return "Ivy"; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Ivy;
    }
};

#undef MIRELOCK_CELL_MECHANIC

// The walls of one cell, by side index of CellController::BorderDirections (N 0, E 1, S 2, W 3): the key
// "border_i" (written with the value i) is the wall's presence, "lifeOf_i" its strength. Loaded with every cell
// record, listed or not.
class CellDividersMechanic : public AbstractCellMechanic, public ICellDividers {
public:
    using AbstractCellMechanic::AbstractCellMechanic;

    JsonIntMap values;

    std::string MechanicKey() const override { return "CellDividers"; }
    std::string SaveThisMechanicArgsImplicitly() const override { return "CellDividers"; }
    void Toggle() override {}
    void Clear() override { values.clear(); }
    void SetArgs(JsonArgs& args) override {
        if (!values.empty()) args.mechArgs.insert_or_assign(MechanicKey(), values);
    }
    /// Adds the walls of the record to those held, clearing none: the current form in mechArgs, and the legacy
    /// wall numbers of old documents in the plain ints ("2": 2 is a wall on side 2).
    void LoadArgs(const JsonArgs& args) override {
        if (!args.ints.empty()) LoadInts(args.ints, true);
        if (const JsonIntMap* v = args.mechArgs.get(MechanicKey())) LoadInts(*v, false);
    }
    bool Rotate() override { return false; }

    bool HasBorderWithDirection(int direction) const override { return values.contains(BorderKey(direction)); }
    void AddBorder(int direction, int life = 1) {
        values.insert_or_assign(BorderKey(direction), direction);
        values.insert_or_assign(LifeKey(direction), life);
    }
    void RemoveBorder(int direction) override {
        values.erase(BorderKey(direction));
        values.erase(LifeKey(direction));
    }

private:
    static std::string BorderKey(int side) { return "border_" + std::to_string(side); }
    static std::string LifeKey(int side) { return "lifeOf_" + std::to_string(side); }

    // Sides 0 to 3 in order; a key's presence gives the wall, its value is not read. `legacy`: the bare side
    // number is a wall key too.
    void LoadInts(const JsonIntMap& map, bool legacy) {
        for (int side = 0; side < 4; ++side) {
            if (map.contains(BorderKey(side)) || (legacy && map.contains(std::to_string(side))))
                values.insert_or_assign(BorderKey(side), side);
            if (const int* life = map.get(LifeKey(side))) values.insert_or_assign(LifeKey(side), *life);
        }
    }
};

}  // namespace Quorvane::Match3
