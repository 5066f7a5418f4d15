/*
 * Runs the platform demo into a string and checks its printed lines: their number and times, that
 * a seed repeats its run, and that the objects move.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/lib/Demo.h"

namespace Mirelock {
namespace {

std::vector<std::string> RunDemo(std::uint32_t seed) {
    std::ostringstream out;
    DemoOptions options;
    options.seed = seed;
    options.out = &out;
    EXPECT_EQ(RunPlatformDemo(options), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DemoTest, PrintsPositionsEveryHalfSecondForThreeSeconds) {
    const auto lines = RunDemo(1);
    ASSERT_EQ(lines.size(), 9u);  // title, t = 0 .. 3 in halves, closing line
    for (int k = 0; k <= 6; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k) + 1];
        // Integer division gives the seconds and an odd k the half: k = 3 gives t=1.50, six
        // characters, on the line at index 4 because the title is at 0.
        EXPECT_EQ(line.substr(0, 6), "t=" + std::to_string(k / 2) + (k % 2 ? ".50" : ".00")) << line;
        for (const char* name : {"Orbiter (", "Hopper (", "Glider ("}) EXPECT_NE(line.find(name), std::string::npos);
    }
    EXPECT_EQ(lines.back(), "done after 180 frames");
}

TEST(DemoTest, SameSeedReplaysTheSameRunAndAnotherSeedStartsElsewhere) {
    EXPECT_EQ(RunDemo(5), RunDemo(5));
    // Index 1 is the line for t = 0, so the two seeds must differ from the start.
    EXPECT_NE(RunDemo(5)[1], RunDemo(6)[1]);
}

TEST(DemoTest, ObjectsMoveOverTime) {
    const auto lines = RunDemo(2);
    // The first six characters are the time, which would differ even if nothing moved.
    EXPECT_NE(lines[1].substr(6), lines[2].substr(6));
    EXPECT_NE(lines[6].substr(6), lines[7].substr(6));
}

}  // namespace
}  // namespace Mirelock
