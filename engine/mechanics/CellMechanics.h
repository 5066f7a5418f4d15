// The cell mechanics created by MECH for a cell key, with the least behaviour the core needs: their key,
// level and saved arguments, walls by side, treasure and teleport data. Owned by the board mechanics.
#pragma once

#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/JsonArgs.h"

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
    int TreasureLevel() const override { return IntValue(); }
    void SetTreasureLevel(int value) override { SetIntValue(value); }
    int TreasureDirection() const { return Extra("treasureDirection"); }
    void SetTreasureDirection(int value) { SetExtra("treasureDirection", value); }
    /// The footprint from the cell: 2n cells along the direction by n to its right side (level n), side rows outer.
    std::vector<Platform::GridPoint> GetTreasurePoints() const;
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

// The walls of one cell, by side index of CellController::BorderDirections (N 0, E 1, S 2, W 3): "border_i" is
// the wall's presence, "lifeOf_i" its strength. Loaded with every cell record, listed or not.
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
    void LoadArgs(const JsonArgs& args) override {
        if (const JsonIntMap* v = args.mechArgs.get(MechanicKey())) values = *v;
    }
    bool Rotate() override { return false; }

    bool HasBorderWithDirection(int direction) const override {
        const int* v = values.get("border_" + std::to_string(direction));
        return v && *v > 0;
    }
    void AddBorder(int direction, int life = 1) {
        values.insert_or_assign("border_" + std::to_string(direction), 1);
        values.insert_or_assign("lifeOf_" + std::to_string(direction), life);
    }
    void RemoveBorder(int direction) override {
        values.erase("border_" + std::to_string(direction));
        values.erase("lifeOf_" + std::to_string(direction));
    }
};

}  // namespace Quorvane::Match3
