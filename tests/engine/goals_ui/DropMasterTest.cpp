// Coin drops: shares per coin, when they arrive, and drops larger than the coins at hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/goals_ui/DropMaster.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace {

using Drops::DropMaster;

// Collects every report of the static drop event. That event outlives the fixture and the handler
// captures this, so the destructor has to unsubscribe. Its body runs before the members are
// destroyed, so no report can reach a dead vector.
class DropMasterTest : public ::testing::Test {
protected:
    DropMasterTest() {
        _token = DropMaster::ResourceDroppedEvent.Subscribe([this](const std::string& id, int amount) {
            reported.push_back(amount);
            ids.push_back(id);
        });
    }
    ~DropMasterTest() override { DropMaster::ResourceDroppedEvent.Unsubscribe(_token); }

    // A master with `coins` coins, its counter at the origin.
    DropMaster* Master(int coins) {
        const Platform::ObjectTemplate coin("Coin", [](Platform::SceneObject&) {});
        // The settings are applied while the object is being built, so the coin queue is already
        // full when Instantiate returns.
        const Platform::ObjectTemplate master("Drops", [coin, coins](Platform::SceneObject& o) {
            auto* m = o.AddComponent<DropMaster>();
            m->animatedCoinTemplate = coin;
            m->maxCoins = coins;
        });
        auto* made = engine.Instantiate(master)->GetComponent<DropMaster>();
        made->target = Platform::Ref<Platform::SceneObject>(engine.CreateObject("Counter"));
        return made;
    }
    int Sum() const {
        int sum = 0;
        for (int r : reported) sum += r;
        return sum;
    }

    Platform::Engine engine;
    std::vector<int> reported;
    std::vector<std::string> ids;

private:
    Platform::EventToken _token = 0;
};

TEST_F(DropMasterTest, EachCoinReportsItsShareAndTheLastOneTheRest) {
    struct Case {
        int coins, amount;
        std::vector<int> shares;
    };
    // The share is a whole-number division and the last coin takes what is left: 12 over 5 coins
    // is 2 each, and the last brings 12 - 4 * 2 = 4. With 3 over 5 the share is 0, yet those coins
    // still report, so there are five reports.
    for (const Case& c : {Case{5, 12, {2, 2, 2, 2, 4}}, Case{5, 3, {0, 0, 0, 0, 3}}, Case{1, 7, {7}}}) {
        reported.clear();
        DropMaster* master = Master(50);
        EXPECT_EQ(master->coinsQueue.size(), 50u);
        master->DropCoins("Souls", {0, 300, 0}, c.coins, c.amount);
        EXPECT_TRUE(reported.empty()) << "nothing before the coins arrive";
        engine.Advance(3.0f);
        EXPECT_EQ(Sum(), c.amount);
        EXPECT_EQ(reported.size(), c.shares.size());
        EXPECT_EQ(master->coinsQueue.size(), 50u) << "the coins are back for the next drop";
    }
    EXPECT_EQ(ids.back(), "Souls");
}

TEST_F(DropMasterTest, ACoinFliesAt650UnitsASecondAfterItsScatter) {
    DropMaster* master = Master(3);
    // No scatter distance and equal duration bounds take the chance out of the flight. The coin
    // starts exactly 650 units from the counter, so its arrival can be pinned between 1.25 s and
    // 1.35 s.
    master->spread = 0;
    master->minAnimDuration = master->maxAnimDuration = 1.0f;
    master->DropCoins("CrystalShards", {650, 0, 0}, 1, 10);
    engine.Advance(1.25f);
    EXPECT_TRUE(reported.empty());
    engine.Advance(0.1f);
    EXPECT_EQ(reported, std::vector<int>{10});
}

TEST_F(DropMasterTest, NoCoinsFlyNothing) {
    DropMaster* master = Master(3);
    // With zero coins the amount is not reported at all, and no share is computed by dividing by
    // zero.
    master->DropCoins("Souls", {0, 100, 0}, 0, 10);
    engine.Advance(3.0f);
    EXPECT_TRUE(reported.empty());
}

TEST_F(DropMasterTest, CoinsThatCannotFlyStillCountTheirShares) {
    DropMaster* master = Master(2);
    // Five coins are asked for but the queue holds two. The share is still 10 / 5 = 2, and the
    // last flying coin also brings the shares of the missing three.
    master->DropCoins("Souls", {0, 200, 0}, 5, 10);
    engine.Advance(3.0f);
    EXPECT_EQ(reported.size(), 2u) << "two coins fly";
    EXPECT_EQ(Sum(), 10) << "the three that could not fly went with the last";
    reported.clear();
    master->DropCoins("Souls", {0, 200, 0}, 2, 4);
    // With no coin to carry it, the whole amount comes as one report before the call returns. The
    // 4 of the earlier drop arrives later, which makes 10.
    master->DropCoins("Souls", {0, 200, 0}, 2, 6);  // every coin is in flight
    EXPECT_EQ(reported, std::vector<int>{6}) << "reported at once";
    engine.Advance(3.0f);
    EXPECT_EQ(Sum(), 10);
}

}  // namespace
