// The standalone scene's checks of a level document before it loads: the values each field may hold, the
// mechanic keys, and a board a token can stand on. Owned by the developer tools; plain functions.
#pragma once

#include <string>
#include <vector>

namespace Quorvane::Match3 {
struct NewPuzzleJson;
}

namespace Mirelock::Tools {

struct LevelCheck {
    std::string problem;                // the first thing that makes the level unplayable; empty when none
    std::vector<std::string> warnings;  // records the loader skips, one line each
};

/// Checks a document the level reader took in. Token and cell records outside the board are not problems: the
/// loader skips them, and each gets a warning.
LevelCheck CheckLevelDocument(const Quorvane::Match3::NewPuzzleJson& document);

}  // namespace Mirelock::Tools
