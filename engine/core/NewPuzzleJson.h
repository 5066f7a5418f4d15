// The level document: root record NewPuzzleJson, the puzzle-wide settings JsonMechanic and the legacy JsonCell.
// Owned by the match-3 core; the same records are the in-memory form of the running puzzle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonArgs.h"
#include "engine/core/PuzzleTarget.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"

namespace Quorvane::Match3 {

// Legacy per-feature cell record; read from old documents and converted on loading.
struct JsonCell {
    int x = 0;
    int y = 0;
    int tiles = 0;
    int teleportNumber = 0;
    std::vector<int> indexes;
    int arrowDirection = 0;
    int coverLevel = 0;
    int treasureLevel = 0;

    Platform::GridPoint Point() const { return {x, y}; }

    bool operator==(const JsonCell&) const = default;
    static void Fields(Platform::FieldTable<JsonCell>& t);
};

// A puzzle-wide feature setting, keyed in NewPuzzleJson::Mechanics by token class name or mechanic key.
// Held by shared pointer so that a feature's own subclass keeps its OnRemove.
class JsonMechanic {
public:
    JsonMechanic() = default;
    explicit JsonMechanic(const JsonIntMap& values) : Values(values) {}
    virtual ~JsonMechanic() = default;

    JsonIntMap Values;

    // Runs when the editor removes the entry; subclasses reset their feature on the board.
    virtual void OnRemove() {}

    static void Fields(Platform::FieldTable<JsonMechanic>& t);
};

using JsonMechanicMap = Platform::OrderedMap<std::string, std::shared_ptr<JsonMechanic>>;

struct NewPuzzleJson {
    int width = 9;
    int height = 9;
    int maxRainbowValue = 5;
    int colors = 5;
    int maxSteps = 30;
    int maxTime = 0;  // seconds; 0 means no time limit
    std::vector<PuzzleTarget> targets;
    // Legacy lists: converted into cell features when a level loads; writers leave them empty.
    std::vector<JsonCell> emptyCells;
    std::vector<JsonCell> tiledCells;
    std::vector<JsonCell> productiveCells;
    std::vector<JsonCell> fixedColorCells;
    std::vector<JsonCell> teleportEntryCells;
    std::vector<JsonCell> teleportExitCells;
    std::vector<JsonCell> eggExitCells;
    std::vector<JsonCell> borderCells;
    std::vector<JsonCell> arrowCells;
    std::vector<JsonCell> treasureCells;
    std::vector<JsonCell> coveredCells;
    std::vector<JsonToken> tokens;
    std::vector<NewJsonCell> cells;
    JsonMechanicMap Mechanics;

    // True when any legacy list holds a record.
    bool HasLegacyCells() const;

    // The level file's text: keys in declaration order, compact records one per line (lists with records and
    // filled tables each start a line), ending in a newline.
    std::string ToText() const;
    // None (logged, naming `source`) for text that is not JSON or does not fit the records; an unknown goal type
    // or colour name throws std::out_of_range naming the field ("type", "tokenColor").
    static std::optional<NewPuzzleJson> FromText(std::string_view text, std::string_view source = "level");

    static void Fields(Platform::FieldTable<NewPuzzleJson>& t);
};

}  // namespace Quorvane::Match3
