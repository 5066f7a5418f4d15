// The 39 goal kinds on a small board: kind, class, icon source, target cells and recount, one row each. Pieces not
// built yet stand in as test tokens of the same class name carrying the facts the kinds read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/GoalFacts.h"
#include "engine/core/ILineEnemies.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/SimpleToken.h"
#include "engine/goals_ui/EngineRegistry.h"
#include "engine/goals_ui/GoalIcons.h"
#include "engine/goals_ui/PuzzleTargets.h"
#include "engine/mechanics/CellMechanics.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/core/BoardScene.h"

namespace GoalKindsTest {

using namespace Quorvane::Match3;
using namespace Quorvane::Match3::Code::Puzzle::PuzzleTargets;
using namespace Quorvane::Match3::Puzzle::PuzzleTargets;
using Platform::GridPoint;
using Kind = PuzzleTargetType;
using Points = std::vector<GridPoint>;

// Every fact a kind may ask of a piece, set by the test.
class FactsStub : public AbstractToken,
                  public IHidesCreature,
                  public IFillableJar,
                  public IBobberHolder,
                  public IHoseSegment,
                  public IMultiCellPiece,
                  public IItemCounter {
    PLATFORM_TYPE(FactsStub, AbstractToken, "GoalKindsTest.FactsStub")

public:
    // With these defaults a fresh stub answers false, zero or empty to each question, so a row
    // sets just the facts it is about and a second, untouched piece serves as the negative case.
    bool blackie = false, filled = false, bobber = false;
    int index = 0, items = 0;
    std::string host;
    Points cells;
    TokenColor colour = TokenColor::All;

    TokenColor Color() const override { return colour; }
    bool HasBlackie() const override { return blackie; }
    bool IsFilled() const override { return filled; }
    bool HasBobber() const override { return bobber; }
    int Index() const override { return index; }
    std::string GetHostId() const override { return host; }
    std::vector<GridPoint> AllPoints() const override { return cells; }
    int IntValue() const override { return items; }
};

// Each use makes an otherwise empty subclass of FactsStub, so the facts live in one place and only
// the class name differs. The name is stringized into the registered type name as well, so a stub
// must be spelled exactly like the token class it replaces.
#define GOAL_STUB(Name)                                        \
    class Name : public FactsStub {                            \
        PLATFORM_TYPE(Name, FactsStub, "GoalKindsTest." #Name) \
    };

GOAL_STUB(SnowToken)
GOAL_STUB(NutToken)
GOAL_STUB(DuplicatorToken)
GOAL_STUB(BagOfLeaves)
GOAL_STUB(HoneyToken)
GOAL_STUB(HoneyJarToken)
GOAL_STUB(ButterflyToken)
GOAL_STUB(CountdownToken)
GOAL_STUB(BugsJarToken)
GOAL_STUB(JamJarToken)
GOAL_STUB(MysterySackToken)
GOAL_STUB(ColorMatchToken)
GOAL_STUB(TrayToken)
GOAL_STUB(IceCubeToken)
GOAL_STUB(SculptureToken)
GOAL_STUB(GlassBlockToken)
GOAL_STUB(DogBoneToken)
GOAL_STUB(DogTreatToken)
GOAL_STUB(CocosNutToken)
GOAL_STUB(GrassToken)
GOAL_STUB(BlackieOnCarpet)
GOAL_STUB(SackOfIvy)
GOAL_STUB(Cooler)
GOAL_STUB(CompassToken)
GOAL_STUB(HoseHandleToken)
GOAL_STUB(PinjataNutToken)
GOAL_STUB(PinjataCandyToken)
GOAL_STUB(RefrigeratorToken)
GOAL_STUB(RefrigeratorBottleToken)
GOAL_STUB(ColorfulCupcakeToken)

#undef GOAL_STUB

template <class T>
Platform::ObjectTemplate StubTemplate() {
    // The static local belongs to one instantiation, so each stub class T gets its own template,
    // built on the first call and handed out by copy afterwards. The template takes its name from
    // the registered type, and building an object from it adds a T component.
    static const Platform::ObjectTemplate templ(std::string(T::StaticType().name),
                                                [](Platform::SceneObject& o) { o.AddComponent<T>(); });
    return templ;
}

// A 3 x 3 board whose top-right cell is hidden, filled with blue plain tokens; each row puts its pieces there.
class GoalBoardScene {
public:
    // Must match the cell marked hidden in the level text passed to LoadText below. Rows put
    // levels on this cell to tell apart kinds that count hidden cells from kinds that skip them.
    static constexpr GridPoint kHidden{2, 2};

