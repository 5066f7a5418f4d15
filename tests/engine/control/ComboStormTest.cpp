// The combo storm in the classic swap mode: match bombs, the rolling ball and rainbows fired every way at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "ComboStorm.h"

namespace {

ComboStorm::Mode ClassicMode() {
    return {"classic",
            [](Platform::SceneObject& coreObject) {
                return coreObject.AddComponent<Quorvane::Match3::Control::ClassicM3Control>();
            },
            {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch7", "BombMatch4Ball", "RainbowToken"}};
}

TEST(ComboStormTest, ClassicBoardsSettleAfterEveryStorm) {
    // A failure names its seed: MIRELOCK_STORM_SEED=<seed> MIRELOCK_STORM_TRIALS=1 replays that trial alone.
    const ComboStorm::Options options = ComboStorm::OptionsFromEnvironment();
    const ComboStorm::Stats stats = ComboStorm::Run(ClassicMode(), options);
    std::cout << "[storm] classic: " << stats.trials << " trials, " << stats.actions << " actions ("
              << stats.overlapping << " overlapping), " << stats.popRequests << " pop requests, "
              << stats.simulatedSeconds << " simulated s in " << stats.cpuSeconds << " s\n";
    EXPECT_EQ(stats.trials, options.trials);
    if (options.trials >= 100) EXPECT_GT(stats.overlapping, options.trials / 5) << "actions overlap often enough";
    for (const std::string& failure : stats.failures) ADD_FAILURE() << failure;
}

}  // namespace

namespace {

TEST(ComboStormTest, TheChecksSeeALeftMarkADoublePopAndAHole) {
    ComboStorm::StormScene s(ClassicMode());
    ASSERT_TRUE(s.Reset(4, 4));
    ComboStorm::Detail::FillPlain(s, 4, 4, 5);
    EXPECT_EQ(ComboStorm::Detail::Check(s, true, Platform::Log::ErrorCount()), "");
    auto& board = *s.scene.board;
    board.MarkAsMoving(board.GetToken({1, 1}), "storm check");
    s.pops[7] = 2;
    board.RemoveByPoint({2, 3});
    const std::string problems = ComboStorm::Detail::Check(s, false, Platform::Log::ErrorCount());
    for (const char* part : {"did not settle", "still marked moving", "token 7 popped 2 times", "empty cell (2, 3)"})
        EXPECT_NE(problems.find(part), std::string::npos) << part << " in: " << problems;
}

}  // namespace

namespace {

// The bot loads the next level the moment the goals are met, while bombs and cascades are still under way.
TEST(ComboStormTest, LoadingALevelMidStormLeavesACleanBoard) {
    ComboStorm::StormScene s(ClassicMode());
    ComboStorm::Options o;
    std::vector<std::string> failures;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        ASSERT_TRUE(s.Reset(o.width, o.height));
        Platform::Random::Seed(seed);
        ComboStorm::Detail::FillPlain(s, o.width, o.height, s.scene.core->colors);
        for (int i = 0; i < 4; ++i) s.PlaceSpecial(ComboStorm::Detail::RandomPoint(o.width, o.height), "BombMatch7");
        const std::string action = ComboStorm::Detail::Act(s, ClassicMode(), o, true);
        s.scene.Advance(Platform::Random::Range(0.0f, 0.5f));
        const int errorsBefore = Platform::Log::ErrorCount();
        ASSERT_TRUE(s.Reset(o.width, o.height));
        // The old level's pops end with it; only the new level counts.
        s.pop->started = s.pop->finished = s.pop->killedEarly = 0;
        s.pops.clear();
        s.scene.Advance(2.0f);
        const std::string problems = ComboStorm::Detail::Check(s, s.Quiet(), errorsBefore);
        if (!problems.empty()) failures.push_back("seed " + std::to_string(seed) + ": " + action + " -> " + problems);
    }
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace
