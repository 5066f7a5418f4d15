#include "tools/standalone/LevelCheck.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MECH.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/NewPuzzleJsonAlgorithms.h"
#include "engine/pieces/MultiCellToken.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;

namespace {

struct Range {
    int low;
    int high;
    bool Holds(int value) const { return value >= low && value <= high; }
};

constexpr int kUnbounded = std::numeric_limits<int>::max();
// The board sizes any control can lay out; the editor's own limits are smaller.
constexpr Range kBoardSide{1, 30};
// With fewer than three colours nearly every refill matches again, and the board never settles; six is the
// HUD's colour counter's limit.
constexpr Range kColors{3, 6};
constexpr Range kMoves{1, 999};         // the HUD's move counter
constexpr Range kRainbow{1, 99};        // the HUD's rainbow counter
constexpr Range kTime{0, kUnbounded};   // seconds; 0: no time limit
constexpr Range kCount{0, kUnbounded};  // goal amounts, weights and caps
constexpr Range kTokenColor{-1, 6};     // -1: the board picks one
constexpr Range kColorNumber{0, 6};     // a colour by number, "All" included
constexpr Range kSide{0, 3};            // an index into a cell's sides, North first
constexpr Range kClosedPad{0, 2};       // a lily pad's closed level
constexpr Range kCoverReach{1, kBoardSide.high - 1};
// Mechanics a table does not list yet keep to the widest level any board piece shows.
constexpr int kMostLevelOfAnyPiece = 99;

// The highest level each mechanic takes: its editor limit less one. A treasure of level n spans 2n cells.
struct MechanicLevel {
    std::string_view key;
    int most;
};
constexpr MechanicLevel kMechanicLevels[] = {
    {"Snow", 3},
    {"Ice", 2},
    {"Crate", 3},
    {"Fixator", 3},
    {"Beetle", 1},
    {"Dirt", 1},
    {"Flasher", 1},
    {"RubberDuck", 1},
    {"ArrowCell", 1},
    {"TreasureCell", kBoardSide.high / 2},
    {"RocketTreasureCell", kBoardSide.high / 2},
    {"ProductiveCell", 1},
    {"CoverCell", 2},
    {"PathCell", 1},
    {"HollowCell", 1},
    {"EggExit", 1},
    {"TeleportExit", 1},
    {"TeleportEntry", 1},
    {"FixedColorCell", 1},
    {"TileCell", 2},
    {"TopCoverCell", 1},
    {"Carpet", 1},
    {"Generator", 1},
    {"Ivy", 2},
};

Range LevelsOf(std::string_view key) {
    for (const auto& entry : kMechanicLevels)
        if (entry.key == key) return {0, entry.most};
    return {0, kMostLevelOfAnyPiece};
}

// The other numbers a mechanic keeps beside its level, where their range is known.
struct MechanicValue {
    std::string_view key;
    std::string_view value;
    Range range;
};
constexpr MechanicValue kMechanicValues[] = {
    {"ArrowCell", "arrowDirection", kSide},
    {"ArrowCell", "closedLevel", kClosedPad},
    {"TreasureCell", "treasureDirection", kSide},
    {"RocketTreasureCell", "treasureDirection", kSide},
    {"TopCoverCell", "width", kCoverReach},
    {"TopCoverCell", "height", kCoverReach},
    {"TopCoverCell", "target0_color", kColorNumber},
    {"TopCoverCell", "target0_value", kCount},
    {"TeleportEntry", "teleportNumber", kCount},
    {"TeleportExit", "teleportNumber", kCount},
    {"Crate", "color", kTokenColor},
};

std::optional<Range> RangeOf(std::string_view key, std::string_view value) {
    if (value == "level") return LevelsOf(key);
    for (const auto& entry : kMechanicValues)
        if (entry.key == key && entry.value == value) return entry.range;
    return std::nullopt;
}

// Puzzle-wide settings whose values are weights or counts.
// The kinds that stand on the bottom-left cell of a 2 by 2 block.
constexpr std::string_view kBlockKinds[] = {"BoomBox", "BagOfLeaves", "SackOfIvy", "Cooler", "TrayToken"};

constexpr std::string_view kCountSettings[] = {"tFreq", "maxOnField", "freq"};

std::string RangeText(Range r) {
    if (r.high == kUnbounded) return std::to_string(r.low) + " or more";
    return std::to_string(r.low) + " to " + std::to_string(r.high);
}

class Checker {
public:
    explicit Checker(const M3::NewPuzzleJson& d)
        : _d(d), _size(std::to_string(d.width) + " x " + std::to_string(d.height)) {}