    GoalBoardScene() {
        RegisterEngineTypes();
        const bool loaded = scene.LoadText(
            "kinds-1",
            CoreTest::PlainLevel(3, 3, 20, 0, R"("cells":[{"x":2,"y":2,"args":{"flags":{"hidden":true}}}])"));
        EXPECT_TRUE(loaded);
        // With the plain tokens all blue, a row that asks for red finds only the cells it
        // recoloured itself, whatever colours the level was filled with.
        for (AbstractToken* token : Tokens())
            if (auto* plain = dynamic_cast<SimpleToken*>(token)) plain->SimplySetColor(TokenColor::Blue);
    }

    std::vector<AbstractToken*> Tokens() const {
        std::vector<AbstractToken*> tokens;
        for (const auto& [p, token] : scene.board->Tokens()) tokens.push_back(token);
        return tokens;
    }
    AbstractToken* At(GridPoint p) const { return scene.board->GetToken(p); }
    CellController* CellAt(GridPoint p) const { return scene.board->GetCell(p); }

    // Replaces the token at `p` by a new one of the template.
    AbstractToken* Put(GridPoint p, const Platform::ObjectTemplate& templ, TokenColor color = TokenColor::All) {
        // The old token has to go before the new one is added, so that the cell holds one piece.
        // The check lets a row use a cell that has no token.
        if (At(p)) scene.board->RemoveByPoint(p);
        AbstractToken* token = scene.board->AddByPoint(p, templ, color, nullptr);
        EXPECT_NE(token, nullptr) << templ.Name();
        return token;
    }
    template <class T>
    T* Put(GridPoint p) {
        // The cast gives the row the concrete stub type, so it can set a fact in the same
        // statement, as in Put<BugsJarToken>({0, 0})->items = 3.
        return dynamic_cast<T*>(Put(p, StubTemplate<T>()));
    }
    // A piece of the shipped templates, by resource.
    AbstractToken* PutShipped(GridPoint p, std::string_view resource) {
        return Put(p, Platform::TemplateRegistry::FindOrLoad(resource));
    }
    // Only for cells that still hold a plain token: the cast result is used unchecked, so a cell
    // that is empty or was given another piece by Put must not be passed here.
    void Recolour(GridPoint p, TokenColor color) { dynamic_cast<SimpleToken*>(At(p))->SimplySetColor(color); }

