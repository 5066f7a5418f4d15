// Start boosters: which tokens the chosen keys put on the board, how they fly in, and when there is no room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/M3StartBoosters.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "tests/engine/control/ControlScene.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::M3StartBoosters;

// Places boosters on small boards and checks the board model, the flight on screen and the
// recorded spending calls. A booster takes over its cell in the model at once, while the token it
// replaces stays visible until the flight lands. Tests therefore read the model right after
// placing, but advance the scene before they check final positions or that the old token is
// hidden.
class StartBoostersTest : public ::testing::Test {
protected:
    // Counts what the board model holds, so a replaced token that is still on screen during a
    // flight is not included.
    std::map<std::string, int> Kinds() const {
        std::map<std::string, int> kinds;
        for (const auto& [p, t] : s.scene.board->Tokens()) ++kinds[std::string(t->TypeName())];
        return kinds;
    }
    // Lets every flight land.
    void Land() { s.scene.Advance(3.0f); }

    ControlTest::ControlScene s;
};

// One set of keys with the tokens it should place. Bombs stands for two BombMatch5, and
// RainbowBomb for one RainbowToken plus one BombMatch6.
struct KeysCase {
    const char* name;
    std::vector<std::string> keys;
    int rainbows, bombs5, bombs6;
    // Keys expected to be spent once each, however many tokens they place; their order does not
    // matter.
    std::vector<std::string> spent;
};

