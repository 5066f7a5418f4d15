/*
 * Turns the program's arguments into a CommandLineOptions value and holds the matching usage text.
 * The argc/argv overload copies the arguments and hands them to the vector overload, which reads
 * them left to right through one if/else chain and uses the small number parsers for values. Bad
 * input neither throws nor stops the parse: each problem adds a text to errors, so one run can
 * report several. Checks on which options go together come after the loop, when all fields are
 * known, so the order of the arguments doesn't matter to them.
 */
#include "app/lib/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Mirelock {
namespace {

// The whole text must be digits that fit 32 bits. from_chars takes no sign or leading space for an
// unsigned type, so "-1" and " 7" fail. "4294967296" fails with a range error, and "12x" fails
// because ptr stops at the x, short of end.
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A whole number from lo to hi, none for anything else.
std::optional<int> ParseIntIn(std::string_view text, int lo, int hi) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Unlike the seed, an int may carry a minus sign, so "-1" parses and is then turned away by
    // the range test. Both ends are included: with 0 to 3, "3" is accepted and "4" is not.
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

// A finite decimal number, the whole text.
bool ParseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", which is why isfinite is needed. out can be written
    // although the result is false, as with "1.5x", which stores 1.5 and then fails on the
    // leftover x; callers use out only after true.
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineOptions o;
    // The value lambda below moves i forward too, so an option with a separate value uses up two
    // arguments in one pass.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--message=a=b" gives the name "--message" and the value
        // "a=b". Arguments without the leading "--" stay whole, equals sign included.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        // The value of an option that takes one: inline, else the next argument.
        auto value = [&]() -> std::optional<std::string> {
            // An empty inline value still counts as given: "--level=" yields "" and doesn't take
            // the next argument. That is why the text options below test for empty themselves.
            if (inlineValue) return inlineValue;
            // The next argument is taken whatever it looks like, so "--map-drag -5,3" works with
            // its leading minus. Each call without an inline value uses up an argument, so a
            // branch must call value() just once.
            if (i + 1 < args.size()) return args[++i];
            o.errors.push_back(std::string(name) + " needs a value");
            return std::nullopt;
        };

