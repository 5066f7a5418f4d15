/*
 * Checks the parser that turns program arguments into a CommandLineOptions. Good input must give
 * Ok and the right fields; bad input must give exactly one error whose text holds a known part,
 * and a table of such cases runs through one parameterised test. The parser is called directly and
 * no game is started, so what a run does with the options is outside these tests. The last test
 * looks for option names in the usage text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"

namespace Mirelock {
namespace {

TEST(CommandLineTest, NoArgumentsGiveDefaults) {
    const CommandLineOptions o = ParseCommandLine({});
    EXPECT_TRUE(o.Ok());
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.dataDir, "");
    // An absent seed is an empty optional, so it stays distinct from a given seed of 0.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.level, "");
    EXPECT_EQ(o.mode, "");
    EXPECT_EQ(o.screenshot, "");
}

TEST(CommandLineTest, ReadsTheLevelOptions) {
    const CommandLineOptions o =
        ParseCommandLine({"--level", "M3SmartPuzzles/smart-2", "--mode=smart", "--autoplay", "--screenshot", "a.png"});
    EXPECT_TRUE(o.Ok());
    EXPECT_EQ(o.level, "M3SmartPuzzles/smart-2");
    EXPECT_EQ(o.mode, "smart");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(ParseCommandLine({"--level=levels/my level.json", "--mode", "classic"}).level, "levels/my level.json");
}

TEST(CommandLineTest, ReadsEveryOptionInBothValueForms) {
    const CommandLineOptions o = ParseCommandLine({"--headless", "--data-dir", "/tmp/m l", "--seed=42", "--help"});
    EXPECT_TRUE(o.Ok());
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.dataDir, "/tmp/m l");
    EXPECT_EQ(o.seed, 42u);

    // 4294967295 is the largest 32-bit unsigned number and must still be read; the table of bad
    // cases has 99999999999, which is beyond it.
    const CommandLineOptions p = ParseCommandLine({"--data-dir=saves", "--seed", "4294967295"});
    EXPECT_EQ(p.dataDir, "saves");
    EXPECT_EQ(p.seed, 4294967295u);
}

TEST(CommandLineTest, ArgvSkipsTheProgramName) {
    // The count includes the program name at index 0, so of 3 entries only two are arguments.
    const char* argv[] = {"mirelock", "--seed", "7"};
    const CommandLineOptions o = ParseCommandLine(3, argv);
    EXPECT_TRUE(o.Ok());
    EXPECT_EQ(o.seed, 7u);
}

// One refused command line and a piece of the message it must give. A piece is enough, so the rest
// of the wording can change without breaking the case.
struct BadCase {
    std::vector<std::string> args;
    std::string errorPart;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BadCase; a failed case then shows its arguments instead of raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (auto& a : c.args) *os << a << ' ';
}

class CommandLineErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineErrorTest, RejectsBadArgumentsWithAReason) {
    const CommandLineOptions o = ParseCommandLine(GetParam().args);
    // Stops here on a wrong count, as the next line reads the first error. One mistake must give
    // one error, not a chain of them.
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NE(o.errors[0].find(GetParam().errorPart), std::string::npos) << o.errors[0];
}

// The mistakes are of several kinds: no value, an empty value, a number with a sign or trailing
// letters, a value on a plain flag, an unknown name, and options that do not go together. For
// example, --unit-cloud 1 is refused with only --battle or only --screenshot, as it needs both.
INSTANTIATE_TEST_SUITE_P(
    Bad, CommandLineErrorTest,
    ::testing::Values(BadCase{{"--seed"}, "needs a value"}, BadCase{{"--seed", "-1"}, "whole number"},
                      BadCase{{"--seed", "12x"}, "whole number"}, BadCase{{"--seed", "99999999999"}, "whole number"},
                      BadCase{{"--data-dir="}, "needs a folder"},
                      BadCase{{"--fullscreen"}, "unknown argument '--fullscreen'"},
                      BadCase{{"--headless=yes"}, "unknown argument"}, BadCase{{"--autoplay=1"}, "unknown argument"},
                      BadCase{{"--level"}, "needs a value"},
                      BadCase{{"--level="}, "needs a level name or a level file"},
                      BadCase{{"--mode", "swirl"}, "--mode needs classic, smart or line, not 'swirl'"},
                      BadCase{{"--screenshot="}, "needs a file name"}, BadCase{{"--battle="}, "needs a battle level"},
                      BadCase{{"--battle", "map-1/level-3", "--level", "set-1"}, "--battle takes only"},
                      BadCase{{"--battle", "map-1/level-3", "--game"}, "--battle takes only"},
                      BadCase{{"--battle", "map-1/level-3", "--mode", "smart"}, "--battle takes only"},
                      BadCase{{"--battle", "b.json", "--screenshot", "f.png", "--unit-cloud", "-1"}, "unit number"},
                      BadCase{{"--battle", "b.json", "--screenshot", "f.png", "--unit-cloud", "2x"}, "unit number"},
                      BadCase{{"--battle", "b.json", "--unit-cloud", "1"}, "goes with --battle and --screenshot"},
                      BadCase{{"--screenshot", "f.png", "--unit-cloud", "1"}, "goes with --battle and --screenshot"},
                      BadCase{{"--wave-editor=map-1/level-0"}, "map-M/level-N"},
                      BadCase{{"--wave-editor=map-1/level-3x"}, "map-M/level-N"},
                      BadCase{{"--wave-editor", "--battle", "map-1/level-3"}, "--wave-editor takes only"},
                      BadCase{{"--editor", "--wave-editor"}, "takes only"},
                      BadCase{{"--editor=1"}, "unknown argument"},
                      BadCase{{"--editor", "--battle", "map-1/level-3"}, "--editor takes only"},
                      BadCase{{"--editor", "--autoplay"}, "--editor takes only"},
                      BadCase{{"--editor", "--game"}, "--editor takes only"},
                      BadCase{{"--editor", "--page", "1"}, "--editor takes only"}));

TEST(CommandLineTest, ReadsTheEditorOptions) {
    const CommandLineOptions o =
        ParseCommandLine({"--editor", "--level", "set-71", "--mode=smart", "--data-dir", "d", "--screenshot=e.png"});
    EXPECT_TRUE(o.Ok());
    EXPECT_TRUE(o.editor);
    EXPECT_EQ(o.level, "set-71");
    EXPECT_EQ(o.mode, "smart");
    EXPECT_EQ(o.screenshot, "e.png");
    EXPECT_FALSE(ParseCommandLine({"--level", "set-71"}).editor);
}

TEST(CommandLineTest, ReadsTheBattleOptions) {
    const CommandLineOptions o =
        ParseCommandLine({"--battle", "map-1/level-3", "--headless", "--autoplay", "--seed=5", "--screenshot=f.png"});
    EXPECT_TRUE(o.Ok());
    EXPECT_EQ(o.battle, "map-1/level-3");
    EXPECT_EQ(ParseCommandLine({"--battle=my battle.json"}).battle, "my battle.json");
    // --screenshot has to be there, since --unit-cloud without it is an error.
    EXPECT_EQ(ParseCommandLine({"--battle", "b.json", "--screenshot", "f.png", "--unit-cloud", "4"}).unitCloud,
              std::optional<int>(4));
}

TEST(CommandLineTest, ReadsTheWaveEditorOptions) {
    const CommandLineOptions plain = ParseCommandLine({"--wave-editor", "--screenshot", "f.png"});
    EXPECT_TRUE(plain.Ok());
    EXPECT_TRUE(plain.waveEditor);
    // The bare flag leaves the level empty and does not take --screenshot as its value.
    EXPECT_EQ(plain.waveLevel, std::nullopt);
    // The first hyphen separates and the second is a minus sign, so map--1/level-1 gives map -1,
    // level 1.
    EXPECT_EQ(ParseCommandLine({"--wave-editor=map--1/level-1"}).waveLevel, std::make_optional(std::make_pair(-1, 1)));
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = UsageText("mirelock");
    // The list is kept by hand: a new option is checked here only after it is added.
    for (const char* opt : {"--headless", "--data-dir", "--seed", "--help", "--level", "--mode", "--autoplay",
                            "--screenshot", "--battle", "--unit-cloud", "--wave-editor", "--editor"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace Mirelock
