// What each goal kind counts and aims at. Pieces are told apart by class name, so a kind counts its pieces as soon
// as their library registers them; the facts a kind reads of a piece are the capabilities of GoalFacts.h.
#include "engine/goals_ui/PuzzleTargets.h"

#include <set>
#include <string>
#include <unordered_set>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/GoalFacts.h"
#include "engine/core/ILineEnemies.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/CellMechanics.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

namespace {

using Platform::GridPoint;
using Points = std::vector<GridPoint>;

bool Visible(const CellController& cell) {
    return cell.IsVisible();
}

// Cells whose level of `key` passes `test`, hidden ones only with `withHidden`.
template <class Test>
std::vector<CellController*> CellsByLevel(const M3Core* core, std::string_view key, bool withHidden, Test test) {
    // Both conditions go into one predicate, so the board is walked once. Visibility is tested
    // first, and `test` never sees the level of a hidden cell unless `withHidden` is set.
    return GoalBoard::CellsWhere(core, [&](const CellController& cell) {
        return (withHidden || Visible(cell)) && test(GoalBoard::Level(cell, key));
    });
}

// Picks pieces by a positive level under `key` rather than by class, so a piece of whatever class
// counts while it carries that layer.
std::vector<AbstractToken*> TokensWithLevel(const M3Core* core, std::string_view key) {
    return GoalBoard::TokensWhere(core, [key](const AbstractToken& t) { return GoalBoard::Level(t, key) > 0; });
}

int CountOf(const M3Core* core, std::string_view className) {
    return GoalBoard::Count(GoalBoard::TokensOf(core, className));
}

Points PointsOfClass(const M3Core* core, std::string_view className) {
    return GoalBoard::PointsOf(GoalBoard::TokensOf(core, className));
}

bool NotMoving(const AbstractToken& token) {
    return !token.IsMoving();
}

// A cross-cast from the piece to a capability interface it may also implement. The result is null
// when its class lacks that capability, so callers have to test it before reading a fact.
template <class Fact>
const Fact* FactOf(const AbstractToken& token) {
    return dynamic_cast<const Fact*>(&token);
}

// Adds up what the pieces hold instead of counting the pieces: two jars with 3 and 5 items give 8,
// not 2. A piece without IItemCounter adds nothing.
int SumOfItems(const M3Core* core, std::string_view className) {
    int sum = 0;
    for (const AbstractToken* token : GoalBoard::TokensOf(core, className))
        if (const auto* items = FactOf<IItemCounter>(*token)) sum += items->IntValue();
    return sum;
}

// Gives each goal class a plain function whose address fits the factory table in
// RegisterGoalKinds. Every call makes a new goal object.
template <class T>
std::shared_ptr<PuzzleTargetInst> Make() {
    return std::make_shared<T>();
}

}  // namespace

namespace Code::Puzzle::PuzzleTargets {

// ---- cell layers ---------------------------------------------------------------------------------------------

Points TilesTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(CellsByLevel(Core(), "TileCell", false, [](int level) { return level > 0; }));
}

// Sums levels, so the count is in layers while the aim is in cells: a visible cell at level 2 is
// one target point but adds 2 here.
int TilesTarget::CountTargets() {
    int sum = 0;
    for (const CellController* cell : GoalBoard::Cells(Core())) sum += GoalBoard::Level(*cell, "TileCell");
    return sum;
}

// The aim is wider than the count below. Hidden cells are included and a negative level passes
// too, so visible cells at levels -1, 0 and 1 give two points but a count of one.
Points CarpetTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(CellsByLevel(Core(), "Carpet", true, [](int level) { return level <= 0; }));
}

// Only visible cells at exactly level 0 count; a negative level is left out here although
// GetTargetPoints accepts it.
int CarpetTarget::CountTargets() {
    return static_cast<int>(CellsByLevel(Core(), "Carpet", false, [](int level) { return level == 0; }).size());
}

// Aims at visible cells whose carpet level is zero or below, while the count comes from the pieces
// of class BlackieOnCarpet. The two numbers are therefore independent of each other.
Points BlackieOnCarpetTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(CellsByLevel(Core(), "Carpet", false, [](int level) { return level <= 0; }));
}

int BlackieOnCarpetTarget::CountTargets() {
    return CountOf(Core(), "BlackieOnCarpet");
}

Points IvyTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(CellsByLevel(Core(), "Ivy", false, [](int level) { return level > 0; }));
}

