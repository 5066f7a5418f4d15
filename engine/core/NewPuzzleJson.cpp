/*
 * Maps level documents to and from JSON text and answers small questions about the records in
 * them. Each record type lists its members in a Fields table, and ToText and FromText pass the
 * whole document through those tables. FromText reports malformed input as an empty result, while
 * ToText lays out its lines so that a changed record shows up alone in a diff. The helpers on
 * arguments, tokens and cells read the loaded values without changing them.
 */
#include "engine/core/NewPuzzleJson.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Quorvane::Match3 {

namespace {

constexpr std::string_view kLevelSuffix = "Level";
constexpr std::string_view kHiddenFlag = "hidden";
constexpr std::string_view kHollowCell = "HollowCell";
constexpr std::string_view kSimpleToken = "SimpleToken";

}  // namespace

// ---------------------------------------------------------------- goal records

void JsonTargetArgs::Fields(Platform::FieldTable<JsonTargetArgs>& t) {
    // The quoted names are the keys in the level files. Renaming one cuts off the levels already
    // saved under the old key, even if the C++ member keeps its name.
    t.Field("ints", &JsonTargetArgs::ints);
    t.Field("strings", &JsonTargetArgs::strings);
}

// Only the amount of `other` is used; type, colour and arguments come from this record. The order
// therefore matters when the two differ in those, and the caller must pair records of the same
// type.
PuzzleTarget PuzzleTarget::Add(const PuzzleTarget& other) const {
    PuzzleTarget sum;
    sum.type = type;
    sum.tokenColor = tokenColor;
    sum.argsList = argsList;
    // Saturated: two parts' amounts must not wrap into a negative goal.
    const long long total = static_cast<long long>(amount) + other.amount;
    // Two amounts of 2000000000 add up to 4000000000 in the wide type and are stored as
    // 2147483647.
    sum.amount = static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return sum;
}

void PuzzleTarget::Fields(Platform::FieldTable<PuzzleTarget>& t) {
    t.Field("type", &PuzzleTarget::type);
    t.Field("amount", &PuzzleTarget::amount);
    t.Field("tokenColor", &PuzzleTarget::tokenColor);
    t.Field("argsList", &PuzzleTarget::argsList);
}

// ---------------------------------------------------------------- JsonArgs

JsonArgs::JsonArgs() = default;

JsonArgs::JsonArgs(const std::string& mechanicKey, const JsonIntMap& values) {
    mechArgs.insert_or_assign(mechanicKey, values);
}

// Looks at flags, ints and mechArgs. Arguments that hold nothing but `mechanics` are empty here,
// yet not for IsTotallyEmpty, so choose between the two with that case in mind.
bool JsonArgs::IsEmpty() const {
    return flags.empty() && ints.empty() && mechArgs.empty();
}

bool JsonArgs::IsTotallyEmpty() const {
    return IsEmpty() && mechanics.empty();
}

// The presence of the entry decides; nothing stored with it is read.
bool JsonArgs::HasHiddenFlag() const {
    return flags.contains(std::string(kHiddenFlag));
}

// "Ice" becomes "IceLevel", the form that MechanicKeyOfLevelKey takes apart again.
std::string JsonArgs::LevelKeyOf(std::string_view mechanicKey) {
    std::string key(mechanicKey);
    key += kLevelSuffix;
    return key;
}

std::optional<std::string> JsonArgs::MechanicKeyOfLevelKey(std::string_view intsKey) {
    // Searches from the end, so a mechanic key that contains "Level" itself survives the round
    // trip: "LevelBox" is stored as "LevelBoxLevel" and comes back as "LevelBox". A key without
    // the suffix gives no value, and the bare suffix gives an empty key.
    const auto at = intsKey.rfind(kLevelSuffix);
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(intsKey.substr(0, at));
}

// Compares member by member, so a new member joins the comparison by itself, whereas the table
// below needs a line added by hand.
bool JsonArgs::operator==(const JsonArgs& other) const = default;

