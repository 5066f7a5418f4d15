// Command-line options of the mirelock executable: parsed once in main, then handed to the app.
// Plain value owned by main.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mirelock {

struct CommandLineOptions {
    bool headless = false;
    bool help = false;
    bool autoplay = false;              // the bot plays (a headless run always lets it)
    bool game = false;                  // --game: the game from its entry, its menu lines and pictures headless
    bool editor = false;                // --editor: the level editor on a level, in a window
    std::string level;                  // level name, "<folder>/<name>" or a level file; empty: the default
    std::string battle;                 // --battle: "map-<m>/level-<n>" or a battle level file; empty: no battle
    std::string mode;                   // "classic", "smart" or empty: the level's folder decides
    std::string dataDir;                // empty: the default persistent folder
    std::optional<std::uint32_t> seed;  // none: the random generator's default seed
    std::string screenshot;             // PNG to write after the first frames; empty: none
    std::optional<int> page;            // --game: the menu page shown (the picture's page); none: the menu's own
    std::string message;                // --game: a message window opened over the menu; empty: none
    std::optional<int> chestSlot;       // --game: the chest slot (0..3) touched once the menu stands
    std::optional<std::pair<float, float>> mapDrag;  // --game: the map dragged by (dx, dy) and let go to glide
    std::optional<float> mapZoom;                    // --game: the map pinched by this factor
    bool versus = false;                             // --game: a versus search run to the opponent window
    bool devMenu = false;                            // --game: the developer window opened over the menu
    std::string shopChest;                         // --game: the premium chest whose shop tile is touched; empty: none
    std::optional<int> unitCloud;                  // --battle: the unit whose info cloud the fight's picture shows
    bool waveEditor = false;                       // --wave-editor: the developer's wave editor "VeskMap"
    std::optional<std::pair<int, int>> waveLevel;  // --wave-editor=map-M/level-N: (M, N) opened at the start
    std::vector<std::string> errors;               // one text per rejected argument

    bool Ok() const { return errors.empty(); }
    /// No level, mode, autoplay or battle option: the game starts (with or without --game).
    bool StartsGame() const { return game || (level.empty() && mode.empty() && !autoplay && battle.empty()); }
    /// One of the menu's own options (--page, --message, --chest-slot, --shop-chest, --map-drag, --map-zoom,
    /// --versus, --dev-menu).
    bool AsksForMenu() const {
        return page || !message.empty() || chestSlot || !shopChest.empty() || mapDrag || mapZoom || versus || devMenu;
    }
};

/// Arguments without the program name. "--opt value" and "--opt=value" are both accepted.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& args);
CommandLineOptions ParseCommandLine(int argc, const char* const* argv);

/// The --help text.
std::string UsageText(const std::string& programName);

}  // namespace Mirelock
