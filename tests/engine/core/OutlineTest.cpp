// Outline pieces around one square of a region: which of the twelve pieces show for a neighbourhood, what is
// spawned and returned to the pool, and where a spawned piece sits.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractBordersHandler.h"
#include "engine/core/Board.h"
#include "engine/core/CellBordersHandler.h"
#include "engine/core/CellController.h"
#include "platform/scene/SceneObject.h"

namespace {

using namespace CoreTest;
using Platform::GridPoint;
using Quorvane::Match3::Code::Mechanic::Borders::AbstractBordersHandler;

// The region is a plain set of points; pieces are empty templates named after their index.
class RegionBorders : public AbstractBordersHandler {
public:
    // The region and the piece arrays are kept by reference and must outlive the handler. This
    // also lets a test change the region and call UpdateBorders again on the same handler.
    RegionBorders(Platform::SceneObject* transform, GridPoint point, const std::set<GridPoint>& region,
                  const PieceArrays& arrays)
        : AbstractBordersHandler(transform), _point(point), _region(region), _arrays(arrays) {}

    // A square outside the region shows no pieces at all, whatever its neighbours are.
    bool CanHaveBorders() const override { return _region.count(_point) > 0; }
    GridPoint Point() const override { return _point; }
    // Any point missing from the set counts as outside, so a region needs no separate rule for its
    // outer limits.
    bool HasBorderWith(GridPoint point) const override { return _region.count(point) == 0; }
    const PieceArrays& Arrays() const override { return _arrays; }

    std::vector<int> Shown() const {
        // The keys are sorted so that the expected lists can be written in ascending order,
        // independent of the order in which pieces were added.
        std::vector<int> indices = _snowBorders.keys();
        std::sort(indices.begin(), indices.end());
        return indices;
    }

private:
    GridPoint _point;
    const std::set<GridPoint>& _region;
    const PieceArrays& _arrays;
};

// The 3x3 neighbourhood around (1,1), top row first: 'x' inside the region, '.' outside.
std::set<GridPoint> Region(const std::vector<std::string>& rows) {
    std::set<GridPoint> region;
    // The top text row becomes y = 2. In {"xxx", "xxx", "x.x"} the dot is therefore (1,0), the
    // south neighbour of the centre (1,1).
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 3; ++x)
            if (rows[row][x] == 'x') region.insert({x, 2 - row});
    return region;
}

// Supplies an owner object and twelve distinguishable piece templates, four per array: edges,
// outer corners and inner corners. Index 9, for example, is arrays[2][1].
class OutlineTest : public BoardSceneTest {
protected:
    OutlineTest() {
        owner = scene.engine->CreateObject("Owner", scene.coreObject);
        for (int i = 0; i < 12; ++i) {
            const bool mirrored = i == 7;
            arrays[i / 4][i % 4] = Platform::ObjectTemplate("Piece" + std::to_string(i), [mirrored](
                                                                                             Platform::SceneObject& o) {
                // The sizes are deliberately not 1, so that a spawned piece shows whether its
                // scale was reset. Only piece 7 has a negative x, which the reset has to keep.
                o.Node().SetLocalScale(mirrored ? Platform::Vec3(-2.0f, 3.0f, 5.0f) : Platform::Vec3(4.0f, 4.0f, 4.0f));
                // An offset no piece should keep, so a position of zero after spawning proves that
                // it was set.
                o.Node().SetLocalPosition(Platform::Vec3(7.0f, 8.0f, 9.0f));
            });
        }
    }

    // Asks the pool instead of the handler. A piece dropped from the handler's map but not given
    // back would still be counted here.
    int Spawned() const {
        int n = 0;
        for (const auto& row : arrays)
            for (const auto& t : row) n += scene.pool->SpawnedCount(t);
        return n;
    }

    Platform::SceneObject* owner = nullptr;
    AbstractBordersHandler::PieceArrays arrays;
};

struct OutlineCase {
    std::string name;
    std::vector<std::string> rows;
    // In ascending order. An outer corner needs both of its sides outside. An inner corner needs
    // the first side of its pair outside, and the second side and the diagonal inside: with only
    // the east outside, E out with N and NE in gives piece 9, but piece 8 is not given because S
    // is inside.
    std::vector<int> shown;
};

// Uses the parameter interface rather than TestWithParam, because OutlineTest already brings in
// the test base class and a second copy of it would clash.
class OutlineTable : public OutlineTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTable, ShowsThePiecesOfTheNeighbourhood) {
    const std::set<GridPoint> region = Region(GetParam().rows);
    RegionBorders handler(owner, {1, 1}, region, arrays);
    handler.UpdateBorders();
    EXPECT_EQ(handler.Shown(), GetParam().shown);
    // The map and the pool must agree, so that no piece is spawned twice or left behind.
    EXPECT_EQ(Spawned(), static_cast<int>(GetParam().shown.size()));
}