int IvyTarget::CountTargets() {
    // One predicate covers both sources, so a cell that has ivy and also holds a sack counts once.
    // The token is tested for null first because a cell may be empty. Visibility is not tested
    // here, unlike in GetTargetPoints.
    const auto cells = GoalBoard::CellsWhere(Core(), [](const CellController& cell) {
        const AbstractToken* token = cell.Token;
        return GoalBoard::Level(cell, "Ivy") > 0 || (token && token->Type().IsNamed("SackOfIvy"));
    });
    return static_cast<int>(cells.size());
}

// ---- pieces --------------------------------------------------------------------------------------------------

Points BlackiesTarget::GetTargetPoints() {
    // Snow is a target only while it hides a creature. Snow without one, or a piece lacking the
    // IHidesCreature capability, is passed over.
    return GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "SnowToken", [](const AbstractToken& t) {
        const auto* snow = FactOf<IHidesCreature>(t);
        return snow && snow->HasBlackie();
    }));
}

// Counts the list of points itself, so the count and the aim follow the same condition.
int BlackiesTarget::CountTargets() {
    return static_cast<int>(GetTargetPoints().size());
}

Points NutsTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "NutToken");
}

int NutsTarget::CountTargets() {
    return CountOf(Core(), "NutToken");
}

Points EggsTarget::GetTargetPoints() {
    Points points;
    // Two eggs in one column share the cells below the lower one, so `seen` keeps each point once
    // while `points` keeps the order in which they were found.
    std::unordered_set<GridPoint> seen;
    const auto add = [&](GridPoint p) {
        if (seen.insert(p).second) points.push_back(p);
    };
    for (const AbstractToken* egg : GoalBoard::TokensOf(Core(), "EggToken")) {
        // A free egg is not a target itself, but the column below it is still searched.
        if (!egg->IsFree()) add(egg->Point);
        // The column below the egg: what has to go before it can fall to an exit.
        const CellController* cell = Core()->Board() ? Core()->Board()->GetCell(egg->Point) : nullptr;
        // The walk follows BottomCell until there is none. Hidden cells, empty cells and other
        // eggs add nothing but do not stop it. With a held egg, a crate piece, a free egg and a
        // nut from top to bottom, all visible, the result is the held egg, the crate piece and the
        // nut, and the nut is added once although both eggs reach it.
        for (const CellController* below = cell ? cell->BottomCell : nullptr; below; below = below->BottomCell) {
            const AbstractToken* token = below->Token;
            if (Visible(*below) && token && !token->Type().IsNamed("EggToken")) add(below->Point);
        }
    }
    return points;
}

// Asks GetFromCoreTargets for this kind's number instead of counting pieces, so the result need
// not match the number of points above. Other kinds that call it work the same way.
int EggsTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::Eggs);
}

Points CollectTokensTarget::GetTargetPoints() {
    // A local copy lets the lambda capture the colour by value instead of capturing `this`.
    const TokenColor color = tokenColor;
    const auto ofColour = [color](const AbstractToken& t) { return t.Color() == color; };
    // Duplicators of the wanted colour come first in the list, then the simple tokens of that
    // colour are joined to it.
    Points points = GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "DuplicatorToken", ofColour));
    GoalBoard::Unite(points, GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "SimpleToken", ofColour)));
    return points;
}

int CollectTokensTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::CollectTokens);
}

int ConesTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::Cones);
}

Points HoneyTarget::GetTargetPoints() {
    Points points = PointsOfClass(Core(), "HoneyToken");
    GoalBoard::Unite(points, PointsOfClass(Core(), "HoneyJarToken"));
    return points;
}

// The two counts are simply added. This holds as long as no piece belongs to both classes, since
// such a piece would count twice.
int HoneyTarget::CountTargets() {
    return CountOf(Core(), "HoneyToken") + CountOf(Core(), "HoneyJarToken");
}

Points ButterflyTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "ButterflyToken");
}

int ButterflyTarget::CountTargets() {
    return CountOf(Core(), "ButterflyToken");
}

int CountdownTokensTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::CountdownTokens);
}

Points CratesTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(TokensWithLevel(Core(), "Crate"));
}

// Counts crated pieces, not crate layers: a piece with Crate level 3 adds one.
int CratesTarget::CountTargets() {
    return GoalBoard::Count(TokensWithLevel(Core(), "Crate"));
}

int BombsMatch4Target::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::BombsMatch4);
}

int BombsMatch5Target::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::BombsMatch5);
}

int BombsMatch6Target::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::BombsMatch6);
}

int BombsMatch7Target::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::BombsMatch7);
}

