/*
 * Turns a name or a path into a checked level document, or into a one-line error. A lookup first
 * decides between a file on disk and the shipped folders, then passes the text through parsing,
 * the unknown-key test, the board check and the mode check, stopping at the first failure. Shipped
 * levels get one more step, in which their second part goes through the same text check. The
 * sample lists use the same second-part test, so they leave out the names that a lookup would
 * refuse. Nothing is kept between calls.
 */
#include "tools/standalone/LevelSource.h"

#include <algorithm>
#include <exception>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"
#include "tools/standalone/LevelCheck.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;

namespace {

// Keys the reader takes from older documents but the writer no longer writes.
constexpr std::string_view kReadOnlyKeys[] = {"mechanics"};

// Walks the parsed text beside the same document written back out by the records. A key the
// records did not take is absent from the written copy, and that absence marks it as unknown. An
// unknown key is reported once by its path and not entered, so its children add no lines of their
// own.
void CollectUnknown(const Platform::Json& input, const Platform::Json& known, const std::string& path,
                    std::vector<std::string>& out) {
    if (input.is_object()) {
        for (auto it = input.begin(); it != input.end(); ++it) {
            const std::string at = path.empty() ? it.key() : path + "." + it.key();
            if (known.is_object() && known.contains(it.key()))
                CollectUnknown(it.value(), known.at(it.key()), at, out);
            else if (std::find(std::begin(kReadOnlyKeys), std::end(kReadOnlyKeys), it.key()) == std::end(kReadOnlyKeys))
                out.push_back(at);
        }
    } else if (input.is_array() && known.is_array()) {
        // Elements are paired by index, and those past the shorter array are not examined.
        const std::size_t n = std::min(input.size(), known.size());
        for (std::size_t i = 0; i < n; ++i)
            CollectUnknown(input[i], known[i], path + "[" + std::to_string(i) + "]", out);
    }
}

// Serves std::sort, so equal names must compare false both ways. For "set-9" and "set-10" the text
// matches up to the digits, then the runs "9" and "10" differ in length and the shorter is less.
bool NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            std::string_view na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            // With leading zeros gone, a longer run is the larger number, and runs of equal length
            // order as text. Nothing is converted to an integer, so a very long run cannot
            // overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name has run out here, and the one with less left comes first: "set-1" before "set-1-1".
    return a.size() - i < b.size() - j;
}

// A name of three pieces whose first two name a shipped level of the folder.
std::optional<std::string> BaseOfSecondPart(const std::string& name, std::string_view folder) {
    const auto parts = M3::M3FileUtils::SplitName(name);
    if (parts.size() != 3) return std::nullopt;
    const std::string base = parts[0] + "-" + parts[1];
    // A three-piece name whose base does not load is a level in its own right, so it can still be
    // opened and listed.
    if (!Platform::ResourceStore::LoadText(std::string(folder) + "/" + base)) return std::nullopt;
    return base;
}

LevelLookup Fail(std::string message) {
    LevelLookup lookup;
    lookup.error = std::move(message);
    return lookup;
}

// The level is set only after both checks pass. A failure returns a fresh lookup, so warnings
// gathered before it are dropped.
LevelLookup FromText(std::string_view text, std::string source, LevelChoice choice) {
    LevelLookup lookup;
    std::string error;
    choice.document = CheckLevelText(text, source, error, &lookup.warnings);
    if (!choice.document) return Fail(error);
    if (std::string problem = ModeProblem(*choice.document, choice.mode); !problem.empty())
        return Fail("level '" + source + "' " + problem);
    lookup.level = std::move(choice);
    return lookup;
}

// A shipped level's second part is played only after its first, but it is checked as strictly before play.
LevelLookup WithSecondPart(LevelLookup lookup, const std::string& folder) {
    // The lookup must already hold a level, since it is dereferenced without a test.
    const std::string& name = lookup.level->name;
    if (M3::M3FileUtils::SplitName(name).size() != 2) return lookup;
    const std::string second = name + "-1";
    const auto text = Platform::ResourceStore::LoadText(folder + "/" + second);
    if (!text) return lookup;
    std::string error;
    // The parsed second part is thrown away; only its error or warnings count. An error here
    // refuses the first part too.
    if (!CheckLevelText(*text, folder + "/" + second, error, &lookup.warnings))
        return Fail(error + " (the second part of '" + name + "')");
    return lookup;
}