        // Flags refuse an inline value by not matching: "--headless=1" falls through the chain to
        // the last else and is reported whole as an unknown argument. Dropping the !inlineValue
        // test would silently ignore the "=1".
        if (name == "--headless" && !inlineValue) {
            o.headless = true;
        } else if ((name == "--help" || name == "-h") && !inlineValue) {
            o.help = true;
        } else if (name == "--autoplay" && !inlineValue) {
            o.autoplay = true;
        } else if (name == "--game" && !inlineValue) {
            o.game = true;
        } else if (name == "--wave-editor") {
            o.waveEditor = true;
            // The level can only be given inline. The branch doesn't call value(), so in
            // "--wave-editor --headless" the second argument keeps its own meaning.
            if (inlineValue) {
                int map = 0, level = 0;
                char end = 0;
                // The trailing %c catches leftovers: "map-1/level-3" converts two items and
                // passes, "map-1/level-3x" converts three and fails, and "map-1" converts one and
                // fails. A refused level leaves waveEditor set, but the error makes Ok() false.
                if (std::sscanf(std::string(*inlineValue).c_str(), "map-%d/level-%d%c", &map, &level, &end) == 2 &&
                    level >= 1)
                    o.waveLevel = std::make_pair(map, level);
                else
                    o.errors.push_back("--wave-editor= takes a battle level \"map-M/level-N\"");
            }
        } else if (name == "--editor" && !inlineValue) {
            o.editor = true;
        } else if (name == "--level") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--level needs a level name or a level file");
                else
                    o.level = *v;
            }
        } else if (name == "--battle") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--battle needs a battle level (map-1/level-3) or a battle level file");
                else
                    o.battle = *v;
            }
        } else if (name == "--mode") {
            if (auto v = value()) {
                // The comparison is exact, so "Classic" is refused. A refused value leaves an
                // earlier accepted mode in place, since only the good path assigns.
                if (*v == "classic" || *v == "smart" || *v == "line")
                    o.mode = *v;
                else
                    o.errors.push_back("--mode needs classic, smart or line, not '" + *v + "'");
            }
        } else if (name == "--data-dir") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--data-dir needs a folder");
                else
                    o.dataDir = *v;
            }
        } else if (name == "--seed") {
            if (auto v = value()) {
                if (auto seed = ParseSeed(*v))
                    o.seed = *seed;
                else
                    o.errors.push_back("--seed needs a whole number from 0 to 4294967295, not '" + *v + "'");
            }
        } else if (name == "--screenshot") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--screenshot needs a file name");
                else
                    o.screenshot = *v;
            }
        } else if (name == "--page") {
            if (auto v = value()) {
                // The result is stored before it is checked, so a bad value also clears a page set
                // by an earlier --page. The same holds for --chest-slot and --unit-cloud.
                o.page = ParseIntIn(*v, 0, 99);
                if (!o.page) o.errors.push_back("--page needs a page number from 0, not '" + *v + "'");
            }
        } else if (name == "--chest-slot") {
            if (auto v = value()) {
                o.chestSlot = ParseIntIn(*v, 0, 3);
                if (!o.chestSlot) o.errors.push_back("--chest-slot needs a slot from 0 to 3, not '" + *v + "'");
            }
        } else if (name == "--unit-cloud") {
            if (auto v = value()) {
                o.unitCloud = ParseIntIn(*v, 0, 99);
                if (!o.unitCloud) o.errors.push_back("--unit-cloud needs a unit number from 0, not '" + *v + "'");
            }
        } else if (name == "--map-drag") {
            if (auto v = value()) {
                float dx = 0, dy = 0;
                const auto comma = v->find(',');
                // The && chain stops at the first failure, so substr runs only once a comma was
                // found. "10,-20.5" gives dx 10 and dy -20.5. "1,2,3" fails because the second
                // part, "2,3", isn't one whole number.
                const bool ok = comma != std::string::npos && ParseFloat(v->substr(0, comma), dx) &&
                                ParseFloat(v->substr(comma + 1), dy) && std::fabs(dx) <= 2000 && std::fabs(dy) <= 2000;
                if (!ok)
                    o.errors.push_back("--map-drag needs DX,DY in world units (each within 2000), not '" + *v + "'");
                else
                    o.mapDrag = std::make_pair(dx, dy);
            }
        } else if (name == "--map-zoom") {
            if (auto v = value()) {
                float f = 0;
                // ParseFloat must come first: it refuses NaN, which would slip through both range
                // comparisons because each is false for it. The limits 0.5 and 2 themselves are
                // accepted.
                if (!ParseFloat(*v, f) || f < 0.5f || f > 2.0f)
                    o.errors.push_back("--map-zoom needs a factor from 0.5 to 2, not '" + *v + "'");
                else
                    o.mapZoom = f;
            }
        } else if (name == "--versus") {
            o.versus = true;
        } else if (name == "--dev-menu" && !inlineValue) {
            o.devMenu = true;
        } else if (name == "--shop-chest") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--shop-chest needs a chest kind");
                else
                    o.shopChest = *v;
            }
        } else if (name == "--message") {
            if (auto v = value()) {
                if (v->empty())
                    o.errors.push_back("--message needs a text");
                else
                    o.message = *v;
            }
        } else {
            o.errors.push_back("unknown argument '" + std::string(arg) + "'");
        }
    }
    // --game together with --battle is not tested here; the --battle check below reports that
    // pair.
    if (o.game && (!o.level.empty() || !o.mode.empty() || o.autoplay))
        o.errors.push_back(
            "--game takes only --headless, --data-dir, --seed, --screenshot, --page, --message, --chest-slot and "
            "--shop-chest; on the map page also --map-drag, --map-zoom and --versus; and --dev-menu");
    // StartsGame() is true with --game or when no level, mode, autoplay or battle was given, so
    // "--page 2" alone passes. "--level set-63 --page 2" makes it false and is reported.
    if (!o.StartsGame() && o.AsksForMenu())
        o.errors.push_back(
            "--page, --message, --chest-slot, --shop-chest, --map-drag, --map-zoom, --versus and --dev-menu go with "
            "the game "
            "(no --level, --mode, --autoplay or --battle)");
    // autoplay is left out of the condition because a battle may be played by the bot. Menu
    // options beside --battle are caught by the check above, since a battle makes StartsGame()
    // false.
    if (!o.battle.empty() && (o.game || !o.level.empty() || !o.mode.empty()))
        o.errors.push_back(
            "--battle takes only --headless, --autoplay, --data-dir, --seed, --screenshot and --unit-cloud");
    if (o.waveEditor &&
        (o.game || !o.level.empty() || !o.mode.empty() || o.autoplay || !o.battle.empty() || o.AsksForMenu()))
        o.errors.push_back("--wave-editor takes only --headless, --data-dir, --seed and --screenshot");
    // level and mode are allowed here, as the editor opens on them. The pair --editor and
    // --wave-editor is reported by this check, not by the one before it. AsksForMenu() is needed
    // too, because "--editor --page 1" still counts as starting the game above.
    if (o.editor && (o.game || o.autoplay || !o.battle.empty() || o.AsksForMenu() || o.unitCloud || o.waveEditor))
        o.errors.push_back("--editor takes only --level, --mode, --data-dir, --seed, --screenshot and --headless");
    // unitCloud is an optional, so the test asks whether it was given, not whether it is nonzero:
    // unit 0 needs both companions as well.
    if (o.unitCloud && (o.battle.empty() || o.screenshot.empty()))
        o.errors.push_back("--unit-cloud goes with --battle and --screenshot");
    return o;
}