    CoreTest::BoardScene scene;
};

template <class T>
bool IsClass(PuzzleTargetInst& goal) {
    // The pointer form of dynamic_cast yields null on a mismatch instead of throwing, so a wrong
    // class shows up as a failed expectation. A class derived from T passes too.
    return dynamic_cast<T*>(&goal) != nullptr;
}

// One line of the table. The rows are written as positional initializers, so a new field goes at
// the end with a default, or every row has to change.
struct Row {
    Kind kind;
    std::function<bool(PuzzleTargetInst&)> isClass;
    const char* iconNode;
    const char* iconField;
    std::function<void(GoalBoardScene&)> setUp;
    Points points;  // in any order
    int count;      // with a live goal of the kind of amount 7 in the list
    // True where the goal's class derives from TokensOfTypeTarget. Rows that leave it out claim
    // the opposite, and the SevenKinds test checks both answers.
    bool inheritsPoints = false;
};

// No row expects a board count of 7, so a configured kind that counted pieces instead of reading
// the live goal could not pass by coincidence. Keep that true when changing either the value or a
// row.
constexpr int kLive = 7;  // the live goal's amount: what the configured kinds recount to

void Nothing(GoalBoardScene&) {}

std::vector<Row> Rows() {
    return {
        {Kind::Tiles,
         IsClass<TilesTarget>,
         "TileMechanicNode",
         "Tile",
         [](GoalBoardScene& s) {
             // The count adds up tile levels, not cells: 2 + 1 + 1 = 4. The cells to aim at are
             // listed once each whatever their level, which leaves two visible ones.
             s.CellAt({0, 0})->SetLevel("TileCell", 2);
             s.CellAt({1, 0})->SetLevel("TileCell", 1);
             s.CellAt(GoalBoardScene::kHidden)->SetLevel("TileCell", 1);  // counts, but aims nowhere
         },
         {{0, 0}, {1, 0}},
         4},
        {Kind::Blackies,
         IsClass<BlackiesTarget>,
         "SnowMechanicNode",
         "ItemInSnow",
         [](GoalBoardScene& s) {
             // Two snow pieces, one with the flag set. The bare one adds neither a cell nor a
             // count, so the kind must ask the piece and not just match its class.
             s.Put<SnowToken>({0, 0})->blackie = true;
             s.Put<SnowToken>({1, 0});
         },
         {{0, 0}},
         1},
        {Kind::Nuts,
         IsClass<NutsTarget>,
         "NutMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.Put<NutToken>({2, 1});
             s.Put<NutToken>({0, 2});
         },
         {{2, 1}, {0, 2}},
         2},
        {Kind::Eggs,
         IsClass<EggsTarget>,
         "EggMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             // Down is toward y = 0. The free egg at (1,2) contributes (1,1) and (1,0) but not its
             // own cell, while the iced one at (2,1) contributes itself and (2,0), giving four
             // cells in all.
             s.PutShipped({1, 2}, "Templates/EggToken");                      // free: the column below it
             s.PutShipped({2, 1}, "Templates/EggToken")->SetLevel("Ice", 1);  // held: its own cell too
         },
         {{1, 1}, {1, 0}, {2, 1}, {2, 0}},
         kLive},
        {Kind::CollectTokens,
         IsClass<CollectTokensTarget>,
         "CellMechanicNode",
         "SimpleToken",
         [](GoalBoardScene& s) {
             // The test gives this goal the colour red. Two plain tokens and one duplicator match
             // it, and the green duplicator proves that a duplicator is matched by colour too. The
             // count still comes from the live goal, not from the three cells.
             s.Recolour({0, 1}, TokenColor::Red);
             s.Recolour({2, 0}, TokenColor::Red);
             s.Put<DuplicatorToken>({1, 1})->colour = TokenColor::Red;
             s.Put<DuplicatorToken>({0, 0})->colour = TokenColor::Green;
         },
         {{1, 1}, {0, 1}, {2, 0}},
         kLive},
        {Kind::Cones,
         IsClass<ConesTarget>,
         "ConeMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.PutShipped({0, 0}, "Templates/ConeToken");
             s.PutShipped({1, 1}, "Templates/ConeToken");
         },
         {{0, 0}, {1, 1}},
         kLive,
         true},
        {Kind::Treasures,
         IsClass<TreasuresTarget>,
         "TreasureMechanicNode",
         "SmallIdol",
         [](GoalBoardScene& s) {
             // A level-1 treasure pointing North covers (0,0) and (0,1); grass lies on (0,1) only.
             s.CellAt({0, 0})->SetLevel("TreasureCell", 1);
             // The count goes by treasure, not by cell: the ones at (0,0) and (2,0) make two and
             // the bag adds four, so 6. Only the covered part of a treasure is a target, hence the
             // single cell (0,1) although the first treasure spans two.
             s.CellAt({0, 1})->SetLevel("CoverCell", 1);
             s.CellAt({2, 0})->SetLevel("TreasureCell", 1);                   // bare: nothing to aim at
             s.CellAt(GoalBoardScene::kHidden)->SetLevel("TreasureCell", 1);  // hidden: not counted
             s.Put<BagOfLeaves>({1, 1});                                      // four treasures to come
         },
         {{0, 1}},
         2 + 4},
        {Kind::Honey,
         IsClass<HoneyTarget>,
         "HoneyMechanicNode",
         "Goo",
         [](GoalBoardScene& s) {
             // Honey and honey jar weigh the same, one each, and both are aimed at: two tokens and
             // one jar make 3.
             s.Put<HoneyToken>({0, 0});
             s.Put<HoneyToken>({1, 0});
             s.Put<HoneyJarToken>({2, 1});
         },
         {{0, 0}, {1, 0}, {2, 1}},
         3},
        {Kind::Butterfly,
         IsClass<ButterflyTarget>,
         "ButterflyMechanicNode",
         "Ballons",
         [](GoalBoardScene& s) {
             s.Put<ButterflyToken>({1, 2});
         },
         {{1, 2}},
         1},
        {Kind::Points, IsClass<PointsTarget>, "LineMechanicNode", "PointsTargetIcon", Nothing, {}, kLive},
        {Kind::CountdownTokens,
         IsClass<CountdownTokensTarget>,
         "CountdownMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.Put<CountdownToken>({2, 0});
         },
         {{2, 0}},
         kLive,
         true},
        {Kind::Crates,
         IsClass<CratesTarget>,
         "CrateMechanicNode",
         "Crates",
         [](GoalBoardScene& s) {
             // Unlike tiles, a crate counts once whatever its level, so levels 1 and 2 give 2 and
             // not 3.
             s.At({0, 0})->SetLevel("Crate", 1);
             s.At({1, 1})->SetLevel("Crate", 2);
         },
         {{0, 0}, {1, 1}},
         2},
        {Kind::BombsMatch4,
         IsClass<BombsMatch4Target>,
         "ClassicM3MechanicNode",
         "BombMatch4",
         [](GoalBoardScene& s) {
             // The bomb rows use shipped templates, because these pieces exist and need no stub.
             // One bomb lies on the board, yet the recount is the live goal's 7.
             s.PutShipped({1, 1}, "Templates/BombMatch4");
         },
         {{1, 1}},
         kLive,
         true},
        {Kind::BombsMatch5,
         IsClass<BombsMatch5Target>,
         "ClassicM3MechanicNode",
         "BombMatch5",
         [](GoalBoardScene& s) {
             s.PutShipped({0, 1}, "Templates/BombMatch5");
         },
         {{0, 1}},
         kLive,
         true},
        {Kind::BombsMatch6,
         IsClass<BombsMatch6Target>,
         "ClassicM3MechanicNode",
         "BombMatch6",
         [](GoalBoardScene& s) {
             s.PutShipped({2, 1}, "Templates/BombMatch6");
         },
         {{2, 1}},
         kLive,
         true},
        {Kind::BombsMatch7,
         IsClass<BombsMatch7Target>,
         "ClassicM3MechanicNode",
         "BombMatch7",
         [](GoalBoardScene& s) {
             s.PutShipped({0, 2}, "Templates/BombMatch7");
         },
         {{0, 2}},
         kLive,
         true},
        {Kind::Bugs,
         IsClass<BugsTarget>,
         "BugsMechanicNode",
         "Bug",
         [](GoalBoardScene& s) {
             // The count sums what the jars hold, 3 + 2 = 5, while each jar gives one cell. The
             // two numbers differ on purpose, so that counting jars would fail.
             s.Put<BugsJarToken>({0, 0})->items = 3;
             s.Put<BugsJarToken>({2, 0})->items = 2;
         },
         {{0, 0}, {2, 0}},
         5},
        {Kind::JamJar,
         IsClass<JamJarTarget>,
         "JamJarMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             // Both jars count, but only the filled one is a target, so the number of cells is
             // smaller than the count.
             s.Put<JamJarToken>({0, 0})->filled = true;
             s.Put<JamJarToken>({1, 0});
         },
         {{0, 0}},
         2},
        {Kind::SmartRockets,
         IsClass<SmartRocketsTarget>,
         "SmartRocketPackMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             // Two packs of the same kind, the second marked as moving. A moving piece is not
             // offered as a target, which leaves only (0,0).
             s.PutShipped({0, 0}, "Templates/SmartRocketPackToken");
             s.PutShipped({1, 0}, "Templates/SmartRocketPackToken")->SetIsMoving(true);
         },
         {{0, 0}},
         kLive},
        {Kind::Enemies, IsClass<EnemiesTarget>, "LineMechanicNode", "EnemyTargetIcon", Nothing, {}, kLive},
        {Kind::MysterySacks,
         IsClass<MysterySacksTarget>,
         "MysterySackMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             // The sack at (0,1) is moving and so drops out of the target cells, the same rule as
             // for the rocket packs.
             s.Put<MysterySackToken>({2, 1});
             s.Put<MysterySackToken>({0, 1})->SetIsMoving(true);
         },
         {{2, 1}},
         kLive},
        {Kind::ColorMatch,
         IsClass<ColorMatchTarget>,
         "ColorMatchMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             // These pieces are counted but never aimed at: the expected list is empty although
             // two of them are on the board.
             s.Put<ColorMatchToken>({0, 0});
             s.Put<ColorMatchToken>({1, 1});
         },
         {},
         2},
        {Kind::TrayItems,
         IsClass<TrayItemsTarget>,
         "TrayMechanicNode",
         "TrayBug",
         [](GoalBoardScene& s) {
             // The tray token sits at (0,0) but reports four cells, and the goal aims at all of
             // them. Its own cell is in that list and must come out once, since the comparison
             // keeps duplicates.
             auto* tray = s.Put<TrayToken>({0, 0});
             tray->items = 4;
             tray->cells = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
         },
         {{1, 0}, {0, 1}, {1, 1}, {0, 0}},
         4},
        {Kind::Beetles,
         IsClass<BeetlesTarget>,
         "BeetleMechanicNode",
         "Beetle",
         [](GoalBoardScene& s) {
             // The beetle is a level on an ordinary token, not a piece of its own. It is found for
             // aiming, but the recount is the live goal's 7 and not 1.
             s.At({1, 2})->SetLevel("Beetle", 1);
         },
         {{1, 2}},
         kLive},
        {Kind::IceCubes,
         IsClass<IceCubeTarget>,
         "IceCubeMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.Put<IceCubeToken>({2, 0});
         },
         {{2, 0}},
         1},
        {Kind::Sculptures,
         IsClass<SculpturesTarget>,
         "SculptureMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.Put<SculptureToken>({0, 1});
         },
         {{0, 1}},
         1},
        {Kind::Bobbers,
         IsClass<BobbersTarget>,
         "WaterMechanicNode",
         "Bobbers",
         [](GoalBoardScene& s) {
             // Two glass blocks of one class, of which only the one holding a bobber is counted
             // and aimed at.
             s.Put<GlassBlockToken>({0, 0})->bobber = true;
             s.Put<GlassBlockToken>({1, 0});
         },
         {{0, 0}},
         1},
        {Kind::DogBone,
         IsClass<DogBoneTarget>,
         "DogPathMechanicNode",
         "DogBoneToken",
         [](GoalBoardScene& s) {
             // Counting and aiming use different pieces here: the single bone makes the count 1,
             // while the target cells are those of the two treats and leave out the bone's (2,1).
             s.Put<DogBoneToken>({2, 1});
             s.Put<DogTreatToken>({0, 0});
             s.Put<DogTreatToken>({1, 0});
         },
         {{0, 0}, {1, 0}},
         1},
        {Kind::Coconuts,
         IsClass<CoconutsTarget>,
         "CocosNutMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.Put<CocosNutToken>({1, 1});
         },
         {{1, 1}},
         1},
        {Kind::Grass,
         IsClass<GrassTarget>,
         "GrassMechanicNode",
         "GrassToken",
         [](GoalBoardScene& s) {
             // Grass finds its cells the way the cone, countdown and bomb kinds do, but unlike
             // those it is recounted from the board: two pieces give 2, not the live goal's 7.
             s.Put<GrassToken>({0, 0});
             s.Put<GrassToken>({0, 1});
         },
         {{0, 0}, {0, 1}},
         2,
         true},
        {Kind::Carpet,
         IsClass<CarpetTarget>,
         "CarpetMechanicNode",
         "Covers",
         [](GoalBoardScene& s) {
             s.CellAt({0, 0})->SetLevel("Carpet", 1);
             s.CellAt({1, 0})->SetLevel("Carpet", 1);
         },
         // Eight visible cells, two carpeted: six left; the hidden cell is aimed at too.
         {{2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
         6},
        {Kind::BlackieOnCarpet,
         IsClass<BlackieOnCarpetTarget>,
         "CarpetMechanicNode",
         "BlackieOnCarpet",
         [](GoalBoardScene& s) {
             s.Put<BlackieOnCarpet>({1, 1});
             // Carpeting these six cells leaves (1,1), (1,2) and the hidden (2,2) bare. The first
             // two are the expected targets. The hidden one is left out, in contrast to the Carpet
             // row, and the count is the one piece, not the bare cells.
             for (GridPoint p : {GridPoint{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}})
                 s.CellAt(p)->SetLevel("Carpet", 1);
         },
         {{1, 1}, {1, 2}},
         1},
        {Kind::Ivy,
         IsClass<IvyTarget>,
         "IvyMechanicNode",
         "Covers",
         [](GoalBoardScene& s) {
             // Two ivy cells, one of them hidden, and the sack make 3. The sack adds to the count,
             // but its cell (1,1) is not a target, so one cell remains to aim at.
             s.CellAt({0, 0})->SetLevel("Ivy", 1);
             s.CellAt(GoalBoardScene::kHidden)->SetLevel("Ivy", 1);  // counts, but aims nowhere
             s.Put<SackOfIvy>({1, 1});
         },
         {{0, 0}},
         3},
        {Kind::Ice,
         IsClass<IceTarget>,
         "IceMechanicNode",
         "Ices",
         [](GoalBoardScene& s) {
             // Ice counts once per token whatever its level, so levels 1 and 2 give 2. The cooler
             // adds nine more for a total of 11, and its own cell is not aimed at.
             s.At({0, 0})->SetLevel("Ice", 1);
             s.At({2, 1})->SetLevel("Ice", 2);
             s.Put<Cooler>({1, 2});
         },
         {{0, 0}, {2, 1}},
         2 + 9},
        {Kind::Compass,
         IsClass<CompassTarget>,
         "CompassMechanicNode",
         "Token",
         [](GoalBoardScene& s) {
             s.Put<CompassToken>({1, 0});
         },
         {{1, 0}},
         1},
        {Kind::Hose,
         IsClass<HoseTarget>,
         "HoseMechanicNode",
         "HandleToken",
         [](GoalBoardScene& s) {
             // Two hoses: one of three segments with its head at (0,0), one of a head alone.
             for (int i = 0; i < 3; ++i) {
                 // The three segments share the host id "0,0", the cell of their head, and are
                 // numbered from 0 at the head. The piece at (2,0) keeps the default index 0 and
                 // names its own cell. The count is per hose, so 2, while all four segments are
                 // target cells.
                 auto* segment = s.Put<HoseHandleToken>({0, i});
                 segment->index = i;
                 segment->host = "0,0";
             }
             s.Put<HoseHandleToken>({2, 0})->host = "2,0";
         },
         {{0, 0}, {0, 1}, {0, 2}, {2, 0}},
         2},
        {Kind::PinjataCandy,
         IsClass<PinjataCandyTarget>,
         "PinjataNutMechanicNode",
         "Candy",
         [](GoalBoardScene& s) {
             // Two pieces give a count of 3, so the recount is not simply one per piece, whereas
             // the target cells are one for each.
             s.Put<PinjataNutToken>({0, 0});
             s.Put<PinjataCandyToken>({2, 1});
         },
         {{0, 0}, {2, 1}},
         3},
        {Kind::RefrigeratorBottle,
         IsClass<RefrigeratorBottleTarget>,
         "RefrigeratorMechanicNode",
         "Bottles",
         [](GoalBoardScene& s) {
             // As with the candy goal, two pieces and two cells but a count of 3: pieces of
             // different classes do not weigh the same.
             s.Put<RefrigeratorToken>({1, 1});
             s.Put<RefrigeratorBottleToken>({0, 0});
         },
         {{0, 0}, {1, 1}},
         3},
        {Kind::ColorfulCupcakes,
         IsClass<ColorfulCupcakesTarget>,
         "ColorfulCupcakeMechanicNode",
         "Cupcakes",
         [](GoalBoardScene& s) {
             s.Put<ColorfulCupcakeToken>({0, 2});
             s.Put<ColorfulCupcakeToken>({1, 2});
         },
         {{0, 2}, {1, 2}},
         2},
    };
}

