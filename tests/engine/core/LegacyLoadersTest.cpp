/*
 * Converts the separate per-feature cell lists of a puzzle record into cell mechanics on a small
 * loaded board, then reads the outcome back through the cells. The tests build records with At,
 * fill in the fields a list uses and run the matching loader directly. Loaders called without a
 * grid find the cells of the loaded board themselves, so the scene must be loaded first. Mechanic
 * factories, the board-mechanics answers and the recorded wall arguments outlive a single test, so
 * whoever replaces or fills them has to put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/LegacyPuzzleLoaders.h"
#include "engine/core/M3Core.h"
#include "engine/core/MECH.h"
#include "engine/mechanics/CellMechanics.h"
#include "engine/mechanics/TreasureController.h"

namespace {

using namespace Quorvane::Match3;
using Platform::GridPoint;

// Sets the coordinates only. All other fields keep their defaults, which the test for level zero
// relies on.
JsonCell At(int x, int y) {
    JsonCell cell;
    cell.x = x;
    cell.y = y;
    return cell;
}

// Keeps what the legacy wall list hands to the wall mechanic.
class RecordingDividers : public CellDividersMechanic {
public:
    using CellDividersMechanic::CellDividersMechanic;
    // The loader has the registered factory build the mechanic, so the test holds no instance to
    // ask. A static list lets it read the arguments anyway, but it survives the test and must be
    // cleared in TearDown.
    static inline std::vector<JsonArgs> loaded;
    void LoadArgs(const JsonArgs& args) override {
        loaded.push_back(args);
        // Passing the arguments on keeps the normal loading behaviour, so recording does not
        // change what the cell ends up with.
        CellDividersMechanic::LoadArgs(args);
    }
};

// A loaded 3 x 2 board whose cells carry no mechanics; the loaders run on it directly.
class LegacyLoadersTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 3;
    static constexpr int kHeight = 2;

    void SetUp() override {
        ASSERT_TRUE(scene.LoadText("legacy-1", R"({"width":3,"height":2})"));
        ASSERT_NE(scene.board->rectGrid, nullptr);
        // The later checks on key order and mechanic counts are exact, so a mechanic left on a
        // cell by the load would make them fail for the wrong reason.
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) ASSERT_EQ(Cell(x, y)->MechanicsCount(), 0);
    }
    // This runs after a failed assertion too. The plain factory is registered again for every
    // test, so no test has to remember whether it replaced it.
    void TearDown() override {
        RecordingDividers::loaded.clear();
        MECH::RegisterCellMechanic(MECH::CellDividers,
                                   [](CellController* c) { return std::make_shared<CellDividersMechanic>(c); });
    }

    LegacyCellGrid& Grid() { return *scene.board->rectGrid; }
    // The point must lie on the 3 x 2 board, because callers use the returned cell without
    // checking it.
    CellController* Cell(int x, int y) { return Grid()[{x, y}]; }
    // What the cell saves for one mechanic key; empty when it saves nothing for it.
    JsonIntMap Saved(int x, int y, const std::string& key) {
        const JsonArgs args = Cell(x, y)->GetArgs();
        const JsonIntMap* values = args.mechArgs.get(key);
        return values ? *values : JsonIntMap{};
    }

    CoreTest::BoardScene scene;
};

TEST_F(LegacyLoadersTest, EachListAttachesItsMechanicWithItsArguments) {
    NewPuzzleJson d;
    JsonCell tile = At(0, 0);
    tile.tiles = 2;
    d.tiledCells = {tile};
    JsonCell entry = At(1, 0);
    entry.teleportNumber = 4;
    d.teleportEntryCells = {entry};
    JsonCell exit = At(1, 1);
    exit.teleportNumber = 4;
    d.teleportExitCells = {exit};
    d.eggExitCells = {At(2, 0)};
    d.productiveCells = {At(0, 1)};
    JsonCell arrow = At(2, 1);
    arrow.arrowDirection = 3;
    d.arrowCells = {arrow};
    // This record shares (0, 0) with the tile above, as the cover shares (1, 0) with the teleport
    // entry and the fixed color (2, 0) with the egg exit. Conversion has to add to a cell and not
    // replace what an earlier list attached.
    JsonCell treasure = At(0, 0);
    treasure.treasureLevel = 2;
    treasure.arrowDirection = 1;
    d.treasureCells = {treasure};
    JsonCell cover = At(1, 0);
    cover.coverLevel = 3;
    d.coveredCells = {cover};
    d.fixedColorCells = {At(2, 0)};

    LegacyTilesPuzzleLoader::Load(d, Grid());
    LegacyTeleportEntryPuzzleLoader::Load(d, Grid());
    LegacyTeleportExitPuzzleLoader::Load(d, Grid());
    LegacyEggExitPuzzleLoader::Load(d, Grid());
    LegacyProductiveCellsPuzzleLoader::Load(d, Grid());
    LegacyArrowCellsPuzzleLoader::Load(d);
    LegacyTreasureCellsPuzzleLoader::Load(d);
    LegacyCoveredCellsPuzzleLoader::Load(d);
    LegacyFixedColorCellsPuzzleLoader::Load(d, Grid());

    // Tile, cover and treasure take their level from their own field of the record. The other
    // lists have no level to offer and attach with level 1.
    EXPECT_EQ(Saved(0, 0, "TileCell"), (JsonIntMap{{"level", 2}}));
    EXPECT_EQ(Saved(1, 0, "TeleportEntry"), (JsonIntMap{{"level", 1}, {"teleportNumber", 4}}));
    EXPECT_EQ(Saved(1, 1, "TeleportExit"), (JsonIntMap{{"level", 1}, {"teleportNumber", 4}}));
    EXPECT_EQ(Saved(2, 0, "EggExit"), (JsonIntMap{{"level", 1}}));
    EXPECT_EQ(Saved(0, 1, "ProductiveCell"), (JsonIntMap{{"level", 1}}));
    EXPECT_EQ((*Cell(2, 1))["ArrowCell"], 1);
    EXPECT_EQ(Saved(2, 1, "ArrowCell").at("arrowDirection"), 3);
    EXPECT_EQ((*Cell(0, 0))["TreasureCell"], 2);
    // The record has one arrowDirection field for both features, but the treasure saves it under
    // its own key, treasureDirection.
    EXPECT_EQ(Saved(0, 0, "TreasureCell").at("treasureDirection"), 1);
    EXPECT_EQ(Saved(1, 0, "CoverCell"), (JsonIntMap{{"level", 3}}));
    EXPECT_EQ(Saved(2, 0, "FixedColorCell"), (JsonIntMap{{"level", 1}}));
    // Mechanics attach in conversion order.
    EXPECT_EQ(Cell(0, 0)->_mechanics.keys(), (std::vector<std::string>{"TileCell", "TreasureCell"}));
    EXPECT_EQ(Cell(2, 0)->_mechanics.keys(), (std::vector<std::string>{"EggExit", "FixedColorCell"}));
    // Cells no list names stay bare.
    EXPECT_EQ(Cell(0, 1)->MechanicsCount(), 1);
}

TEST_F(LegacyLoadersTest, TilesOfLevelZeroStillAttach) {
    NewPuzzleJson d;
    d.tiledCells = {At(1, 1)};
    LegacyTilesPuzzleLoader::Load(d, Grid());
    // Presence is checked apart from the level, because a record with level 0 still has to create
    // the mechanic.
    ASSERT_TRUE(Cell(1, 1)->ContainsMechanic("TileCell"));
    EXPECT_EQ((*Cell(1, 1))["TileCell"], 0);
}

TEST_F(LegacyLoadersTest, EveryListStopsAtItsFirstRecordOffTheBoard) {
    NewPuzzleJson d;
    // With width 3 the columns run from 0 to 2, so (3, 0) is the first one off the board. The
    // record for (1, 0) is valid but comes after it and is therefore not converted.
    d.eggExitCells = {At(0, 0), At(kWidth, 0), At(1, 0)};
    d.coveredCells = {At(0, 1), At(-1, 1), At(1, 1)};
    for (JsonCell& c : d.coveredCells) c.coverLevel = 1;
    d.productiveCells = {At(2, 1)};
    LegacyEggExitPuzzleLoader::Load(d, Grid());
    LegacyCoveredCellsPuzzleLoader::Load(d);
    LegacyProductiveCellsPuzzleLoader::Load(d, Grid());

    EXPECT_EQ((*Cell(0, 0))["EggExit"], 1);
    EXPECT_FALSE(Cell(1, 0)->ContainsMechanic("EggExit"));
    EXPECT_EQ((*Cell(0, 1))["CoverCell"], 1);
    EXPECT_FALSE(Cell(1, 1)->ContainsMechanic("CoverCell"));
    EXPECT_EQ((*Cell(2, 1))["ProductiveCell"], 1);  // the other lists still convert
}

TEST_F(LegacyLoadersTest, EmptyCellsHideTheirCells) {
    NewPuzzleJson d;
    // The record at (5, 5) ends the list, so (1, 0) stays visible. The hidden points keep the
    // order of the records, (2, 1) before (0, 0), and are not sorted.
    d.emptyCells = {At(2, 1), At(0, 0), At(5, 5), At(1, 0)};
    Utils::CollectionUtils::OrderedSet<GridPoint> hidden;
    LegacyEmptyCellsPuzzleLoader::Load(d, Grid(), hidden);
    EXPECT_EQ((std::vector<GridPoint>{hidden.begin(), hidden.end()}), (std::vector<GridPoint>{{2, 1}, {0, 0}}));
    EXPECT_FALSE(Cell(2, 1)->IsVisible());
    EXPECT_FALSE(Cell(0, 0)->IsVisible());
    EXPECT_TRUE(Cell(1, 0)->IsVisible());
}

TEST_F(LegacyLoadersTest, WallListCountsOnlyWithoutCellRecords) {
    // The recording factory has to be registered before the loader runs, since the mechanic is
    // created while the list is converted.
    MECH::RegisterCellMechanic(MECH::CellDividers,
                               [](CellController* c) { return std::make_shared<RecordingDividers>(c); });
    JsonCell walls = At(1, 0);
    walls.indexes = {2, 0, 12};

    NewPuzzleJson withCells;
    withCells.borderCells = {walls};
    // One cell record is enough to switch off the whole wall list, even though it names another
    // cell and another mechanic.
    withCells.cells = {NewJsonCell{0, 1, JsonArgs("CoverCell", {{"level", 1}})}};
    LegacyCellDividersPuzzleLoader::Load(withCells);
    EXPECT_FALSE(Cell(1, 0)->ContainsMechanic("CellDividers"));
    EXPECT_TRUE(RecordingDividers::loaded.empty());

    NewPuzzleJson withoutCells;
    withoutCells.borderCells = {walls};
    LegacyCellDividersPuzzleLoader::Load(withoutCells);
    EXPECT_TRUE(Cell(1, 0)->ContainsMechanic("CellDividers"));
    ASSERT_EQ(RecordingDividers::loaded.size(), 1u);
    const JsonArgs& args = RecordingDividers::loaded[0];
    // Each wall index becomes an entry whose key is the number as text and whose value is the same
    // number, so index 12 is stored as "12" with 12.
    EXPECT_EQ(args.ints, (JsonIntMap{{"2", 2}, {"0", 0}, {"12", 12}}));
    EXPECT_TRUE(args.mechArgs.empty());
}

// Counts the treasure-set rebuilds the core asks for and passes every question on to the registered answers.
class CountingBoardMechanics final : public IBoardMechanics {
public:
    // Only a reference is kept, so the wrapped object must outlive this one.
    explicit CountingBoardMechanics(IBoardMechanics& inner) : _inner(inner) {}
    int treasureRebuilds = 0;

    bool IsThereBorderBetween(GridPoint a, GridPoint b) const override { return _inner.IsThereBorderBetween(a, b); }
    bool IsThereBorderBetweenWith(GridPoint p, GridPoint d) const override {
        return _inner.IsThereBorderBetweenWith(p, d);
    }
    bool IsThereBorderBetweenDiagAndOrthCases(GridPoint a, GridPoint b) const override {
        return _inner.IsThereBorderBetweenDiagAndOrthCases(a, b);
    }
    bool IsThereBorderWith(const CellController* c, GridPoint d) const override {
        return _inner.IsThereBorderWith(c, d);
    }
    void UpdateDividerKeysAndCellBorderMasks() override { _inner.UpdateDividerKeysAndCellBorderMasks(); }
    bool IsUnderCover(GridPoint p) const override { return _inner.IsUnderCover(p); }
    void UpdateAllTreasures() override {
        // Counting does not replace the work: the call still goes on, because the test also checks
        // the rebuilt treasure set.
        ++treasureRebuilds;
        _inner.UpdateAllTreasures();
    }

private:
    IBoardMechanics& _inner;
};

TEST_F(LegacyLoadersTest, TreasureListRebuildsTheTreasureSetOnlyWhenItHoldsRecords) {
    // The reference is taken before the counter is registered. Afterwards BoardMechanics() would
    // return the counter itself, and there would be nothing left to forward to or restore.
    IBoardMechanics& registered = BoardMechanics();
    CountingBoardMechanics counting(registered);
    RegisterBoardMechanics(&counting);
    NewPuzzleJson none;
    LegacyTreasureCellsPuzzleLoader::Load(none);
    EXPECT_EQ(counting.treasureRebuilds, 0);
    EXPECT_TRUE(TreasureController::Instance().TreasureCells().empty());

    NewPuzzleJson some;
    JsonCell treasure = At(2, 0);
    treasure.treasureLevel = 1;
    some.treasureCells = {treasure};
    LegacyTreasureCellsPuzzleLoader::Load(some);
    // The counter is a local object, so the former answers must be registered again before it goes
    // out of scope. Doing it here also keeps the level change below out of the count.
    RegisterBoardMechanics(&registered);
    EXPECT_EQ(counting.treasureRebuilds, 1);
    EXPECT_EQ(Cell(2, 0)->TreasureLevel(), 1);
    EXPECT_EQ(TreasureController::Instance().TreasureCells(),
              std::vector<TreasureCellIntMechanicBase*>{Cell(2, 0)->GetMechanic<TreasureCellIntMechanicBase>()});
    Cell(2, 0)->SetTreasureLevel(0);
    EXPECT_TRUE(TreasureController::Instance().TreasureCells().empty()) << "a level change rebuilds the set";
}

TEST_F(LegacyLoadersTest, LegacyMechanicKeysAttachWithoutArguments) {
    NewJsonCell record{0, 0, {}};
    record.args.mechanics = {"PathCell", "HollowCell"};
    // The cell already has the mechanic at level 1. Loading the same key must leave one entry, and
    // the level 0 checked below shows that the old object was not kept.
    Cell(0, 0)->SetLevel("PathCell", 1);
    LegacyCellMechanicsPuzzleLoader::Load(record, Cell(0, 0));
    EXPECT_EQ(Cell(0, 0)->_mechanics.keys(), (std::vector<std::string>{"PathCell", "HollowCell"}));
    EXPECT_EQ((*Cell(0, 0))["PathCell"], 0);  // replaced by a fresh mechanic

    NewJsonCell unknown{1, 0, {}};
    unknown.args.mechanics = {"Ice"};  // a token key on a cell
    // A plain check for a throw could not look at the message, so the exception is caught by hand.
    // Reaching the line after the load is a failure.
    try {
        LegacyCellMechanicsPuzzleLoader::Load(unknown, Cell(1, 0));
        ADD_FAILURE() << "token key accepted on a cell";
    } catch (const std::out_of_range& e) {
        // A result of 0 from rfind with start position 0 means that the message begins with "key".
        EXPECT_EQ(std::string(e.what()).rfind("key", 0), 0u) << e.what();
    }
}

}  // namespace