void JsonArgs::Fields(Platform::FieldTable<JsonArgs>& t) {
    t.Field("mechanics", &JsonArgs::mechanics);
    t.Field("mechArgs", &JsonArgs::mechArgs);
    t.Field("mechTokenArgs", &JsonArgs::mechTokenArgs);
    t.Field("flags", &JsonArgs::flags);
    t.Field("ints", &JsonArgs::ints);
}

// ---------------------------------------------------------------- JsonToken, NewJsonCell

std::string JsonToken::KindName() const {
    // A missing name and an empty one mean the same, a simple token, so callers need not tell them
    // apart.
    if (!name || name->empty()) return std::string(kSimpleToken);
    return *name;
}

// The colour is kept as a plain number and checked only when asked for here. Any negative number,
// such as -1, means no colour and gives an empty result; a number that the colour table has no
// name for throws, so callers working on unchecked levels must expect that.
std::optional<TokenColor> JsonToken::GetColorObj() const {
    if (color < 0) return std::nullopt;
    const auto value = static_cast<TokenColor>(color);
    if (!Platform::EnumTableOf<TokenColor>().NameOf(value))
        throw std::out_of_range("color: " + std::to_string(color) + " is not a token colour");
    return value;
}

bool JsonToken::operator==(const JsonToken& other) const = default;

void JsonToken::Fields(Platform::FieldTable<JsonToken>& t) {
    t.Field("x", &JsonToken::x);
    t.Field("y", &JsonToken::y);
    t.Field("name", &JsonToken::name);
    t.Field("color", &JsonToken::color);
    t.Field("args", &JsonToken::args);
}

// An invisible cell still accepts an insertion when its mechArgs have a HollowCell entry, whatever
// values that entry holds.
bool NewJsonCell::CanBeInsertedHere(bool isVisible) const {
    return isVisible || args.mechArgs.contains(std::string(kHollowCell));
}

bool NewJsonCell::operator==(const NewJsonCell& other) const = default;

void NewJsonCell::Fields(Platform::FieldTable<NewJsonCell>& t) {
    t.Field("x", &NewJsonCell::x);
    t.Field("y", &NewJsonCell::y);
    t.Field("args", &NewJsonCell::args);
}

// ---------------------------------------------------------------- document

void JsonCell::Fields(Platform::FieldTable<JsonCell>& t) {
    t.Field("x", &JsonCell::x);
    t.Field("y", &JsonCell::y);
    t.Field("tiles", &JsonCell::tiles);
    t.Field("teleportNumber", &JsonCell::teleportNumber);
    t.Field("indexes", &JsonCell::indexes);
    t.Field("arrowDirection", &JsonCell::arrowDirection);
    t.Field("coverLevel", &JsonCell::coverLevel);
    t.Field("treasureLevel", &JsonCell::treasureLevel);
}

void JsonMechanic::Fields(Platform::FieldTable<JsonMechanic>& t) {
    // Written with a capital, as is `Mechanics` in the document table, unlike the lower-case
    // `mechanics` of JsonArgs.
    t.Field("Values", &JsonMechanic::Values);
}

// True as soon as one of the old per-kind cell lists has an entry; the `cells` and `tokens` lists
// are not consulted. Another list of that sort must be added here too, and has to share the
// element type of the rest for the loop to compile.
bool NewPuzzleJson::HasLegacyCells() const {
    for (const auto* list :
         {&emptyCells, &tiledCells, &productiveCells, &fixedColorCells, &teleportEntryCells, &teleportExitCells,
          &eggExitCells, &borderCells, &arrowCells, &treasureCells, &coveredCells})
        if (!list->empty()) return true;
    return false;
}

