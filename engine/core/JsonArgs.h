// Feature state of one cell or token (JsonArgs) and the token and cell records of a level document.
// Owned by the match-3 core; plain value records read and written through the platform JSON mapping.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TokenColor.h"
#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"
#include "platform/json/JsonRecord.h"

namespace Quorvane::Match3 {

class CellController;
struct JsonToken;

using JsonIntMap = Platform::OrderedMap<std::string, int>;

// Every map keeps insertion order; that order is the written order and the order features load in.
struct JsonArgs {
    std::vector<std::string> mechanics;  // legacy keys attached without arguments; only ever read
    Platform::OrderedMap<std::string, JsonIntMap> mechArgs;
    Platform::OrderedMap<std::string, Platform::OrderedMap<std::string, JsonToken>> mechTokenArgs;
    Platform::OrderedMap<std::string, bool> flags;
    JsonIntMap ints;

    JsonArgs();
    // The empty form with one mechArgs entry.
    JsonArgs(const std::string& mechanicKey, const JsonIntMap& values);

    // flags, ints and mechArgs all empty; mechanics and mechTokenArgs do not count.
    bool IsEmpty() const;
    // IsEmpty and no legacy mechanics either.
    bool IsTotallyEmpty() const;

    // Presence of "hidden" hides a cell, whatever its value.
    bool HasHiddenFlag() const;

    // The ints key under which a token mechanic keeps its level: "Ice" -> "IceLevel".
    static std::string LevelKeyOf(std::string_view mechanicKey);
    // The text before the last "Level" of an ints key ("IceLevel" -> "Ice"), none when the key has no "Level".
    static std::optional<std::string> MechanicKeyOfLevelKey(std::string_view intsKey);

    bool operator==(const JsonArgs& other) const;
    static void Fields(Platform::FieldTable<JsonArgs>& t);
};

struct JsonToken {
    int x = 0;
    int y = 0;
    std::optional<std::string> name;  // the token's class name; none or empty means SimpleToken
    int color = -1;                   // TokenColor by number; negative: the token picks its own
    std::optional<JsonArgs> args;     // written as null when absent

    Platform::GridPoint Point() const { return {x, y}; }
    // The kind to place: the name, or "SimpleToken" when it is missing or empty.
    std::string KindName() const;
    // None for a negative colour; std::out_of_range naming "color" above the last colour.
    std::optional<TokenColor> GetColorObj() const;
    // Editor paste test: the cell is empty, or its token does not refuse to be overwritten by this kind.
    bool CanBeInsertedHere(const CellController& cell) const;

    bool operator==(const JsonToken& other) const;
    static void Fields(Platform::FieldTable<JsonToken>& t);
};

struct NewJsonCell {
    int x = 0;
    int y = 0;
    JsonArgs args;  // null in a document reads as the empty form

    Platform::GridPoint Point() const { return {x, y}; }
    // Editor paste test: the target cell is visible, or this record carries a hollow cell.
    bool CanBeInsertedHere(bool isVisible) const;

    bool operator==(const NewJsonCell& other) const;
    static void Fields(Platform::FieldTable<NewJsonCell>& t);
};

}  // namespace Quorvane::Match3
