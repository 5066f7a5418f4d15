// The combo storm in the smart swap mode: rockets, boom bombs, square bombs and rainbows dropped at random and
// fired by swaps, pairs and rainbow combos, overlapping.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/control/smart/SmartM3Control.h"
#include "tests/engine/control/ComboStorm.h"

namespace {

ComboStorm::Mode SmartMode() {
    return {"smart",
            [](Platform::SceneObject& coreObject) {
                return coreObject.AddComponent<Quorvane::Match3::Control::SmartM3Control>();
            },
            {"RocketBomb", "BoomBomb", "SquareBomb", "RainbowToken"}};
}

TEST(SmartComboStormTest, SmartBoardsSettleAfterEveryStorm) {
    const ComboStorm::Options options = ComboStorm::OptionsFromEnvironment();
    const ComboStorm::Stats stats = ComboStorm::Run(SmartMode(), options);
    std::cout << "[storm] smart: " << stats.trials << " trials, " << stats.actions << " actions (" << stats.overlapping
              << " overlapping), " << stats.popRequests << " pop requests, " << stats.simulatedSeconds
              << " simulated s in " << stats.cpuSeconds << " s\n";
    EXPECT_EQ(stats.trials, options.trials);
    EXPECT_GT(stats.popRequests, options.trials) << "the specials went off";
    for (const std::string& failure : stats.failures) ADD_FAILURE() << failure;
}

}  // namespace