TEST_F(StartBoostersTest, ChosenKeysPlaceTheirTokensOnce) {
    const std::vector<KeysCase> cases{
        {"BombsAndRainbow", {"Bombs", "Rainbow"}, 1, 2, 0, {"Rainbow", "Bombs"}},
        {"RainbowBomb", {"RainbowBomb"}, 1, 0, 1, {"RainbowBomb"}},
        {"UnlistedKey", {"Hammer"}, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Load({"RGBY", "GBYR", "BYRG", "YRGB"});
        // Forgets the calls recorded so far, so spending from the previous case is not counted in
        // this one.
        s.scene.display.calls.clear();
        M3StartBoosters boosters(c.keys);
        boosters.AddBoosters();
        // The list is used up by the first call, which is why the second call further down has
        // nothing to place.
        EXPECT_TRUE(boosters.boosters.empty());
        Land();
        const auto placed = Kinds();
        // A copy, because operator[] adds a zero entry for a missing kind, and that would upset
        // the later comparison with placed.
        auto kinds = placed;
        EXPECT_EQ(kinds["RainbowToken"], c.rainbows);
        EXPECT_EQ(kinds["BombMatch5"], c.bombs5);
        EXPECT_EQ(kinds["BombMatch6"], c.bombs6);
        EXPECT_EQ(s.scene.TokenCount(), 16) << "each booster replaces one plain token";
        // The RainbowBomb case expects no spending of Rainbow, so a key must not be counted when
        // it is only the start of a longer one.
        for (const char* key : {"Rainbow", "Bombs", "RainbowBomb", "Hammer"}) {
            const int expected = std::count(c.spent.begin(), c.spent.end(), key) ? 1 : 0;
            EXPECT_EQ(s.scene.display.Count(std::string("SpendByKey ") + key), expected) << key;
        }
        boosters.AddBoosters();
        EXPECT_EQ(Kinds(), placed) << "a second call places nothing";
    }
}

// The board has one plain token. The first BombMatch5 takes it, and the second finds only the
// BombMatch4 and the bomb just placed, neither of which may be replaced.
TEST_F(StartBoostersTest, SecondBombWithoutRoomIsLoggedAndTheKeyStillSpentOnce) {
    s.Load({"R4"});
    s.scene.display.calls.clear();
    Platform::LogCapture log;
    M3StartBoosters boosters({"Bombs"});
    boosters.AddBoosters();
    Land();
    EXPECT_TRUE(log.Contains("No more space for booster: BombMatch5"));
    EXPECT_EQ(Kinds()["BombMatch5"], 1);
    EXPECT_EQ(Kinds()["BombMatch4"], 1);
    EXPECT_EQ(s.scene.display.Count("SpendByKey Bombs"), 1);
}

TEST_F(StartBoostersTest, BoosterFliesUpFromBelowAndLandsOnItsCell) {
    s.Load({"R"});
    // Pointer and position are taken before the booster is placed, because afterwards this cell
    // returns the bomb.
    AbstractToken* plain = s.At({0, 0});
    const Platform::Vec3 home = plain->Node().Position();
    const float plainZ = plain->Node().LocalPosition().z;
    ASSERT_TRUE(M3StartBoosters::AddBooster("BombMatch5", nullptr, false));
    AbstractToken* bomb = s.At({0, 0});
    ASSERT_NE(bomb, plain);
    EXPECT_LT(bomb->Node().Position().y, home.y) << "starts below the board";
    EXPECT_TRUE(plain->Object().ActiveSelf()) << "the replaced token stays on screen during the flight";
    Land();
    EXPECT_NEAR(bomb->Node().Position().x, home.x, 1e-3f);
    EXPECT_NEAR(bomb->Node().Position().y, home.y, 1e-3f);
    EXPECT_FLOAT_EQ(bomb->Node().LocalPosition().z, plainZ);
    EXPECT_FALSE(plain->Object().ActiveSelf()) << "back in the pool once landed";
}

// The landing is noticed by the replaced token going inactive, and the time until then is compared
// with the expected flight length.
TEST_F(StartBoostersTest, BoosterSwingsOutOnABalloonPathAndLandsByItsLength) {
    s.Load({"R"});
    AbstractToken* plain = s.At({0, 0});
    const Platform::Vec3 home = plain->Node().Position();
    ASSERT_TRUE(M3StartBoosters::AddBooster("BombMatch5", nullptr, false));
    AbstractToken* bomb = s.At({0, 0});
    const float distance = Platform::Distance(bomb->Node().Position(), home);
    const float start = Platform::FrameClock::Time();
    float swing = 0.0f;
    ASSERT_TRUE(s.scene.engine->RunUntil(
        [&] {
            // Keeps the widest sideways distance from the home column; a straight rise would leave
            // it near zero.
            swing = std::max(swing, std::fabs(bomb->Node().Position().x - home.x));
            return !plain->Object().ActiveSelf();
        },
        3.0f));
    EXPECT_GT(swing, 20.0f) << "not a straight rise";
    // The flight lasts 0.7 seconds or 0.00113 seconds per unit of distance, whichever is longer.
    // The two meet at about 619 units, and 1000 units would take 1.13 seconds. Two frames of
    // tolerance cover the frame steps.
    EXPECT_NEAR(Platform::FrameClock::Time() - start, std::max(0.7f, 0.00113f * distance), 2.0f / 60.0f);
}

TEST_F(StartBoostersTest, ClearingTheBoardMidFlightPoolsTheReplacedToken) {
    s.Load({"R"});
    AbstractToken* plain = s.At({0, 0});
    ASSERT_TRUE(M3StartBoosters::AddBooster("BombMatch5", nullptr, false));
    // Well under the shortest flight of 0.7 seconds, so the board is cleared while the bomb is
    // still in the air.
    s.scene.Advance(0.1f);
    ASSERT_TRUE(plain->Object().ActiveSelf());
    s.scene.core->Clear();
    EXPECT_FALSE(plain->Object().ActiveSelf());
}

// Only the G at (1, 0) can be replaced, so the first booster succeeds and the second is refused
// although the R is still there.
TEST_F(StartBoostersTest, FixedColourCellsAreNeverTaken) {
    s.Load({"RG"}, 20, R"("fixedColorCells":[{"x":0,"y":0}])");
    AbstractToken* kept = s.At({0, 0});
    // Makes sure the level text really set up the fixed colour; without it the test would prove
    // nothing about such cells.
    ASSERT_GT(s.scene.board->GetCell({0, 0})->GetLevel("FixedColorCell"), 0);
    EXPECT_TRUE(M3StartBoosters::AddBooster("BombMatch5", nullptr, false));
    EXPECT_FALSE(M3StartBoosters::AddBooster("BombMatch5", nullptr, false));
    Land();
    EXPECT_EQ(s.At({0, 0}), kept);
    EXPECT_EQ(s.At({1, 0})->TypeName(), "BombMatch5");
}

TEST_F(StartBoostersTest, SingleKeysAndNames) {
    struct Case {
        const char* key;
        const char* kind;
    };
    // Bomb9 has no token kind, so its case checks that no BombMatch5 appears.
    for (const Case& c : {Case{"Bomb5", "BombMatch5"}, Case{"Bomb6", "BombMatch6"}, Case{"Bomb9", nullptr}}) {
        SCOPED_TRACE(c.key);
        s.Load({"RG"});
        M3StartBoosters().AddBooster(std::string_view(c.key));
        Land();
        EXPECT_EQ(Kinds()[c.kind ? c.kind : "BombMatch5"], c.kind ? 1 : 0);
    }
    s.Load({"RG"});
    // Takes the token's type name directly instead of a booster key.
    M3StartBoosters().AddBoosterByName("RainbowToken");
    Land();
    EXPECT_EQ(Kinds()["RainbowToken"], 1);
}

}  // namespace
}  // namespace CoreTest
