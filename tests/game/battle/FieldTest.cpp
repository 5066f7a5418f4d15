// The battlefield grid and the unit footprints: which cells a shape fills, where it fits, the straight-line distances
// between shapes, the nearest cell, the neighbours a unit may step to, and the random free place of a spawn.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskCell.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/AttackPositionHandlers.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/shell/ShellFixture.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::VeskBoard;
using Mirelock::Battlefield::Board::Knight::VeskKnight;
using Mirelock::Battlefield::Board::Knight::VeskKnightLordSize;
using Mirelock::Battlefield::Board::Knight::VeskKnightSize;
using Mirelock::Battlefield::Board::Knight::VeskKnightSize1;
using Mirelock::Battlefield::Board::Knight::VeskKnightSize2;
using Platform::GridPoint;

// The footprints by their cells, counted from the anchor at the lowest x and y: one cell, a block
// of 2 x 2, and a block 2 wide and 3 high.
enum class Shape { One, Square, Lord };

// A 5 x 5 grid of the shipped cell template with bare units on it (no battle around them).
class FieldTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        // The component types are registered by hand before the cell template is looked up, as no
        // battle scene is started here.
        Mirelock::Battlefield::RegisterBattleComponentTypes();
        // A fixed seed makes the random places the same in every run.
        Platform::Random::Seed(11);
        field = Engine().CreateObject("Field")->AddComponent<VeskBoard>();
        field->size = 5;
        field->cellTemplate = Platform::TemplateRegistry::FindOrLoad("Templates/VeskCell");
        // The size and the template have to be set by now, since the grid is built from them.
        field->LoadGrid();
    }

    // Builds a unit with its footprint and puts it on the board with its anchor at `at`. It does
    // not ask first whether the shape fits, so the caller has to pick free cells.
    VeskKnight* Unit(Shape shape, GridPoint at) {
        Platform::SceneObject* object = Engine().CreateObject("Unit");
        auto* unit = object->AddComponent<VeskKnight>();
        VeskKnightSize* footprint = nullptr;
        switch (shape) {
            case Shape::One:
                footprint = object->AddComponent<VeskKnightSize1>();
                break;
            case Shape::Square:
                footprint = object->AddComponent<VeskKnightSize2>();
                break;
            case Shape::Lord:
                footprint = object->AddComponent<VeskKnightLordSize>();
                break;
        }
        // Unit, footprint and board are linked by hand before PutOnBoard, which needs the
        // footprint to know which cells to fill.
        footprint->veskKnight = unit;
        footprint->board = field;
        unit->veskKnightSize = footprint;
        unit->board = field;
        field->PutOnBoard(at, unit, false);
        return unit;
    }
    // Read from the board's own map, where a unit stands once for each cell it fills, so the
    // result shows what the board holds and not what the shape claims.
    std::set<GridPoint> CellsOf(const VeskKnight* unit) const {
        std::set<GridPoint> cells;
        for (const auto& [p, u] : field->tokens)
            if (u == unit) cells.insert(p);
        return cells;
    }

    VeskBoard* field = nullptr;
};

TEST(FieldDistanceTest, StraightLineDistanceInCells) {
    const std::tuple<GridPoint, GridPoint, float> table[] = {
        {{0, 0}, {0, 0}, 0.0f},      {{0, 0}, {1, 0}, 1.0f}, {{0, 0}, {1, 1}, 1.4142135f}, {{0, 0}, {3, 4}, 5.0f},
        {{4, 4}, {0, 0}, 5.656854f}, {{2, 3}, {2, 0}, 3.0f}, {{1, 2}, {3, 1}, 2.236068f},
    };
    // Each pair is measured both ways, as the distance must not depend on the order: (0, 0) and
    // (3, 4) are 5 apart from either end.
    for (const auto& [a, b, d] : table) {
        EXPECT_FLOAT_EQ(VeskBoard::DistanceBetween(a, b), d) << a.ToString() << " " << b.ToString();
        EXPECT_FLOAT_EQ(VeskBoard::DistanceBetween(b, a), d);
    }
}