Points BugsTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "BugsJarToken");
}

// Each jar is one target point, but the count is the sum of the values the jars report.
int BugsTarget::CountTargets() {
    return SumOfItems(Core(), "BugsJarToken");
}

Points JamJarTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "JamJarToken", [](const AbstractToken& t) {
        // Only a filled jar is worth aiming at; the count below takes in every jar, filled or not.
        const auto* jar = FactOf<IFillableJar>(t);
        return jar && jar->IsFilled();
    }));
}

int JamJarTarget::CountTargets() {
    return CountOf(Core(), "JamJarToken");
}

Points SmartRocketsTarget::GetTargetPoints() {
    // A rocket pack in motion is left out until it stops, because its cell is about to change.
    return GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "SmartRocketPackToken", NotMoving));
}

int SmartRocketsTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::SmartRockets);
}

Points MysterySacksTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "MysterySackToken", NotMoving));
}

int MysterySacksTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::MysterySacks);
}

Points TrayItemsTarget::GetTargetPoints() {
    Points points;
    for (const AbstractToken* tray : GoalBoard::TokensOf(Core(), "TrayToken")) {
        // A tray may cover several cells, and each of them is a target. A tray without the
        // IMultiCellPiece capability falls back to its own single point.
        const auto* piece = FactOf<IMultiCellPiece>(*tray);
        GoalBoard::Unite(points, piece ? piece->AllPoints() : Points{tray->Point});
    }
    return points;
}

// Counts the items on the trays, not the trays or the cells they cover.
int TrayItemsTarget::CountTargets() {
    return SumOfItems(Core(), "TrayToken");
}

Points BeetlesTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(TokensWithLevel(Core(), "Beetle"));
}

int BeetlesTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::Beetles);
}

Points SculpturesTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "SculptureToken");
}

int SculpturesTarget::CountTargets() {
    return CountOf(Core(), "SculptureToken");
}

Points BobbersTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(GoalBoard::TokensOf(Core(), "GlassBlockToken", [](const AbstractToken& t) {
        // A glass block matters only while it holds a bobber, so the count, taken from this list,
        // drops as bobbers leave.
        const auto* pad = FactOf<IBobberHolder>(t);
        return pad && pad->HasBobber();
    }));
}

int BobbersTarget::CountTargets() {
    return static_cast<int>(GetTargetPoints().size());
}

Points DogBoneTarget::GetTargetPoints() {
    // The dog walks to a bone over its treats: those are what the player pops.
    return PointsOfClass(Core(), "DogTreatToken");
}

// The bones are the goal even though the points are those of the treats, so the two lists can
// differ in length.
int DogBoneTarget::CountTargets() {
    return CountOf(Core(), "DogBoneToken");
}

Points CoconutsTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "CocosNutToken");
}

int CoconutsTarget::CountTargets() {
    return CountOf(Core(), "CocosNutToken");
}

int GrassTarget::CountTargets() {
    // kTokenClass comes from the TokensOfTypeTarget base, so the count and the inherited target
    // points use the same class name.
    return CountOf(Core(), kTokenClass);
}

}  // namespace Code::Puzzle::PuzzleTargets

namespace Puzzle::PuzzleTargets {

Points TreasuresTarget::GetTargetPoints() {
    // Where grass still lies over a treasure.
    Points points;
    // Without a core or a board there is nothing to aim at, and the list stays empty.
    const Board* board = Core() ? Core()->Board() : nullptr;
    if (!board) return points;
    for (const CellController* cell : GoalBoard::Cells(Core())) {
        if (cell->TreasureLevel() <= 0) continue;
        // The level alone does not tell which cells the treasure covers; that comes from the
        // mechanic, so a cell without one is skipped.
        const auto* treasure = cell->TryGetMechanicByType<TreasureCellIntMechanicBase>();
        if (!treasure) continue;
        Points covered;
        // Checks every cell of the treasure, not just the one that carries the mechanic. Points
        // off the board are dropped by the null test, and uncovered cells are left out: a treasure
        // over four cells with two still covered gives two points.
        for (const GridPoint& p : treasure->GetTreasurePoints())
            if (const CellController* under = board->GetCell(p); under && GoalBoard::Level(*under, "CoverCell") > 0)
                covered.push_back(p);
        GoalBoard::Unite(points, covered);
    }
    return points;
}

int TreasuresTarget::CountTargets() {
    // A bag of leaves releases four treasures when it bursts.
    const auto cells = CellsByLevel(Core(), "TreasureCell", false, [](int level) { return level > 0; });
    // Treasures still inside bags are counted in advance: two treasure cells and one bag give 2 +
    // 4 = 6.
    return static_cast<int>(cells.size()) + 4 * CountOf(Core(), "BagOfLeaves");
}

// This kind is counted but has no cells to point the player to.
Points ColorMatchTarget::GetTargetPoints() {
    return {};
}

int ColorMatchTarget::CountTargets() {
    return CountOf(Core(), "ColorMatchToken");
}

Points IceCubeTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "IceCubeToken");
}