Points Sorted(Points points) {
    // Ordering both sides by x and then y makes the comparison independent of the order in which a
    // goal walks the board. Duplicates are kept, so a cell reported twice still fails.
    std::sort(points.begin(), points.end(),
              [](GridPoint a, GridPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
}

std::string KindName(Kind kind) {
    return std::string(Platform::EnumName(kind));
}

TEST(GoalKindsTable, EveryKindCountsAndAimsAsItsRowSays) {
    const std::vector<Row> rows = Rows();
    // A fatal check, because the loop below runs to the number of kinds and indexes the rows with
    // it. It also makes a newly added kind fail here until it gets a row.
    ASSERT_EQ(static_cast<int>(rows.size()), PuzzleTargetTypeCount);
    for (int i = 0; i < PuzzleTargetTypeCount; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(KindName(row.kind));
        // Position i has to hold kind i, which together with the size check proves that each kind
        // has exactly one row.
        ASSERT_EQ(static_cast<int>(row.kind), i) << "rows in kind order";

        // Each row gets its own board, so pieces and levels of one row cannot leak into the next.
        GoalBoardScene s;
        row.setUp(s);
        auto goal = PuzzleTargetInst::NewByType(row.kind, kLive);
        // The goal is created without a colour, and the row for this kind was laid out for red.
        if (row.kind == Kind::CollectTokens) goal->tokenColor = TokenColor::Red;
        // The goal under test is also the live one. Kinds that recount to a configured amount look
        // it up in this list and would return 0 if it were missing, as the ConfiguredKinds test
        // shows for eggs.
        s.scene.core->targets = {goal};

        EXPECT_EQ(goal->Type(), row.kind);
        EXPECT_TRUE(row.isClass(*goal));
        const GoalIconSource& icon = GoalIconSourceOf(row.kind);
        EXPECT_EQ(icon.node, row.iconNode);
        EXPECT_EQ(icon.field, row.iconField);
        EXPECT_TRUE(static_cast<bool>(goal->IconGO()));
        EXPECT_EQ(Sorted(goal->GetTargetPoints()), Sorted(row.points));
        EXPECT_EQ(goal->CountTargets(), row.count);
    }
}

TEST(GoalKindsTable, SevenKindsTakeTheirCellsFromTokensOfOneClass) {
    // No GoalBoardScene is built in this test, so nothing else here registers the kinds that
    // NewByType is about to create.
    RegisterGoalKinds();
    const std::vector<Row> rows = Rows();
    for (const Row& row : rows) {
        SCOPED_TRACE(KindName(row.kind));
        auto goal = PuzzleTargetInst::NewByType(row.kind);
        // The piece name is a template argument, so each of these is a distinct type with no
        // common one to test for here, and a new kind of this sort needs its own line. Comparing
        // with the row for all kinds also catches one that derives from such a class without
        // saying so.
        const bool inherits = dynamic_cast<TokensOfTypeTarget<"ConeToken">*>(goal.get()) ||
                              dynamic_cast<TokensOfTypeTarget<"CountdownToken">*>(goal.get()) ||
                              dynamic_cast<TokensOfTypeTarget<"BombMatch4">*>(goal.get()) ||
                              dynamic_cast<TokensOfTypeTarget<"BombMatch5">*>(goal.get()) ||
                              dynamic_cast<TokensOfTypeTarget<"BombMatch6">*>(goal.get()) ||
                              dynamic_cast<TokensOfTypeTarget<"BombMatch7">*>(goal.get()) ||
                              dynamic_cast<TokensOfTypeTarget<"GrassToken">*>(goal.get());
        EXPECT_EQ(inherits, row.inheritsPoints);
    }
}

TEST(GoalKindsTable, ConfiguredKindsRecountToTheirFirstLiveGoalOrNothing) {
    GoalBoardScene s;
    s.PutShipped({1, 2}, "Templates/EggToken");
    // This goal is deliberately not put into the list. Its own amount of 5 and the egg on the
    // board must both be ignored, which makes the first recount 0.
    auto eggs = PuzzleTargetInst::NewByType(Kind::Eggs, 5);
    EXPECT_EQ(eggs->CountTargets(), 0) << "no live Eggs goal";
    // The result must be 4: not 9 from the goal of another kind in front, not 8 from the later
    // eggs goal, not their sum 12, and not the 5 of the goal being asked.
    s.scene.core->targets = {PuzzleTargetInst::NewByType(Kind::Nuts, 9), PuzzleTargetInst::NewByType(Kind::Eggs, 4),
                             PuzzleTargetInst::NewByType(Kind::Eggs, 8)};
    EXPECT_EQ(eggs->CountTargets(), 4) << "the first Eggs goal, whatever the board holds";
}

TEST(GoalKindsTable, NutsGoalOnABoardWithoutNutsIsEmptyAndRemoved) {
    GoalBoardScene s;
    // The nuts goal asks for 5 but the board recounts it to 0, which is what gets it removed. The
    // collect goal recounts to its own live amount of 10 and stays.
    s.scene.core->targets = {PuzzleTargetInst::NewByType(Kind::Nuts, 5),
                             PuzzleTargetInst::NewByType(Kind::CollectTokens, 10)};
    M3Core::RemoveEmptyTargets();
    ASSERT_EQ(s.scene.core->targets.size(), 1u);
    EXPECT_EQ(s.scene.core->targets[0]->Type(), Kind::CollectTokens);
}

TEST(GoalKindsTable, RedTokensGiveTheCollectGoalItsCellsAndTheMoveRatingADistance) {
    GoalBoardScene s;
    // Four red cells, of which (1,0) is the nearest to the move at (2,0): one step in x and none
    // in y gives the expected distance 1.
    for (GridPoint p : {GridPoint{0, 0}, {1, 0}, {0, 1}, {1, 2}}) s.Recolour(p, TokenColor::Red);
    // The goal is never added to the live list: its cells are read from the board and need only
    // the colour, unlike its recount.
    auto goal = PuzzleTargetInst::NewByType(Kind::CollectTokens, 10);
    goal->tokenColor = TokenColor::Red;
    EXPECT_EQ(goal->GetTargetPoints().size(), 4u);
    M3Scanner::ScannerResult move;
    move.one = {2, 0};
    EXPECT_EQ(move.GetDistanceToTarget(*goal), 1) << "next to the red token at (1,0), not 99";
}

TEST(GoalKindsTable, UpdateTargetAddsATilesGoalForThreeTileCells) {
    GoalBoardScene s;
    // Starts from an empty list so that the single goal found afterwards can only be the added
    // one. Three cells of level 1 give the amount 3.
    s.scene.core->targets.clear();
    for (GridPoint p : {GridPoint{0, 0}, {1, 0}, {2, 0}}) s.CellAt(p)->SetLevel("TileCell", 1);
    M3Core::UpdateTarget(Kind::Tiles, true, false, false);
    ASSERT_EQ(s.scene.core->targets.size(), 1u);
    EXPECT_EQ(s.scene.core->targets[0]->Type(), Kind::Tiles);
    EXPECT_EQ(s.scene.core->targets[0]->amount, 3);
}

// ---- line-mode arguments ----------------------------------------------------------------------------------------

class LineDouble : public ILineEnemies {
public:
    std::vector<JsonTargetArgs> enemies;
    // The names this line accepts. "NoSuchEnemy" is missing so that a test can feed in a record
    // that has to be dropped.
    std::vector<std::string> templates{"RegularEnemy", "LargeEnemy", "BoxerEnemy", "ColorWeakEnemy"};
    // Keeps the calls in order, so a test can check that the line is loaded before the view is
    // refreshed. LoadEnemyArgs leaves no entry.
    std::vector<std::string> log;

    int EnemyCount() const override { return static_cast<int>(enemies.size()); }
    // The index is not checked here, so callers have to stay below EnemyCount().
    JsonTargetArgs EnemyArgs(int index) const override { return enemies[static_cast<std::size_t>(index)]; }
    bool HasEnemyTemplate(const std::string& name) const override {
        return std::find(templates.begin(), templates.end(), name) != templates.end();
    }
    // Replaces the whole line. The new enemies carry only their type, and points arrive afterwards
    // through LoadEnemyArgs.
    void LoadEnemies(const std::vector<std::string>& names) override {
        enemies.clear();
        for (const auto& name : names) {
            JsonTargetArgs args;
            args.strings.insert_or_assign("type", name);
            enemies.push_back(args);
        }
        log.push_back("load " + std::to_string(names.size()));
    }
    void LoadEnemyArgs(int index, const JsonTargetArgs& args) override {
        // The index refers to the loaded line, not to the record list. Absent or non-positive
        // points leave the enemy without an entry, which matches what Enemy() builds, so whole
        // argument lists can be compared directly.
        if (const int* points = args.ints.get("points"); points && *points > 0)
            enemies[static_cast<std::size_t>(index)].ints.insert_or_assign("points", *points);
    }
    void UpdateEnemyView() override { log.push_back("view"); }
};

// Zero points means no "points" entry at all rather than an entry of 0. The two would compare as
// different.
JsonTargetArgs Enemy(const std::string& type, int points = 0) {
    JsonTargetArgs args;
    args.strings.insert_or_assign("type", type);
    if (points > 0) args.ints.insert_or_assign("points", points);
    return args;
}

class LineArgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGoalKinds();
        // Registers a plain pointer to a fixture member, which is why TearDown has to take it
        // back.
        RegisterLineEnemies(&line);
    }
    // Without this the registration would point at a destroyed fixture, and LineArgsWithoutLine
    // would not find the line mode absent.
    void TearDown() override { RegisterLineEnemies(nullptr); }
    LineDouble line;
};

