// The versus service the app falls back on without its own: the fixed replies, each after its delay, and a fresh
// default opponent with its own rank on every call.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/versus/VeskAPIService.h"
#include "game/shell/FileUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"
#include "tests/game/shell/ShellFixture.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Versus::IVeskAPIService;
using Mirelock::Battlefield::Versus::NullAPIService;
using Mirelock::Battlefield::Versus::VeskAPIService;

// The fake replies arrive through coroutines over simulated time, so each test starts a call, runs
// frames to just short of the delay, and then past it. The two optional fields tell "no reply yet"
// from a reply.
class VersusServiceTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        // The service is kept in static state, so it is dropped before and after each test. An
        // instance left by another test would otherwise be handed out here.
        VeskAPIService::Reset();
    }
    void TearDown() override {
        VeskAPIService::Reset();
        ShellTestBase::TearDown();
    }
    // Starts the call; its reply lands in `reply` when it comes.
    template <class T>
    static void Call(Platform::Task<T> call, std::optional<T>& reply) {
        // The old reply is cleared first. Otherwise a value left by the previous call would pass
        // for the new one.
        reply.reset();
        Platform::Async::Start(Keep(std::move(call), reply));
    }
    template <class T>
    static Platform::Task<> Keep(Platform::Task<T> call, std::optional<T>& reply) {
        // The task is taken by value and so lives in the coroutine's frame until it finishes. The
        // reply is only a reference, so its target must outlive the call; the fixture's fields do.
        reply = co_await call;
    }

    std::optional<std::string> text;
    std::optional<bool> flag;
};

TEST_F(VersusServiceTest, WithoutTheAppsServiceTheFakeRepliesAfterItsDelays) {
    IVeskAPIService& service = VeskAPIService::GetVesk();
    EXPECT_NE(dynamic_cast<NullAPIService*>(&service), nullptr) << "no \"VeskAPIServiceImpl\" resource ships";
    // A second request gives the same object, so the reference taken above stays usable throughout
    // the test.
    EXPECT_EQ(&VeskAPIService::GetVesk(), &service) << "kept for the app's run";

    Call(service.IsAvailable(), flag);
    // The reply is due after one second: it is absent at 0.9 s and there at 1.1 s.
    Frames(0.9f);
    EXPECT_FALSE(flag.has_value()) << "a second's wait";
    Frames(0.2f);
    EXPECT_EQ(flag, true);

    Call(service.GetMyPlayer(), text);
    // The player's reply is due sooner, between 0.4 s and 0.6 s.
    Frames(0.4f);
    EXPECT_FALSE(text.has_value());
    Frames(0.2f);
    ASSERT_TRUE(text.has_value());
    // Parsed JSON is compared, so spacing in the reply does not matter. The reply to the end of
    // the match below is compared as exact text.
    EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json({{"rank", 95}}));

    Call(service.StartPVPMatch(VeskAPIService::kPlayerId, VeskAPIService::kOpponentId), text);
    Frames(0.6f);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json({{"battleId", "cx42"}}));

    // The capture starts just before the last call, so the logged line can only come from ending
    // the match.
    Platform::LogCapture log;
    Call(service.EndPVPMatch("cx42", VeskAPIService::kOpponentId), text);
    Frames(0.6f);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, R"({"winnerId":"player42"})");
    EXPECT_TRUE(log.Contains("end pvp match: cx42, winner: player42"));
}

TEST_F(VersusServiceTest, EveryOpponentIsAFreshDefaultSaveWithItsOwnRank) {
    IVeskAPIService& service = VeskAPIService::GetVesk();
    std::vector<int> ranks;
    for (int i = 0; i < 6; ++i) {
        Call(service.GetEnemyJson(), text);
        Frames(0.9f);
        EXPECT_FALSE(text.has_value());
        Frames(0.2f);
        ASSERT_TRUE(text.has_value());
        const auto opponent = Mirelock::App::Utils::FileUtils::Deserialize<Mirelock::Json::VeskSaveJson>(*text);
        // The rank has to fall within 111 to 129, both ends included.
        EXPECT_GE(opponent.pvpRank, 111);
        EXPECT_LE(opponent.pvpRank, 129);
        EXPECT_FALSE(opponent.knightsMap.empty()) << "a new game's heroes";
        ranks.push_back(opponent.pvpRank);
    }
    // The check fails only if all six ranks equal the first one. Single repeats are allowed, since
    // random ranks from so small a range can coincide.
    EXPECT_NE(std::count(ranks.begin(), ranks.end(), ranks.front()), 6) << "a new rank each time";
}

}  // namespace
}  // namespace BattleTest