// Sends a mistyped path to the file error instead of the shipped folders. "M3SmartPuzzles/smart-2"
// has a slash but matches none of these forms.
bool LooksLikePath(std::string_view text) {
    return text.ends_with(".json") || text.starts_with("/") || text.starts_with("./") || text.starts_with("../");
}

}  // namespace

// Text that parses but does not fit the records also gives an empty list, so an empty result does
// not prove a usable level.
std::vector<std::string> UnknownLevelKeys(std::string_view text) {
    std::vector<std::string> out;
    std::string error;
    auto input = Platform::TryParseJson(text, error);
    if (!input || !input->is_object()) return out;
    M3::NewPuzzleJson document;
    try {
        Platform::FromJson(*input, document, "level");
    } catch (const std::exception&) {
        return out;
    }
    CollectUnknown(*input, Platform::ToJson(document), {}, out);
    return out;
}

// Each stage relies on the one before: the records need an object, and the key test needs filled
// records. Warnings are appended only once every stage has passed.
std::shared_ptr<M3::NewPuzzleJson> CheckLevelText(std::string_view text, std::string_view source, std::string& error,
                                                  std::vector<std::string>* warnings) {
    const std::string name(source);
    std::string parseError;
    auto input = Platform::TryParseJson(text, parseError);
    if (!input) {
        error = "level '" + name + "' is not valid JSON: " + parseError;
        return nullptr;
    }
    if (!input->is_object()) {
        error = "level '" + name + "' is not a JSON object";
        return nullptr;
    }
    auto document = std::make_shared<M3::NewPuzzleJson>();
    try {
        Platform::FromJson(*input, *document, "level");
    } catch (const std::exception& e) {
        error = "level '" + name + "' does not fit a level document: " + e.what();
        return nullptr;
    }
    std::vector<std::string> unknown;
    CollectUnknown(*input, Platform::ToJson(*document), {}, unknown);
    if (!unknown.empty()) {
        error = "level '" + name + "' has an unknown key '" + unknown.front() + "'";
        // With three unknown keys the message names the first and adds "(and 2 more)".
        if (unknown.size() > 1) error += " (and " + std::to_string(unknown.size() - 1) + " more)";
        return nullptr;
    }
    const LevelCheck check = CheckLevelDocument(*document);
    if (!check.problem.empty()) {
        error = "level '" + name + "' has " + check.problem;
        return nullptr;
    }
    if (warnings)
        for (const auto& warning : check.warnings) warnings->push_back("level '" + name + "' has " + warning);
    return document;
}

// Counts the level's colours that no duplicator on the board holds. With five colours and
// duplicators holding two different ones of them, three are left and the level is refused; two
// duplicators of the same colour leave four, which passes.
std::string ModeProblem(const M3::NewPuzzleJson& document, BoardMode mode) {
    constexpr int kSmartRefillColors = 4;
    if (mode != BoardMode::Smart) return {};
    // The core leaves each duplicator's colour out of the refill; a duplicator loads Orange without "dupColor".
    std::vector<M3::TokenColor> held;
    for (const auto& t : document.tokens) {
        // Duplicators placed outside the board hold nothing back.
        if (t.KindName() != "DuplicatorToken" || t.x < 0 || t.y < 0 || t.x >= document.width || t.y >= document.height)
            continue;
        const int* number = t.args ? t.args->ints.get("dupColor") : nullptr;
        held.push_back(number ? static_cast<M3::TokenColor>(std::clamp(*number, 1, 6)) : M3::TokenColor::Orange);
    }
    const auto& order = M3::AbstractColorToken::ColorList;
    // The clamp keeps the end iterator below inside the colour list, whatever number the document
    // gives.
    const int levelColors = std::clamp(document.colors, 0, static_cast<int>(order.size()));
    const auto refill = std::count_if(order.begin(), order.begin() + levelColors, [&held](M3::TokenColor c) {
        return std::find(held.begin(), held.end(), c) == held.end();
    });
    if (refill >= kSmartRefillColors) return {};
    return "refills with " + std::to_string(refill) + " colours" +
           (refill < levelColors ? " (" + std::to_string(levelColors - refill) + " held back by duplicators)"
                                 : std::string()) +
           "; the smart mode needs " + std::to_string(kSmartRefillColors) + " or more, or its cascades never end";
}