// Starts at 1 to skip the program name, so an argc of 0 or 1 gives an empty list and default
// options. The copies live until the other overload returns, which keeps its string views valid.
CommandLineOptions ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

// The text is written by hand and nothing ties it to the parser, so a new option needs both a
// branch in ParseCommandLine and an entry here. Neighbouring literals join without a separator, so
// each output line must bring its own "\n".
std::string UsageText(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "  (no option)       start the game with the data folder's save: a new player's first battle, the\n"
           "                    story, the menus and the map, in a window when a display is there; without one\n"
           "                    (or with --headless) the bot plays the battle of the save's location, with the\n"
           "                    battle player's exit codes (2 when the location names no battle)\n"
           "  --level NAME      play a shipped level (\"set-63\", \"M3SmartPuzzles/smart-1\") or a level file "
           "(.json);\n"
           "                    with --mode or --autoplay alone: the level standalone-settings.json names, else\n"
           "                    the first sample level\n"
           "  --mode MODE       classic, smart or line; default: the mode of the level's folder\n"
           "  --battle LEVEL    play a battle: a shipped battle level (\"map-1/level-3\") or a battle level file\n"
           "                    (.json); one line per game turn and a result line; exit code 0 victory (or the\n"
           "                    battle's story moved the player on), 3 defeat, 2 bad input, 4 hang or stuck; with\n"
           "                    --screenshot, a picture of the fight\n"
           "  --editor          the level editor on --level (else the level standalone-settings.json names),\n"
           "                    classic unless --mode, in a window; with --screenshot one picture, then exit\n"
           "  --autoplay        let the bot play the level\n"
           "  --game            the game's start as without options, and headless its entry's lines: load the\n"
           "                    save of the data folder or make a new player's, print what the entry decides, and\n"
           "                    show the main menu \"VeskUI\", or the battle \"VeskMain\" or story \"VeskStory\"\n"
           "                    that is due; with --screenshot, a picture instead\n"
           "  --wave-editor     the developer's wave editor \"VeskMap\" in a window: browse, edit and test the\n"
           "                    enemy waves of the battle levels (edits are written to the level resources);\n"
           "                    --wave-editor=map-M/level-N opens that level; with --screenshot, a picture\n"
           "  --page N          with the game: the menu page to show (0 shop ... 4 settings)\n"
           "  --chest-slot N    with the game: touch chest slot N (0..3) of the map page's chest bar\n"
           "  --map-drag DX,DY  with the game: drag the map page's map by DX,DY world units and let it glide\n"
           "  --map-zoom F      with the game: pinch the map page's map by the factor F (0.5 to 2)\n"
           "  --versus          with the game: search a versus opponent and show the opponent window\n"
           "  --shop-chest LOT  with the game: touch the shop page's tile of the premium chest LOT (\"RareChest\",\n"
           "                    \"EpicChest\", \"LegendaryChest\"), which opens its window\n"
           "  --message TEXT    with the game: a message window over the menu\n"
           "  --dev-menu        with the game: the developer window open over the menu\n"
           "  --unit-cloud N    with --battle and --screenshot: the fight's picture shows the info cloud of\n"
           "                    unit N (the heroes first, then the enemies)\n"
           "  --headless        run without a window: the bot plays in simulated time, one line per move;\n"
           "                    exit code 0 win, 3 out of moves or time, 2 bad input, 4 hang, 1 other error\n"
           "  --data-dir DIR    keep saves and settings in DIR\n"
           "  --seed N          seed the game's random generator\n"
           "  --screenshot FILE write the scene to a PNG (no display needed): after the bot's game with\n"
           "                    --headless or --autoplay, else once the level (or the menu, or the battle) has\n"
           "                    loaded, then exit\n"
           "  --help            show this text\n";
}

}  // namespace Mirelock