int IceCubeTarget::CountTargets() {
    return CountOf(Core(), "IceCubeToken");
}

Points IceTarget::GetTargetPoints() {
    return GoalBoard::PointsOf(TokensWithLevel(Core(), "Ice"));
}

int IceTarget::CountTargets() {
    // A cooler freezes nine tokens in the course of a level.
    return GoalBoard::Count(TokensWithLevel(Core(), "Ice")) + 9 * CountOf(Core(), "Cooler");
}

Points CompassTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "CompassToken");
}

int CompassTarget::CountTargets() {
    return CountOf(Core(), "CompassToken");
}

Points HoseTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "HoseHandleToken");
}

int HoseTarget::CountTargets() {
    // The goal counts hoses, not pieces. Only segments with index 0 are looked at, and the set
    // folds those with the same host id into one, so two such segments of one host count once.
    std::set<std::string> hoses;
    for (const AbstractToken* token : GoalBoard::TokensOf(Core(), "HoseHandleToken"))
        if (const auto* segment = FactOf<IHoseSegment>(*token); segment && segment->Index() == 0)
            hoses.insert(segment->GetHostId());
    return static_cast<int>(hoses.size());
}

Points PinjataCandyTarget::GetTargetPoints() {
    // Loose candies and the pinatas that still hold candies are both targets.
    Points points = PointsOfClass(Core(), "PinjataCandyToken");
    GoalBoard::Unite(points, PointsOfClass(Core(), "PinjataNutToken"));
    return points;
}

int PinjataCandyTarget::CountTargets() {
    // A pinata releases three candies.
    return 3 * CountOf(Core(), "PinjataNutToken");
}

Points RefrigeratorBottleTarget::GetTargetPoints() {
    // Both loose bottles and refrigerators are targets, while the count below looks at
    // refrigerators alone.
    Points points = PointsOfClass(Core(), "RefrigeratorBottleToken");
    GoalBoard::Unite(points, PointsOfClass(Core(), "RefrigeratorToken"));
    return points;
}

int RefrigeratorBottleTarget::CountTargets() {
    // A refrigerator holds three bottles.
    return 3 * CountOf(Core(), "RefrigeratorToken");
}

Points ColorfulCupcakesTarget::GetTargetPoints() {
    return PointsOfClass(Core(), "ColorfulCupcakeToken");
}

int ColorfulCupcakesTarget::CountTargets() {
    return CountOf(Core(), "ColorfulCupcakeToken");
}

int PointsTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::Points);
}

int EnemiesTarget::CountTargets() {
    return GetFromCoreTargets(PuzzleTargetType::Enemies);
}

std::vector<JsonTargetArgs> EnemiesTarget::GetArgsList() {
    std::vector<JsonTargetArgs> list;
    const ILineEnemies* line = LineEnemies();
    // An amount of zero or less, or no line control, writes no records.
    if (amount <= 0 || !line) return list;
    // Limited by both numbers, so no enemy past the end of the line is asked for: an amount of 5
    // with 3 enemies on the line writes 3 records.
    const int count = std::min(amount, line->EnemyCount());
    for (int i = 0; i < count; ++i) list.push_back(line->EnemyArgs(i));
    return list;
}