LevelLookup FindLevel(std::string_view text, std::optional<BoardMode> mode) {
    if (text.empty()) return Fail("no level given");
    const std::string given(text);

    // A level document on disk.
    const std::string path = Platform::FileSystem::Resolve(given);
    // An existing file wins over a shipped level of the same name.
    if (LooksLikePath(given) || Platform::FileSystem::Exists(path)) {
        if (!Platform::FileSystem::Exists(path)) return Fail("no level file '" + given + "'");
        auto content = Platform::FileSystem::ReadAllText(path);
        if (!content) return Fail("level file '" + given + "' cannot be read");
        LevelChoice choice;
        choice.path = path;
        choice.name = Platform::FileSystem::FileNameWithoutExtension(path);
        const auto folderMode = ModeOfFolder(Platform::FileSystem::FileName(Platform::FileSystem::DirectoryName(path)));
        // The caller's mode comes first, then the mode of the containing folder, then classic.
        choice.mode = mode ? *mode : folderMode.value_or(BoardMode::Classic);
        return FromText(*content, given, std::move(choice));
    }

    // A shipped level, with or without its folder.
    std::string name = given;
    std::vector<BoardMode> modes;
    if (const auto slash = given.rfind('/'); slash != std::string::npos) {
        const std::string folder = given.substr(0, slash);
        name = given.substr(slash + 1);
        const auto folderMode = ModeOfFolder(folder);
        if (!folderMode)
            return Fail("unknown level folder '" + folder + "' (M3Puzzles, M3SmartPuzzles or M3LinePuzzles)");
        if (mode && *mode != *folderMode)
            return Fail("level '" + given + "' is a " + std::string(BoardModeName(*folderMode)) + " level, not " +
                        std::string(BoardModeName(*mode)));
        modes.push_back(*folderMode);
    } else if (mode) {
        modes.push_back(*mode);
    } else {
        // The order matters: a name present in several folders opens from the first of them.
        modes = {BoardMode::Classic, BoardMode::Smart, BoardMode::Line};
    }
    // Catches a folder with nothing after the slash, such as "M3Puzzles/".
    if (name.empty()) return Fail("no level named in '" + given + "'");

    for (BoardMode m : modes) {
        const std::string folder(LevelFolderOf(m));
        auto content = Platform::ResourceStore::LoadText(folder + "/" + name);
        // Only a missing resource moves on to the next folder. A level that is found but fails its
        // checks ends the search with its own error.
        if (!content) continue;
        if (auto base = BaseOfSecondPart(name, folder))
            return Fail("level '" + name + "' is the second part of '" + *base + "': open '" + *base + "'");
        LevelChoice choice;
        choice.name = name;
        choice.mode = m;
        LevelLookup lookup = FromText(*content, folder + "/" + name, std::move(choice));
        return lookup.level ? WithSecondPart(std::move(lookup), folder) : lookup;
    }
    std::string where;
    for (BoardMode m : modes) where += (where.empty() ? "" : " or ") + std::string(LevelFolderOf(m));
    return Fail("no level named '" + name + "' in " + where);
}

bool LevelNameLess(std::string_view a, std::string_view b) {
    return NaturalLess(a, b);
}

std::vector<std::string> SampleLevels(std::string_view folder) {
    std::vector<std::string> names;
    for (const auto& name : Platform::ResourceStore::List(folder))
        if (!BaseOfSecondPart(name, folder)) names.push_back(name);
    std::sort(names.begin(), names.end(), LevelNameLess);
    return names;
}

// Line levels are not considered, so a set of line levels alone gives an empty string.
std::string FirstSampleLevel() {
    for (BoardMode m : {BoardMode::Classic, BoardMode::Smart}) {
        const auto names = SampleLevels(LevelFolderOf(m));
        if (!names.empty()) return std::string(LevelFolderOf(m)) + "/" + names.front();
    }
    return {};
}

}  // namespace Mirelock::Tools