std::string NewPuzzleJson::ToText() const {
    // Compact JSON laid out so that a level's diff shows the records that changed: numbers and empty lists share a
    // line, each list with records and each filled table starts a line of its own, and each record of a list sits
    // on its own line.
    const Platform::Json document = Platform::ToJson(*this);
    std::string text = "{";
    bool lineOpen = false;  // the current line holds numbers or empty lists and takes more of them
    bool first = true;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const Platform::Json& value = it.value();
        // Only filled arrays and objects get a line of their own; an empty list is as short as a
        // number and shares one.
        const bool ownLine = (value.is_array() || value.is_object()) && !value.empty();
        // Breaks the line when this value needs its own or the one before it had its own. Width 9,
        // height 9, one target and no tokens, in that order, give one line with both numbers, one
        // with the target and one with the empty token list.
        if (!first) text += (ownLine || !lineOpen) ? ",\n " : ",";
        first = false;
        // The key goes through the JSON writer as well, which adds the quotes and any escapes.
        text += Platform::DumpCompact(Platform::Json(it.key())) + ":";
        if (value.is_array() && ownLine) {
            text += "[";
            // Records are split one per line, with the comma at the end of the previous one. A
            // filled object takes the other branch and stays on a single line.
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) text += ",\n  ";
                text += Platform::DumpCompact(value[i]);
            }
            text += "]";
        } else {
            text += Platform::DumpCompact(value);
        }
        // A filled list or table closes its line, so the next number starts a new one and does not
        // trail behind the records.
        lineOpen = !ownLine;
    }
    text += "}\n";
    return text;
}

// Text that cannot be parsed, a top-level value that is not an object and values of the wrong type
// all give an empty result. `source` only names the document in messages.
std::optional<NewPuzzleJson> NewPuzzleJson::FromText(std::string_view text, std::string_view source) {
    auto parsed = Platform::ParseJson(text, source);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        Platform::Log::Error(std::string(source) + ": a level document must be a JSON object");
        return std::nullopt;
    }
    // Filled locally and returned only on success, so a caller does not see a half-read level.
    NewPuzzleJson document;
    try {
        // Only std::invalid_argument is turned into an empty result; any other exception passes on
        // to the caller.
        Platform::FromJson(*parsed, document, source);
    } catch (const std::invalid_argument& e) {
        // Wrong value types: a malformed document, not a caller error.
        Platform::Log::Error(std::string(source) + ": " + e.what());
        return std::nullopt;
    }
    return document;
}

// A member without a line here is neither written by ToText nor read by FromText, so a new one
// must be listed to survive saving. The old cell lists stay in the table, which lets
// HasLegacyCells find them after loading.
void NewPuzzleJson::Fields(Platform::FieldTable<NewPuzzleJson>& t) {
    t.Field("width", &NewPuzzleJson::width);
    t.Field("height", &NewPuzzleJson::height);
    t.Field("maxRainbowValue", &NewPuzzleJson::maxRainbowValue);
    t.Field("colors", &NewPuzzleJson::colors);
    t.Field("maxSteps", &NewPuzzleJson::maxSteps);
    t.Field("maxTime", &NewPuzzleJson::maxTime);
    t.Field("targets", &NewPuzzleJson::targets);
    t.Field("emptyCells", &NewPuzzleJson::emptyCells);
    t.Field("tiledCells", &NewPuzzleJson::tiledCells);
    t.Field("productiveCells", &NewPuzzleJson::productiveCells);
    t.Field("fixedColorCells", &NewPuzzleJson::fixedColorCells);
    t.Field("teleportEntryCells", &NewPuzzleJson::teleportEntryCells);
    t.Field("teleportExitCells", &NewPuzzleJson::teleportExitCells);
    t.Field("eggExitCells", &NewPuzzleJson::eggExitCells);
    t.Field("borderCells", &NewPuzzleJson::borderCells);
    t.Field("arrowCells", &NewPuzzleJson::arrowCells);
    t.Field("treasureCells", &NewPuzzleJson::treasureCells);
    t.Field("coveredCells", &NewPuzzleJson::coveredCells);
    t.Field("tokens", &NewPuzzleJson::tokens);
    t.Field("cells", &NewPuzzleJson::cells);
    t.Field("Mechanics", &NewPuzzleJson::Mechanics);
}

}  // namespace Quorvane::Match3
