// Seeded random boards: holes, crates and pops anywhere; once gravity settles every cell that tokens can reach
// by falling straight or sliding diagonally is filled, nothing is left marked moving and every token is drawn
// on its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "GravitySceneFixture.h"

namespace GravityTest {
namespace {

constexpr int kSide = 9;

struct Trial {
    std::set<GridPoint> hidden;
    std::set<GridPoint> crates;
    std::vector<GridPoint> pops;
    bool longTweens = false;
};

Trial MakeTrial(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    Trial t;
    t.longTweens = (rng() & 1u) != 0;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            const int roll = percent(rng);
            if (roll < 12)
                t.hidden.insert({x, y});
            else if (roll < 16)
                t.crates.insert({x, y});
        }
    std::vector<GridPoint> open;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            if (!t.hidden.count({x, y}) && !t.crates.count({x, y})) open.push_back({x, y});
    std::shuffle(open.begin(), open.end(), rng);
    const int count = std::uniform_int_distribution<int>(1, 25)(rng);
    open.resize(std::min<std::size_t>(open.size(), static_cast<std::size_t>(count)));
    t.pops = open;
    return t;
}

// Cells fed from above the top: open top-row cells, and every open cell straight or diagonally below one.
std::set<GridPoint> Reachable(const Trial& t) {
    auto open = [&](GridPoint p) {
        return p.x >= 0 && p.x < kSide && p.y >= 0 && p.y < kSide && !t.hidden.count(p) && !t.crates.count(p);
    };
    std::set<GridPoint> reached;
    std::vector<GridPoint> todo;
    for (int x = 0; x < kSide; ++x)
        if (open({x, kSide - 1})) todo.push_back({x, kSide - 1});
    while (!todo.empty()) {
        const GridPoint p = todo.back();
        todo.pop_back();
        if (!reached.insert(p).second) continue;
        for (GridPoint d : {GridPoint::S, GridPoint::SW, GridPoint::SE})
            if (open(p + d) && !reached.count(p + d)) todo.push_back(p + d);
    }
    return reached;
}

template <class G>
void RunTrials(GravityScene<G>& s, unsigned trials) {
    // Frames as long as a one-cell move: simulated time runs as fast as the steps allow.
    s.UseFrames(0.2f);
    for (unsigned seed = 1; seed <= trials; ++seed) {
        const Trial t = MakeTrial(seed);
        Platform::Random::Seed(seed);
        s.Load(kSide, kSide, t.hidden, t.longTweens);
        for (GridPoint p : t.crates) s.scene.board->GetToken(p)->SetLevel("Crate", 1);
        s.Pop(t.pops);
        ASSERT_TRUE(s.Settle(200.0f)) << "seed " << seed << "\n" << s.Picture();

        std::ostringstream failure;
        for (GridPoint p : Reachable(t))
            if (!s.scene.board->GetToken(p)) failure << " empty " << p;
        for (const auto& [p, token] : s.scene.board->Tokens()) {
            const CellController* cell = s.scene.board->GetCell(p);
            if (!cell || !cell->IsVisible() || cell->Token != token || token->Point != p) failure << " misplaced " << p;
            if (token->isMoving) failure << " moving " << p;
            const Platform::Vec3 drawn = token->Node().LocalPosition();
            const Platform::Vec3 home = s.gravity->TEST_Map[p];
            if (std::abs(drawn.x - home.x) > 1e-2f || std::abs(drawn.y - home.y) > 1e-2f) failure << " adrift " << p;
        }
        if (!s.scene.board->movingTokens.Empty()) failure << " moving set not empty";
        for (int x = 0; x < kSide; ++x)
            if (s.gravity->TEST_TopStack[x] != 0) failure << " top stack " << x;
        ASSERT_TRUE(failure.str().empty())
            << "seed " << seed << (t.longTweens ? " long" : " short") << ":" << failure.str() << "\n"
            << s.Picture();
    }
}

// `usual`, or MIRELOCK_PROPERTY_TRIALS when set (the sanitizer run plays fewer).
unsigned TrialsOr(unsigned usual) {
    const char* trials = std::getenv("MIRELOCK_PROPERTY_TRIALS");
    return trials ? static_cast<unsigned>(std::stoul(trials)) : usual;
}

TEST(GravityPropertyTest, RandomBoardsSettleFullAndStill) {
    GravityScene<Recording<M3Gravity>> s;
    RunTrials(s, TrialsOr(1000));
}

TEST(GravityPropertyTest, RandomBoardsSettleFullAndStillWithTheStaggeredVariant) {
    // Same moves with other timing; fewer trials keep the suite quick.
    GravityScene<Recording<M3GravityAdvanced>> s;
    RunTrials(s, TrialsOr(300));
}

}  // namespace
}  // namespace GravityTest