TEST_F(LineArgsTest, EnemiesGoalPutsItsRecordsOnTheLineAndWritesTheLineBack) {
    PuzzleTarget record;
    record.type = Kind::Enemies;
    record.amount = 3;
    // The unknown enemy stands second so that a slip in pairing would show: the line keeps three
    // enemies at 0, 1 and 2, and using record positions would give BoxerEnemy, now at 1, the 9
    // points of the dropped record.
    record.argsList = {Enemy("RegularEnemy", 4), Enemy("NoSuchEnemy", 9), Enemy("BoxerEnemy"), Enemy("LargeEnemy", 2)};
    auto goal = PuzzleTargetInst::NewByJson(record);
    EXPECT_EQ(line.log, (std::vector<std::string>{"load 3", "view"}));
    // The unknown record is left out with its points; the others keep their pairing.
    EXPECT_EQ(line.enemies,
              (std::vector<JsonTargetArgs>{Enemy("RegularEnemy", 4), Enemy("BoxerEnemy"), Enemy("LargeEnemy", 2)}));
    EXPECT_EQ(goal->GetArgsList(), line.enemies);
    // Lowering the amount must cut the written list to the first two enemies although the line
    // still holds three. At 0 it writes none.
    goal->amount = 2;
    EXPECT_EQ(goal->ToPuzzleTarget().argsList,
              (std::vector<JsonTargetArgs>{Enemy("RegularEnemy", 4), Enemy("BoxerEnemy")}))
        << "the first `amount` enemies";
    goal->amount = 0;
    EXPECT_TRUE(goal->GetArgsList().empty());
}

