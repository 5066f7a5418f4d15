// One goal of a level document, also used as a goal counter; with the extra arguments of a goal kind.
// Owned by the match-3 core (level document and goal model).
#pragma once

#include <string>
#include <vector>

#include "engine/core/PuzzleTargetType.h"
#include "engine/core/TokenColor.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"

namespace Quorvane::Match3 {

struct JsonTargetArgs {
    Platform::OrderedMap<std::string, int> ints;
    Platform::OrderedMap<std::string, std::string> strings;

    bool operator==(const JsonTargetArgs&) const = default;
    static void Fields(Platform::FieldTable<JsonTargetArgs>& t);
};

struct PuzzleTarget {
    PuzzleTargetType type = PuzzleTargetType::Tiles;
    int amount = 0;
    TokenColor tokenColor = TokenColor::All;  // All counts any colour
    std::vector<JsonTargetArgs> argsList;

    // This record's type, colour and a copy of its arguments, with both amounts summed.
    PuzzleTarget Add(const PuzzleTarget& other) const;

    bool operator==(const PuzzleTarget&) const = default;
    static void Fields(Platform::FieldTable<PuzzleTarget>& t);
};

}  // namespace Quorvane::Match3