void EnemiesTarget::LoadArgs(const PuzzleTarget& record) {
    // The base has to run first, because the loop below reads its arguments from argsList and not
    // from the record.
    PuzzleTargetInst::LoadArgs(record);
    ILineEnemies* line = LineEnemies();
    // Without a line the arguments stay in argsList, but no enemies are placed.
    if (!line) return;
    // A record naming no enemy template is left out with its arguments, so the rest keep their pairing.
    std::vector<std::string> names;
    // Points into argsList, so that vector must not change before the last LoadEnemyArgs call.
    // `names` and `kept` grow together, and the same index refers to the same enemy in both.
    std::vector<const JsonTargetArgs*> kept;
    for (const JsonTargetArgs& args : argsList) {
        const std::string* type = args.strings.get("type");
        // A record without a type goes through the template check with an empty name, so it needs
        // no branch of its own.
        const std::string name = type ? *type : std::string();
        if (!line->HasEnemyTemplate(name)) {
            Platform::Log::Warning("Enemies goal: no enemy template named \"" + name + "\"");
            continue;
        }
        names.push_back(name);
        kept.push_back(&args);
    }
    // The enemies must be on the line before their arguments are handed out by index. For records
    // A, unknown, B the line is given A and B, and B's arguments go to index 1 instead of 2.
    line->LoadEnemies(names);
    Platform::Log::Info("LOAD " + std::to_string(names.size()));
    // The line may hold fewer enemies than were named, so the smaller number keeps both indexes in
    // range.
    const int count = std::min(line->EnemyCount(), static_cast<int>(kept.size()));
    for (int i = 0; i < count; ++i) line->LoadEnemyArgs(i, *kept[static_cast<std::size_t>(i)]);
    // Comes last so that the view is refreshed with the arguments already applied.
    line->UpdateEnemyView();
}

}  // namespace Puzzle::PuzzleTargets

// Runs through a fixed table of kinds and maker functions and hands each pair to the factory.
// Goals can be made by type only after this has run.
void RegisterGoalKinds() {
    using namespace Code::Puzzle::PuzzleTargets;
    using namespace Puzzle::PuzzleTargets;
    using Kind = PuzzleTargetType;
    static const std::pair<Kind, PuzzleTargetInst::Maker> kKinds[] = {
        {Kind::Tiles, &Make<TilesTarget>},
        {Kind::Blackies, &Make<BlackiesTarget>},
        {Kind::Nuts, &Make<NutsTarget>},
        {Kind::Eggs, &Make<EggsTarget>},
        {Kind::CollectTokens, &Make<CollectTokensTarget>},
        {Kind::Cones, &Make<ConesTarget>},
        {Kind::Treasures, &Make<TreasuresTarget>},
        {Kind::Honey, &Make<HoneyTarget>},
        {Kind::Butterfly, &Make<ButterflyTarget>},
        {Kind::Points, &Make<PointsTarget>},
        {Kind::CountdownTokens, &Make<CountdownTokensTarget>},
        {Kind::Crates, &Make<CratesTarget>},
        {Kind::BombsMatch4, &Make<BombsMatch4Target>},
        {Kind::BombsMatch5, &Make<BombsMatch5Target>},
        {Kind::BombsMatch6, &Make<BombsMatch6Target>},
        {Kind::BombsMatch7, &Make<BombsMatch7Target>},
        {Kind::Bugs, &Make<BugsTarget>},
        {Kind::JamJar, &Make<JamJarTarget>},
        {Kind::SmartRockets, &Make<SmartRocketsTarget>},
        {Kind::Enemies, &Make<EnemiesTarget>},
        {Kind::MysterySacks, &Make<MysterySacksTarget>},
        {Kind::ColorMatch, &Make<ColorMatchTarget>},
        {Kind::TrayItems, &Make<TrayItemsTarget>},
        {Kind::Beetles, &Make<BeetlesTarget>},
        {Kind::IceCubes, &Make<IceCubeTarget>},
        {Kind::Sculptures, &Make<SculpturesTarget>},
        {Kind::Bobbers, &Make<BobbersTarget>},
        {Kind::DogBone, &Make<DogBoneTarget>},
        {Kind::Coconuts, &Make<CoconutsTarget>},
        {Kind::Grass, &Make<GrassTarget>},
        {Kind::Carpet, &Make<CarpetTarget>},
        {Kind::BlackieOnCarpet, &Make<BlackieOnCarpetTarget>},
        {Kind::Ivy, &Make<IvyTarget>},
        {Kind::Ice, &Make<IceTarget>},
        {Kind::Compass, &Make<CompassTarget>},
        {Kind::Hose, &Make<HoseTarget>},
        {Kind::PinjataCandy, &Make<PinjataCandyTarget>},
        {Kind::RefrigeratorBottle, &Make<RefrigeratorBottleTarget>},
        {Kind::ColorfulCupcakes, &Make<ColorfulCupcakesTarget>},
    };
    // The build stops when the number of rows differs from PuzzleTargetTypeCount, so a new kind
    // needs a row here as well as its class.
    static_assert(std::size(kKinds) == PuzzleTargetTypeCount);
    for (const auto& [kind, maker] : kKinds) PuzzleTargetInst::RegisterKind(kind, maker);
}

}  // namespace Quorvane::Match3
