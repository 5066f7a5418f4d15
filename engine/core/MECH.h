// The mechanic registry: the 25 mechanic keys and the factory that turns a key into a new mechanic for a
// token or a cell. Owned by the match-3 core's mechanic framework.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/IMechanic.h"

namespace Quorvane::Match3 {

class AbstractMechanicsHolder;
class AbstractToken;
class CellController;

class MECH {
public:
    MECH() = delete;

    // Token keys.
    static constexpr std::string_view Flasher = "Flasher";
    static constexpr std::string_view Ice = "Ice";
    static constexpr std::string_view Fixator = "Fixator";
    static constexpr std::string_view Crate = "Crate";
    static constexpr std::string_view Snow = "Snow";
    static constexpr std::string_view Beetle = "Beetle";
    static constexpr std::string_view Dirt = "Dirt";
    static constexpr std::string_view RubberDuck = "RubberDuck";
    // Cell keys.
    static constexpr std::string_view ArrowCell = "ArrowCell";
    static constexpr std::string_view TreasureCell = "TreasureCell";
    static constexpr std::string_view RocketTreasureCell = "RocketTreasureCell";
    static constexpr std::string_view CellDividers = "CellDividers";
    static constexpr std::string_view ProductiveCell = "ProductiveCell";
    static constexpr std::string_view CoverCell = "CoverCell";
    static constexpr std::string_view PathCell = "PathCell";
    static constexpr std::string_view HollowCell = "HollowCell";
    static constexpr std::string_view EggExit = "EggExit";
    static constexpr std::string_view TeleportExit = "TeleportExit";
    static constexpr std::string_view TeleportEntry = "TeleportEntry";
    static constexpr std::string_view FixedColorCell = "FixedColorCell";
    static constexpr std::string_view TileCell = "TileCell";
    static constexpr std::string_view TopCoverCell = "TopCoverCell";
    static constexpr std::string_view Carpet = "Carpet";
    static constexpr std::string_view Generator = "Generator";
    static constexpr std::string_view Ivy = "Ivy";

    using TokenFactory = std::function<std::shared_ptr<IMechanic>(AbstractToken*)>;
    using CellFactory = std::function<std::shared_ptr<IMechanic>(CellController*)>;

    // Token holder: the token table; cell holder: the cell table; any other holder: none.
    static std::shared_ptr<IMechanic> GetByKey(std::string_view key, AbstractMechanicsHolder* holder);
    // std::out_of_range naming "key" for a key outside the table (exact, case-sensitive match); std::logic_error
    // for a key whose maker was not registered.
    static std::shared_ptr<IMechanic> GetByKey(std::string_view key, AbstractToken* token);
    static std::shared_ptr<IMechanic> GetByKey(std::string_view key, CellController* cell);

    // The tables hold the keys; the board mechanics give each key its maker when they register
    // (RegisterMechanicTypes). Only keys of the table take a maker.
    static void RegisterTokenMechanic(std::string_view key, TokenFactory factory);
    static void RegisterCellMechanic(std::string_view key, CellFactory factory);
    static bool IsTokenKey(std::string_view key);
    static bool IsCellKey(std::string_view key);
};

}  // namespace Quorvane::Match3