// Pieces: 0-3 edges S, E, N, W; 4-7 outer corners SE, EN, NW, WS; 8-11 inner corners at the same vertices.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Neighbourhoods, OutlineTable, ::testing::Values(
    OutlineCase{"LoneSquareHasEdgesAndOuterCorners", {"...", ".x.", "..."}, {0, 1, 2, 3, 4, 5, 6, 7}},
    OutlineCase{"MiddleOfAFullRegionHasNothing", {"xxx", "xxx", "xxx"}, {}},
    OutlineCase{"SouthOutsideOnlyGivesTheSouthEdgeAndOneInnerCorner", {"xxx", "xxx", "x.x"}, {0, 8}},
    OutlineCase{"SouthAndEastOutsideMeetInAnOuterCorner", {"xx.", "xx.", "..."}, {0, 1, 4}},
    OutlineCase{"EastOutsideTurnsInAtTheNorthEast", {"xxx", "xx.", "xxx"}, {1, 9}},
    OutlineCase{"DiagonalOutsideAloneGivesNothing", {"xxx", "xxx", "xx."}, {}},
    OutlineCase{"InnerCornerNeedsItsDiagonalInside", {"xxx", "xxx", "..."}, {0}},
    OutlineCase{"ColumnGetsBothSideEdges", {".x.", ".x.", ".x."}, {1, 3}}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });
// clang-format on

TEST_F(OutlineTest, PiecesSitAtTheOwnerAtUnitSizeKeepingTheirMirror) {
    // A lone square shows pieces 0 to 7, so the mirrored piece is among those checked.
    const std::set<GridPoint> region = Region({"...", ".x.", "..."});
    RegionBorders handler(owner, {1, 1}, region, arrays);
    handler.UpdateBorders();
    for (const auto& [index, part] : handler._snowBorders) {
        SCOPED_TRACE("piece " + std::to_string(index));
        EXPECT_EQ(part->Parent(), owner);
        EXPECT_EQ(part->Node().LocalPosition(), Platform::Vec3(0.0f, 0.0f, 0.0f));
        // Each axis is brought to size 1 with its sign kept: (-2, 3, 5) becomes (-1, 1, 1) and (4,
        // 4, 4) becomes (1, 1, 1).
        const Platform::Vec3 expected =
            index == 7 ? Platform::Vec3(-1.0f, 1.0f, 1.0f) : Platform::Vec3(1.0f, 1.0f, 1.0f);
        EXPECT_EQ(part->Node().LocalScale(), expected);
        EXPECT_EQ(scene.pool->SpawnedCount(handler.GetSnowPartByIndex(index)), 1);
    }
}

TEST_F(OutlineTest, UpdatesSpawnOnlyWhatChangedAndReturnTheRest) {
    // Not const, unlike in the other tests: the handler reads this same set, and the steps below
    // edit it between updates.
    std::set<GridPoint> region = Region({"...", ".x.", "..."});
    RegionBorders handler(owner, {1, 1}, region, arrays);
    handler.UpdateBorders();
    // A copy of the map with its object pointers. Comparing against it later tells a piece that
    // stayed from one that was returned and spawned again.
    const auto first = handler._snowBorders;

    handler.UpdateBorders();
    EXPECT_EQ(handler._snowBorders, first) << "an unchanged neighbourhood spawns nothing";
    EXPECT_EQ(Spawned(), 8);

    region.insert({1, 0});  // the south neighbour joins
    handler.UpdateBorders();
    // With the south inside, edge 0 goes, and so do the outer corners 4 and 7 that needed it. The
    // squares diagonal to the south are still outside, so no inner corner takes their place.
    EXPECT_EQ(handler.Shown(), (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(Spawned(), 5);
    EXPECT_EQ(handler._snowBorders.at(2), first.at(2)) << "a piece still wanted stays in place";

    // Now CanHaveBorders is false, and the update must give back all five remaining pieces instead
    // of merely leaving them alone.
    region.erase({1, 1});  // the owner leaves the region
    handler.UpdateBorders();
    EXPECT_TRUE(handler._snowBorders.empty());
    EXPECT_EQ(Spawned(), 0);
}

// ---- the board outline around cells ----------------------------------------------------------------------

struct CellOutlineCase {
    std::string name;
    std::vector<GridPoint> hidden;
    GridPoint cell;
    // Places off the board count as outside, just like hidden cells: the corner (0,0) gets edges 0
    // and 3 and the outer corner 7 between them.
    std::vector<int> shown;
};

class CellOutlineTable : public BoardSceneTest, public ::testing::WithParamInterface<CellOutlineCase> {};

TEST_P(CellOutlineTable, FollowsTheVisibleCells) {
    ASSERT_TRUE(scene.LoadText("outline-1", PlainLevel(3, 3)));
    for (GridPoint p : GetParam().hidden) scene.board->GetCell(p)->SetIsVisible(false);
    auto& handler = *scene.board->GetCell(GetParam().cell)->bordersHandler;
    // Called after all cells are hidden, so that the result reflects the final visibility and not
    // a state halfway through the loop.
    handler.UpdateBorders();
    std::vector<int> shown = handler._snowBorders.keys();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, CellOutlineTable, ::testing::Values(
    CellOutlineCase{"MiddleOfAFullBoard", {}, {1, 1}, {}},
    CellOutlineCase{"CornerOfTheBoard", {}, {0, 0}, {0, 3, 7}},
    CellOutlineCase{"HiddenSouthNeighbour", {{1, 0}}, {1, 1}, {0, 8}},
    CellOutlineCase{"LoneVisibleCell", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, {1, 1},
                    {0, 1, 2, 3, 4, 5, 6, 7}},
    CellOutlineCase{"HiddenCellShowsNothing", {{1, 1}}, {1, 1}, {}}),
    [](const ::testing::TestParamInfo<CellOutlineCase>& info) { return info.param.name; });
// clang-format on

}  // namespace
