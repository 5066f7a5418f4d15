// Converters of the eleven legacy per-feature cell lists of old level documents into cell mechanics, plus the
// legacy mechanic-key list of one cell record. Owned by the match-3 core; called by Board::LoadCellMechanics.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/NewPuzzleJson.h"
#include "engine/core/OrderedSet.h"
#include "platform/grid/GridPoint.h"
#include "platform/grid/PointGrid.h"

namespace Quorvane::Match3 {

class CellController;

using LegacyCellGrid = Platform::PointGrid<CellController*>;

// Each list is walked in order and stops at its first record whose point has no cell; the other lists still
// convert. "Attach K with A" means: the cell's mechanic K (created when absent) loads {mechArgs: {K: A}}.
class LegacyPuzzleUtils {
public:
    LegacyPuzzleUtils() = delete;

    // Runs the action for each record whose point has a cell in the core's cell map, stopping at the first that
    // has none.
    static void ProcessCells(const std::vector<JsonCell>& list,
                             const std::function<void(CellController*, const JsonCell&)>& action);
    // The same over a given cell grid.
    static void ProcessCells(const std::vector<JsonCell>& list, LegacyCellGrid& cells,
                             const std::function<void(CellController*, const JsonCell&)>& action);
    // The cell's mechanic under `key` (created through MECH when absent) loads {mechArgs: {key: values}}.
    static void Attach(CellController* cell, const std::string& key, const JsonIntMap& values);
};

// emptyCells: the cell becomes invisible and its point joins the hidden cells.
class LegacyEmptyCellsPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells,
                     Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& hiddenCells);
};

// tiledCells: TileCell {"level": tiles}.
class LegacyTilesPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells);
};

// teleportEntryCells: TeleportEntry {"level": 1, "teleportNumber": n}.
class LegacyTeleportEntryPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells);
};

// teleportExitCells: TeleportExit {"level": 1, "teleportNumber": n}.
class LegacyTeleportExitPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells);
};

// eggExitCells: EggExit {"level": 1}.
class LegacyEggExitPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells);
};

// borderCells, only when the document has no cell records: the CellDividers mechanic loads ints {"i": i} for
// each wall index i.
class LegacyCellDividersPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle);
};

// productiveCells: ProductiveCell {"level": 1}.
class LegacyProductiveCellsPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells);
};

// arrowCells: ArrowCell {"level": 1, "arrowDirection": d}.
class LegacyArrowCellsPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle);
};

// treasureCells: TreasureCell {"level": treasureLevel, "treasureDirection": arrowDirection}; afterwards, when
// the list was not empty, the treasure feature rebuilds its set of treasure cells (BoardMechanics).
class LegacyTreasureCellsPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle);
};

// coveredCells: CoverCell {"level": coverLevel}.
class LegacyCoveredCellsPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle);
};

// fixedColorCells: FixedColorCell {"level": 1}.
class LegacyFixedColorCellsPuzzleLoader {
public:
    static void Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells);
};

// The legacy `mechanics` keys of one cell record, each added without arguments (replacing any earlier one).
class LegacyCellMechanicsPuzzleLoader {
public:
    static void Load(const NewJsonCell& json, CellController* cell);
};

}  // namespace Quorvane::Match3
