/*
 * Turns the per-feature cell lists of old level documents into state on cells that already exist.
 * Each list loader hands its list to ProcessCells with a lambda, and most lambdas go on to Attach,
 * which wraps the values in a JsonArgs and lets the cell's mechanic load it. Loaders that receive
 * a grid find their cells there; the others look them up on the running core's board, so that
 * board must be in place before they run.
 */
#include "engine/core/LegacyPuzzleLoaders.h"

#include <string>

#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/MECH.h"

namespace Quorvane::Match3 {

namespace {

using Platform::GridPoint;
using CellAction = std::function<void(CellController*, const JsonCell&)>;

const std::string kLevel = "level";

}  // namespace

// Does nothing without a core or a board. With records at (0,0), (9,9) and (1,0) and no cell at
// (9,9), the first record is handled and the loop returns there, so (1,0) is not reached.
void LegacyPuzzleUtils::ProcessCells(const std::vector<JsonCell>& list, const CellAction& action) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const Board::CellMap& cells = board->Cells();
    for (const JsonCell& record : list) {
        CellController* const* cell = cells.get(record.Point());
        // The lookup yields a pointer to the stored pointer, so both a point without an entry and
        // an entry holding null end the list.
        if (!cell || !*cell) return;
        action(*cell, record);
    }
}

// The caller's grid replaces the board lookup, so finding the cells needs no running core.
void LegacyPuzzleUtils::ProcessCells(const std::vector<JsonCell>& list, LegacyCellGrid& cells,
                                     const CellAction& action) {
    for (const JsonCell& record : list) {
        CellController** cell = cells.TryGet(record.Point());
        if (!cell || !*cell) return;
        action(*cell, record);
    }
}

// The key serves twice, to find the mechanic and to name its entry in mechArgs. The cell must not
// be null, which ProcessCells ensures for its actions; a null mechanic leaves the cell as it is.
void LegacyPuzzleUtils::Attach(CellController* cell, const std::string& key, const JsonIntMap& values) {
    if (IMechanic* mechanic = cell->GetMechanic(key)) mechanic->LoadArgs(JsonArgs(key, values));
}

void LegacyEmptyCellsPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells,
                                        Utils::CollectionUtils::OrderedSet<GridPoint>& hiddenCells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.emptyCells, cells, [&](CellController* cell, const JsonCell& record) {
        // Both steps happen for each record, so a list cut short still leaves visibility and the
        // hidden set in agreement.
        cell->SetIsVisible(false);
        hiddenCells.Add(record.Point());
    });
}

void LegacyTilesPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.tiledCells, cells, [](CellController* cell, const JsonCell& record) {
        // The tile count becomes the level unchanged: tiles = 2 loads {"level": 2}.
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::TileCell), {{kLevel, record.tiles}});
    });
}

void LegacyTeleportEntryPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.teleportEntryCells, cells, [](CellController* cell, const JsonCell& r) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::TeleportEntry),
                                  {{kLevel, 1}, {"teleportNumber", r.teleportNumber}});
    });
}

void LegacyTeleportExitPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.teleportExitCells, cells, [](CellController* cell, const JsonCell& r) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::TeleportExit),
                                  {{kLevel, 1}, {"teleportNumber", r.teleportNumber}});
    });
}

void LegacyEggExitPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.eggExitCells, cells, [](CellController* cell, const JsonCell&) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::EggExit), {{kLevel, 1}});
    });
}

void LegacyCellDividersPuzzleLoader::Load(const NewPuzzleJson& puzzle) {
    // Documents with cell records already carry their walls there.
    if (!puzzle.cells.empty()) return;
    LegacyPuzzleUtils::ProcessCells(puzzle.borderCells, [](CellController* cell, const JsonCell& record) {
        JsonArgs args;
        // Wall indexes 0 and 2 become ints {"0": 0, "2": 2}; a repeated index overwrites its own
        // entry.
        for (int index : record.indexes) args.ints.insert_or_assign(std::to_string(index), index);
        // Attach cannot serve here, because it fills mechArgs while the walls travel in ints.
        if (IMechanic* mechanic = cell->GetMechanic(std::string(MECH::CellDividers))) mechanic->LoadArgs(args);
    });
}

void LegacyProductiveCellsPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.productiveCells, cells, [](CellController* cell, const JsonCell&) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::ProductiveCell), {{kLevel, 1}});
    });
}

void LegacyArrowCellsPuzzleLoader::Load(const NewPuzzleJson& puzzle) {
    LegacyPuzzleUtils::ProcessCells(puzzle.arrowCells, [](CellController* cell, const JsonCell& record) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::ArrowCell),
                                  {{kLevel, 1}, {"arrowDirection", record.arrowDirection}});
    });
}

void LegacyTreasureCellsPuzzleLoader::Load(const NewPuzzleJson& puzzle) {
    LegacyPuzzleUtils::ProcessCells(puzzle.treasureCells, [](CellController* cell, const JsonCell& record) {
        // The direction is read from arrowDirection, the same record field the arrow cells use,
        // but stored under a key of its own.
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::TreasureCell),
                                  {{kLevel, record.treasureLevel}, {"treasureDirection", record.arrowDirection}});
    });
    // Runs once, after all records have loaded their levels. The test is on the document's list,
    // so a list that stopped early at a missing cell still triggers the update.
    if (!puzzle.treasureCells.empty()) BoardMechanics().UpdateAllTreasures();
}

void LegacyCoveredCellsPuzzleLoader::Load(const NewPuzzleJson& puzzle) {
    LegacyPuzzleUtils::ProcessCells(puzzle.coveredCells, [](CellController* cell, const JsonCell& record) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::CoverCell), {{kLevel, record.coverLevel}});
    });
}

void LegacyFixedColorCellsPuzzleLoader::Load(const NewPuzzleJson& puzzle, LegacyCellGrid& cells) {
    LegacyPuzzleUtils::ProcessCells(puzzle.fixedColorCells, cells, [](CellController* cell, const JsonCell&) {
        LegacyPuzzleUtils::Attach(cell, std::string(MECH::FixedColorCell), {{kLevel, 1}});
    });
}

void LegacyCellMechanicsPuzzleLoader::Load(const NewJsonCell& json, CellController* cell) {
    // The caller supplies the cell for each record, and null is accepted and skipped. Keys are
    // added in their written order.
    if (!cell) return;
    for (const std::string& key : json.args.mechanics) cell->AddMechanicByKey(key);
}

}  // namespace Quorvane::Match3
