// Finds and checks the level a standalone scene opens (a shipped level or a document on disk) before anything
// loads, so a bad level never reaches the core. Owned by the developer tools; plain functions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standalone/StandaloneScene.h"

namespace Quorvane::Match3 {
struct NewPuzzleJson;
}

namespace Mirelock::Tools {

struct LevelChoice {
    std::string name;  // the puzzle name the core gets ("set-63")
    BoardMode mode = BoardMode::Classic;
    std::string path;  // a level document given by path; empty for a shipped level
    std::shared_ptr<Quorvane::Match3::NewPuzzleJson> document;  // read and checked

    bool IsShipped() const { return path.empty(); }
};

struct LevelLookup {
    std::optional<LevelChoice> level;
    std::string error;                  // one line, set when there is no level
    std::vector<std::string> warnings;  // one line each: records of a usable level that its load skips
};

// `text`: a shipped level ("set-63", "M3SmartPuzzles/smart-2") or a path to a ".json" level document. A given
// `mode` picks the folder a bare name is looked up in; without one, "M3Puzzles" then "M3SmartPuzzles", and a
// document's mode follows the folder it lies in. The second part of a two-part level is refused: its first part
// opens it, and it is checked with its first part. A document given by path is that file alone, whatever its
// name.
LevelLookup FindLevel(std::string_view text, std::optional<BoardMode> mode = std::nullopt);

// Reads a level document's text: none and `error` set when it is not JSON (or nested too deep), does not fit the
// level records, has a key the records do not know, or describes a board that cannot be played (a value out of
// its field's range, an unknown mechanic, no cell a token can stand on). `source` names it in the messages; each
// record the load will skip adds a line to `warnings`.
std::shared_ptr<Quorvane::Match3::NewPuzzleJson> CheckLevelText(std::string_view text, std::string_view source,
                                                                std::string& error,
                                                                std::vector<std::string>* warnings = nullptr);

// The first thing that keeps a checked document's board from ever settling in `mode`; empty when none. The smart
// mode's bombs join runs and go off in cascades, and its squares match too, so with fewer than four colours in
// the refill (the level's colours less those its duplicators hold back) one cascade sets off the next for good.
std::string ModeProblem(const Quorvane::Match3::NewPuzzleJson& document, BoardMode mode);

// The keys of `text` (a JSON object) that a level document does not have, as paths ("tokens[2].colour"), in text
// order; empty for text that is not JSON.
std::vector<std::string> UnknownLevelKeys(std::string_view text);

// The first shipped level in name order (numbers compared as numbers) of "M3Puzzles", else "M3SmartPuzzles", as
// "<folder>/<name>"; empty when none is shipped. Second parts are skipped.
std::string FirstSampleLevel();

// Level name order: text, with every run of digits compared as a number ("set-9" before "set-10").
bool LevelNameLess(std::string_view a, std::string_view b);

// The shipped levels of a folder in that order, second parts left out.
std::vector<std::string> SampleLevels(std::string_view folder);

}  // namespace Mirelock::Tools