TEST_F(FieldTest, EachShapeFillsItsCellsAndKeepsItsAnchor) {
    VeskKnight* one = Unit(Shape::One, {4, 4});
    VeskKnight* square = Unit(Shape::Square, {3, 0});
    // The lord at (0, 1) fills x 0..1 and y 1..3, next to neither the square nor the single unit,
    // so the three sets of cells do not overlap.
    VeskKnight* lord = Unit(Shape::Lord, {0, 1});
    EXPECT_EQ(CellsOf(one), (std::set<GridPoint>{{4, 4}}));
    EXPECT_EQ(CellsOf(square), (std::set<GridPoint>{{3, 0}, {3, 1}, {4, 0}, {4, 1}}));
    EXPECT_EQ(CellsOf(lord), (std::set<GridPoint>{{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(square->point, GridPoint(3, 0)) << "the anchor is added last";
    EXPECT_EQ(lord->point, GridPoint(0, 1));
    EXPECT_EQ(lord->veskKnightSize->size2().size(), 6u);

    // The three cells of the square besides its anchor: each has to lead back to the same unit,
    // both from the unit and from the board.
    for (const GridPoint p : {GridPoint(3, 1), GridPoint(4, 0), GridPoint(4, 1)}) {
        EXPECT_TRUE(square->ContainsPoint(p)) << p.ToString();
        EXPECT_EQ(field->UnitAt(p), square);
    }
    EXPECT_FALSE(square->ContainsPoint({2, 0}));
    EXPECT_TRUE(one->ContainsPoint({4, 4}));
    EXPECT_FALSE(one->ContainsPoint({4, 3}));

    field->RemoveFromModel(square);
    EXPECT_TRUE(CellsOf(square).empty());
    // The shapes held 1 + 4 + 6 = 11 cells; without the square's four, 7 are left. Removing a
    // block has to free all its cells, not just the anchor.
    EXPECT_EQ(field->tokens.size(), 7u);
}

TEST_F(FieldTest, WhereAShapeFits) {
    Unit(Shape::One, {2, 2});
    VeskKnight* square = Unit(Shape::Square, {0, 3});
    auto probeObject = Engine().CreateObject("Probe");
    // This footprint only asks questions. It has a board but no unit and is not put down, so it
    // takes no cell itself.
    auto* probe = probeObject->AddComponent<VeskKnightSize2>();
    probe->board = field;
    // Taken are (2, 2) and the block x 0..1, y 3..4. At (3, 3) the probe just reaches the last
    // cell (4, 4), while (4, 0) would need x = 5. From (1, 1) or (2, 1) it would cover (2, 2), and
    // (3, 1) passes it by.
    const std::tuple<GridPoint, bool> squareTable[] = {
        {{0, 0}, true},  {{3, 3}, true}, {{4, 0}, false}, {{0, 4}, false},  {{1, 1}, false},
        {{2, 1}, false}, {{3, 1}, true}, {{1, 2}, false}, {{-1, 0}, false},
    };
    for (const auto& [p, fits] : squareTable) EXPECT_EQ(field->CanBeHere(p, probe), fits) << p.ToString();
    // Without a footprint the question is about the one cell alone.
    EXPECT_TRUE(field->CanBeHere({3, 4}, nullptr));
    EXPECT_FALSE(field->CanBeHere({2, 2}, nullptr));

    // A moving block may step over its own cells.
    EXPECT_TRUE(square->veskKnightSize->IsAccessible({0, 2}));
    EXPECT_TRUE(square->veskKnightSize->IsAccessible({1, 3}));
    EXPECT_FALSE(square->veskKnightSize->IsAccessible({1, 2})) << "(2, 2) is held by another unit";
    EXPECT_FALSE(square->veskKnightSize->IsAccessible({0, 4})) << "off the grid";
}

TEST_F(FieldTest, NearestCellAndDistanceBetweenShapes) {
    VeskKnight* square = Unit(Shape::Square, {1, 1});  // (1..2, 1..2)
    VeskKnight* one = Unit(Shape::One, {4, 1});
    VeskKnight* corner = Unit(Shape::One, {0, 4});
    const auto* block = square->veskKnightSize.Get();
    // Each coordinate is held within the block on its own: for (0, 4), x rises to 1 and y falls to
    // 2, giving (1, 2). A point inside the block, such as (2, 2), is its own nearest cell.
    const std::tuple<GridPoint, GridPoint> nearest[] = {
        {{4, 1}, {2, 1}}, {{0, 4}, {1, 2}}, {{4, 4}, {2, 2}}, {{0, 0}, {1, 1}}, {{2, 2}, {2, 2}}, {{3, 2}, {2, 2}},
    };
    for (const auto& [from, cell] : nearest) EXPECT_EQ(block->PointWithMinDistanceTo(from), cell) << from.ToString();

    // Measured between the nearest cells and not the anchors: (2, 1) to (4, 1) is 2, though the
    // anchors are 3 apart. For the corner it is (1, 2) to (0, 4), the root of 1 + 4.
    EXPECT_FLOAT_EQ(block->MinDistanceTo(*one->veskKnightSize), 2.0f);
    EXPECT_FLOAT_EQ(one->veskKnightSize->MinDistanceTo(*block), 2.0f);
    EXPECT_FLOAT_EQ(block->MinDistanceTo(*corner->veskKnightSize), 2.236068f);
    EXPECT_FLOAT_EQ(one->veskKnightSize->MinDistanceTo(*corner->veskKnightSize), 5.0f);

    // Target choice and the step rule count Manhattan steps between anchors.
    EXPECT_EQ(one->DistanceFrom(*corner), 7);
    EXPECT_EQ(square->DistanceFrom(*one), 3);
    EXPECT_EQ(square->GetClosestPointTo(*one), GridPoint(2, 1));
}

TEST_F(FieldTest, TheLordsNearestCellAndDistance) {
    VeskKnight* lord = Unit(Shape::Lord, {1, 1});  // (1..2, 1..3)
    VeskKnight* hero = Unit(Shape::One, {4, 4});
    VeskKnight* below = Unit(Shape::One, {1, 0});
    // The third row of cells counts: from (4, 4) the nearest is (2, 3), and the distance is the
    // root of 4 + 1. A block taken as 2 x 2 would give (2, 2).
    EXPECT_EQ(lord->veskKnightSize->PointWithMinDistanceTo({4, 4}), GridPoint(2, 3));
    EXPECT_EQ(lord->veskKnightSize->PointWithMinDistanceTo({1, 0}), GridPoint(1, 1));
    EXPECT_FLOAT_EQ(lord->veskKnightSize->MinDistanceTo(*hero->veskKnightSize), 2.236068f);
    EXPECT_FLOAT_EQ(lord->veskKnightSize->MinDistanceTo(*below->veskKnightSize), 1.0f);
}

TEST_F(FieldTest, ABladeAttackerGoesForTheBlocksNearestCell) {
    VeskKnight* square = Unit(Shape::Square, {2, 2});  // (2..3, 2..3)
    VeskKnight* attacker = Unit(Shape::One, {0, 0});
    auto* blade =
        Engine()
            .CreateObject("Blade")
            ->AddComponent<
                Mirelock::Battlefield::Board::Knight::Weapon::AttackPosition::VeskBladeAttackPositionHandler>();
    // The answer is a cell of the target itself, not a free one beside it: (2, 2) seen from (0,
    // 0), and the opposite corner (3, 3) seen from (4, 4).
    EXPECT_EQ(square->veskKnightSize->GetClosestAttackPosition(*blade, square->point, *attacker), GridPoint(2, 2));
    // Taken off before it is put down again, so that (0, 0) does not go on holding the attacker.
    field->RemoveFromModel(attacker);
    field->PutOnBoard({4, 4}, attacker, false);
    EXPECT_EQ(square->veskKnightSize->GetClosestAttackPosition(*blade, square->point, *attacker), GridPoint(3, 3));
}

TEST_F(FieldTest, EmptyNeighboursRunEastNorthWestSouthOverActiveFreeCells) {
    Unit(Shape::One, {2, 3});
    // The vectors are compared in order, so the order of the directions is part of the rule. North
    // of (2, 2) is taken and drops out; at (0, 0) west and south are off the grid.
    EXPECT_EQ(field->GetEmptyNeighboursOf({2, 2}), (std::vector<GridPoint>{{3, 2}, {1, 2}, {2, 1}}));
    EXPECT_EQ(field->GetEmptyNeighboursOf({0, 0}), (std::vector<GridPoint>{{1, 0}, {0, 1}}));
    // A cell that is switched off is no place to step to, even though no unit stands on it.
    field->CellAt({1, 0})->Object().SetActive(false);
    EXPECT_EQ(field->GetEmptyNeighboursOf({0, 0}), (std::vector<GridPoint>{{0, 1}}));
}

TEST_F(FieldTest, ARandomFreePlaceIsFoundOrReportedAndTheLordStandsAtOneOneWhenItIsFree) {
    auto* single = Engine().CreateObject("ProbeOne")->AddComponent<VeskKnightSize1>();
    single->board = field;
    auto* block = Engine().CreateObject("ProbeSquare")->AddComponent<VeskKnightSize2>();
    block->board = field;
    auto* lord = Engine().CreateObject("ProbeLord")->AddComponent<VeskKnightLordSize>();
    lord->board = field;

    for (int i = 0; i < 20; ++i) {
        // The upper ends are not part of the range: y from 3 to 5 means rows 3 and 4. Twenty draws
        // give a wrong bound a fair chance to show.
        const auto p = field->NextRandomPoint(single, 0, 5, 3, 5);
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(p->x >= 0 && p->x < 5 && p->y >= 3 && p->y < 5) << p->ToString();
    }
    EXPECT_EQ(field->NextRandomPoint(lord, 0, 5, 0, 5), GridPoint(1, 1));
    EXPECT_EQ(field->NextRandomPoint(lord, 0, 5, 3, 5), GridPoint(1, 1)) << "whatever the range";
    VeskKnight* boss = Unit(Shape::Lord, {1, 1});
    {
        // A second boss does not cover the first: the nearest place where its block fits, else none.
        Platform::LogCapture log;
        // The first lord holds x 1..2 and y 1..3. A block two wide then fits only at x = 3, with y
        // from 0 to 2, and of those places (3, 1) is nearest to (1, 1).
        EXPECT_EQ(field->NextRandomPoint(lord, 0, 5, 0, 5), GridPoint(3, 1));
        EXPECT_TRUE(log.Contains("The boss's place (1, 1) is taken: it stands at (3, 1)"));
        VeskKnight* second = Unit(Shape::Lord, {3, 1});
        // With both lords standing, rows 1 to 3 are free only at x = 0. A block 2 wide and 3 high
        // has no place left.
        EXPECT_EQ(field->NextRandomPoint(lord, 0, 5, 0, 5), std::nullopt);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
        field->RemoveFromModel(second);
    }
    field->RemoveFromModel(boss);

    // Every cell but one taken: the crowded range still gives the last place.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (GridPoint(x, y) != GridPoint(3, 2)) Unit(Shape::One, {x, y});
    // One cell in 25 is free, so a few random tries could easily miss it; the search has to find
    // it all the same. A null footprint is treated as a single cell.
    EXPECT_EQ(field->NextRandomPoint(single, 0, 5, 0, 5), GridPoint(3, 2));
    EXPECT_EQ(field->NextRandomPoint(nullptr, 0, 5, 0, 5), GridPoint(3, 2));

    // No place at all ends with an error, not a search without end.
    Platform::LogCapture log;
    // One free cell is left, and the block needs four.
    EXPECT_EQ(field->NextRandomPoint(block, 0, 5, 0, 5), std::nullopt);
    EXPECT_TRUE(log.Contains("the wave does not fit on the battlefield"));
    // From 3 to 3 holds no row at all, so the free cell at (3, 2) does not help. Like the block
    // above, this adds one error to the log.
    EXPECT_EQ(field->NextRandomPoint(single, 0, 5, 3, 3), std::nullopt) << "an empty range";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
}

}  // namespace
}  // namespace BattleTest