    LevelCheck Run() {
        if (!kBoardSide.Holds(_d.width) || !kBoardSide.Holds(_d.height)) {
            _result.problem = "a board of " + _size + " cells (" + RangeText(kBoardSide) + " each way)";
            return _result;
        }
        Value("colors", _d.colors, kColors) && Value("maxRainbowValue", _d.maxRainbowValue, kRainbow) &&
            Value("maxSteps", _d.maxSteps, kMoves) && Value("maxTime", _d.maxTime, kTime) && Goals() && Settings() &&
            Tokens() && Blocks() && Cells() && Legacy() && Playable();
        return _result;
    }

private:
    bool Fail(std::string problem) {
        _result.problem = std::move(problem);
        return false;
    }
    bool Value(const std::string& what, int value, Range range) {
        if (range.Holds(value)) return true;
        return Fail(what + " " + std::to_string(value) + " (" + RangeText(range) + ")");
    }
    bool Outside(Platform::GridPoint p) const { return p.x < 0 || p.y < 0 || p.x >= _d.width || p.y >= _d.height; }

    bool Goals() {
        for (std::size_t i = 0; i < _d.targets.size(); ++i) {
            const auto& goal = _d.targets[i];
            if (!kCount.Holds(goal.amount))
                return Fail("a goal amount " + std::to_string(goal.amount) + " (" + RangeText(kCount) + ") of " +
                            std::string(Platform::EnumName(goal.type)) + " (targets[" + std::to_string(i) + "])");
        }
        return true;
    }

    bool Settings() {
        for (const auto& [name, setting] : _d.Mechanics) {
            if (!setting) continue;
            for (const auto& [key, value] : setting->Values)
                for (std::string_view counted : kCountSettings)
                    if (key == counted && !Value("the setting " + name + "." + key, value, kCount)) return false;
        }
        return true;
    }

    // A key `known` does not take: the first one, or none. The empty key is a key like any other.
    template <typename Known>
    static std::optional<std::string> UnknownKey(const M3::JsonArgs& args, bool withLegacy, Known known) {
        for (const auto& key : args.mechArgs.keys())
            if (!known(key)) return key;
        if (withLegacy)
            for (const auto& key : args.mechanics)
                if (!known(key)) return key;
        return std::nullopt;
    }

    bool MechanicValues(const std::string& who, const M3::JsonArgs& args) {
        for (const auto& [key, values] : args.mechArgs)
            for (const auto& [value, number] : values)
                if (const auto range = RangeOf(key, value))
                    if (!Value(who + " with " + key + "." + value, number, *range)) return false;
        return true;
    }

    // A token placed on the board or held by a cell or another token.
    bool Token(const std::string& who, const M3::JsonToken& t) {
        if (!Value(who + " of colour", t.color, kTokenColor)) return false;
        if (!t.args) return true;
        const M3::JsonArgs& args = *t.args;
        if (const auto key = UnknownKey(args, false, [](std::string_view k) { return M3::MECH::IsTokenKey(k); }))
            return Fail(who + " with the unknown mechanic '" + *key + "'");
        for (const auto& [intsKey, level] : args.ints)
            if (const auto key = M3::JsonArgs::MechanicKeyOfLevelKey(intsKey); key && M3::MECH::IsTokenKey(*key))
                if (!Value(who + " with " + intsKey, level, LevelsOf(*key))) return false;
        return MechanicValues(who, args) && HeldTokens(who, args);
    }

    bool HeldTokens(const std::string& who, const M3::JsonArgs& args) {
        for (const auto& [key, held] : args.mechTokenArgs)
            for (const auto& [slot, token] : held)
                if (!Token(who + " holding (" + key + "." + slot + ") a token", token)) return false;
        return true;
    }

    // The loader skips a record outside the board, so it is named in a warning and not checked further.
    bool Skipped(const std::string& who, Platform::GridPoint p) {
        if (!Outside(p)) return false;
        _result.warnings.push_back(who + " outside the " + _size + " board is skipped");
        return true;
    }

    bool Tokens() {
        for (const auto& t : _d.tokens) {
            const std::string who = "a token at " + t.Point().ToString();
            if (Skipped(who, t.Point())) continue;
            if (!Token(who, t)) return false;
        }
        return true;
    }