TEST_F(LineArgsTest, AnEnemyWithoutPointsWritesNoPointsEntry) {
    // Filled directly and not through a record, so the arguments can only have come from the line
    // itself.
    line.enemies = {Enemy("RegularEnemy"), Enemy("ColorWeakEnemy", 3)};
    auto goal = PuzzleTargetInst::NewByType(Kind::Enemies, 2);
    const auto args = goal->GetArgsList();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_FALSE(args[0].ints.contains("points"));
    EXPECT_EQ(*args[1].ints.get("points"), 3);
}

TEST_F(LineArgsTest, PointsGoalKeepsTheEnemyListItWasGiven) {
    PuzzleTarget record;
    record.type = Kind::Points;
    record.amount = 500;
    // The amount of 500 has nothing to do with these two entries: for this kind the list comes
    // back whole and is not cut to the amount as the Enemies goal does.
    record.argsList = {Enemy("RegularEnemy", 4), Enemy("LargeEnemy")};
    auto goal = PuzzleTargetInst::NewByJson(record);
    EXPECT_TRUE(line.log.empty()) << "only the Enemies goal loads the line";
    EXPECT_EQ(goal->ToPuzzleTarget().argsList, record.argsList);
}

TEST(LineArgsWithoutLine, OtherKindsAndAnEnemiesGoalOutsideTheLineModeWriteNoArguments) {
    // A plain TEST without the fixture, so no line is registered and only the kinds are set up.
    RegisterGoalKinds();
    PuzzleTarget record;
    record.type = Kind::Enemies;
    record.amount = 1;
    record.argsList = {Enemy("RegularEnemy", 4)};
    EXPECT_TRUE(PuzzleTargetInst::NewByJson(record)->ToPuzzleTarget().argsList.empty());
    // Reuses the record, enemy arguments included, so the nuts goal is offered a list and still
    // has to write none.
    record.type = Kind::Nuts;
    EXPECT_TRUE(PuzzleTargetInst::NewByJson(record)->ToPuzzleTarget().argsList.empty());
}

}  // namespace GoalKindsTest
