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
    EXPECT_FALSE(o.seed.has_value());
}

TEST(CommandLineTest, ReadsEveryOptionInBothValueForms) {
    const CommandLineOptions o = ParseCommandLine({"--headless", "--data-dir", "/tmp/m l", "--seed=42", "--help"});
    EXPECT_TRUE(o.Ok());
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.help);
    EXPECT_EQ(o.dataDir, "/tmp/m l");
    EXPECT_EQ(o.seed, 42u);

    const CommandLineOptions p = ParseCommandLine({"--data-dir=saves", "--seed", "4294967295"});
    EXPECT_EQ(p.dataDir, "saves");
    EXPECT_EQ(p.seed, 4294967295u);
}

TEST(CommandLineTest, ArgvSkipsTheProgramName) {
    const char* argv[] = {"mirelock", "--seed", "7"};
    const CommandLineOptions o = ParseCommandLine(3, argv);
    EXPECT_TRUE(o.Ok());
    EXPECT_EQ(o.seed, 7u);
}

struct BadCase {
    std::vector<std::string> args;
    std::string errorPart;
};
void PrintTo(const BadCase& c, std::ostream* os) {
    for (auto& a : c.args) *os << a << ' ';
}

class CommandLineErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineErrorTest, RejectsBadArgumentsWithAReason) {
    const CommandLineOptions o = ParseCommandLine(GetParam().args);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NE(o.errors[0].find(GetParam().errorPart), std::string::npos) << o.errors[0];
}

INSTANTIATE_TEST_SUITE_P(Bad, CommandLineErrorTest,
                         ::testing::Values(BadCase{{"--seed"}, "needs a value"},
                                           BadCase{{"--seed", "-1"}, "whole number"},
                                           BadCase{{"--seed", "12x"}, "whole number"},
                                           BadCase{{"--seed", "99999999999"}, "whole number"},
                                           BadCase{{"--data-dir="}, "needs a folder"},
                                           BadCase{{"--fullscreen"}, "unknown argument '--fullscreen'"},
                                           BadCase{{"--headless=yes"}, "unknown argument"}));

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = UsageText("mirelock");
    for (const char* opt : {"--headless", "--data-dir", "--seed", "--help"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace Mirelock