    // Pieces covering a 2 by 2 block from their bottom-left cell: two blocks sharing a cell would take each other's
    // cells apart, so such a level is refused; a block reaching past the board covers fewer cells.
    bool Blocks() {
        std::vector<std::pair<Platform::GridPoint, std::string>> taken;
        for (const auto& t : _d.tokens) {
            const std::string kind = t.KindName();
            if (std::find(std::begin(kBlockKinds), std::end(kBlockKinds), kind) == std::end(kBlockKinds)) continue;
            if (Outside(t.Point())) continue;
            const std::string who = "a " + kind + " at " + t.Point().ToString();
            bool clipped = false;
            for (const Platform::GridPoint& p : M3::MultiCellToken::BlockPoints(t.Point())) {
                if (Outside(p)) {
                    clipped = true;
                    continue;
                }
                auto it = std::find_if(taken.begin(), taken.end(), [p](const auto& cell) { return cell.first == p; });
                if (it != taken.end())
                    return Fail(who + " whose 2 by 2 block overlaps the block of " + it->second + " in the cell " +
                                p.ToString());
                taken.emplace_back(p, who);
            }
            if (clipped)
                _result.warnings.push_back(who + " whose block reaches past the " + _size +
                                           " board and covers fewer cells");
        }
        return true;
    }

    bool Cells() {
        for (const auto& c : _d.cells) {
            const std::string who = "a cell at " + c.Point().ToString();
            if (Skipped(who, c.Point())) continue;
            // Mechanic keys outside the registry stop a load half-way, so they are refused here.
            if (const auto key = UnknownKey(c.args, true, [](std::string_view k) { return M3::MECH::IsCellKey(k); }))
                return Fail(who + " with the unknown mechanic '" + *key + "'");
            if (!MechanicValues(who, c.args) || !HeldTokens(who, c.args)) return false;
        }
        return true;
    }

    // The old per-feature lists: the loader stops a list at its first record outside the board.
    bool LegacyList(std::string_view list, const std::vector<M3::JsonCell>& records,
                    bool (Checker::*values)(const std::string&, const M3::JsonCell&)) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string who = "a " + std::string(list) + " record at " + records[i].Point().ToString();
            if (Outside(records[i].Point())) {
                const std::size_t rest = records.size() - i - 1;
                _result.warnings.push_back(who + " outside the " + _size + " board is skipped" +
                                           (rest ? " with the " + std::to_string(rest) + " after it" : ""));
                return true;
            }
            if (values && !(this->*values)(who, records[i])) return false;
        }
        return true;
    }
    bool Tiles(const std::string& who, const M3::JsonCell& c) {
        return Value(who + " with tiles", c.tiles, LevelsOf("TileCell"));
    }
    bool Walls(const std::string& who, const M3::JsonCell& c) {
        for (int side : c.indexes)
            if (!Value(who + " with a wall on side", side, kSide)) return false;
        return true;
    }
    bool Arrow(const std::string& who, const M3::JsonCell& c) {
        return Value(who + " with arrowDirection", c.arrowDirection, kSide);
    }
    bool Treasure(const std::string& who, const M3::JsonCell& c) {
        return Value(who + " with treasureLevel", c.treasureLevel, LevelsOf("TreasureCell")) && Arrow(who, c);
    }
    bool Cover(const std::string& who, const M3::JsonCell& c) {
        return Value(who + " with coverLevel", c.coverLevel, LevelsOf("CoverCell"));
    }
    bool Teleport(const std::string& who, const M3::JsonCell& c) {
        return Value(who + " with teleportNumber", c.teleportNumber, kCount);
    }

    bool Legacy() {
        return LegacyList("emptyCells", _d.emptyCells, nullptr) &&
               LegacyList("tiledCells", _d.tiledCells, &Checker::Tiles) &&
               LegacyList("productiveCells", _d.productiveCells, nullptr) &&
               LegacyList("fixedColorCells", _d.fixedColorCells, nullptr) &&
               LegacyList("teleportEntryCells", _d.teleportEntryCells, &Checker::Teleport) &&
               LegacyList("teleportExitCells", _d.teleportExitCells, &Checker::Teleport) &&
               LegacyList("eggExitCells", _d.eggExitCells, nullptr) &&
               LegacyList("borderCells", _d.borderCells, &Checker::Walls) &&
               LegacyList("arrowCells", _d.arrowCells, &Checker::Arrow) &&
               LegacyList("treasureCells", _d.treasureCells, &Checker::Treasure) &&
               LegacyList("coveredCells", _d.coveredCells, &Checker::Cover);
    }

    // A board whose every cell is hidden or covered never holds a token: the bot could only give up.
    bool Playable() {
        if (!M3::NewPuzzleJsonAlgorithms::VisibleCells(_d).Empty()) return true;
        return Fail("no cell a token can stand on (every cell of the " + _size + " board is hidden or covered)");
    }

    const M3::NewPuzzleJson& _d;
    const std::string _size;
    LevelCheck _result;
};

}  // namespace

LevelCheck CheckLevelDocument(const M3::NewPuzzleJson& document) {
    return Checker(document).Run();
}

}  // namespace Mirelock::Tools
