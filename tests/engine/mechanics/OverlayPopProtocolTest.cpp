// The overlay pop protocol through the real pop pipeline: removal decided once when the pop starts, the overlays'
// answers walked in attachment order up to the first false, each overlay's own answer, and the counters they raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayScene.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"

namespace MechanicsTest {
namespace {

// The popped token sits at (2, 1). A match pops it with its row neighbours; a neighbour pop takes (1, 1), a purple
// token, alone; a bomb pop has a match bomb as host; a tractor pop takes the token alone.
enum class Kind { Match, Neighbour, Bomb, Tractor };

const std::vector<std::string> kBoard{"BGPRY", "GPRYB", "4YBGP"};
constexpr GridPoint kAt{2, 1};

struct Layer {
    std::string key;
    int level;
    TokenColor crate = TokenColor::All;
};

struct PopCase {
    const char* name;
    std::vector<Layer> layers;  // attached in this order
    Kind kind;
    std::vector<int> after;  // each layer's level afterwards
    bool removed;
    bool ownPop;  // the token's own pop reaction ran
    PuzzleTargetType goal = PuzzleTargetType::Points;
    int counted = 0;
    int cratePops = 0;
};

void PrintTo(const PopCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlayPopProtocolTest : public ::testing::TestWithParam<PopCase> {
protected:
    OverlayScene s;
};

TEST_P(OverlayPopProtocolTest, EachOverlayAnswersItsPopAndTheWalkStopsAtTheFirstFalse) {
    const PopCase& c = GetParam();
    s.Board(kBoard);
    AbstractToken* token = s.At(kAt);
    for (const Layer& layer : c.layers) {
        token->SetLevel(layer.key, layer.level);
        if (layer.crate != TokenColor::All) s.MechanicOf<M3::CrateIntMechanic>(kAt, "Crate")->SetColor(layer.crate);
    }
    int cratePops = 0;
    Platform::ScopedSubscription<AbstractToken*> crates(M3::CrateIntMechanic::CratePopEvent,
                                                        [&](AbstractToken* t) { cratePops += t == token; });
    switch (c.kind) {
        case Kind::Match:
            s.PopCells({{1, 1}, kAt, {3, 1}});
            break;
        case Kind::Neighbour:
            s.PopCells({{1, 1}});
            break;
        case Kind::Bomb:
            s.PopCells({kAt}, s.At({0, 0}));
            break;
        case Kind::Tractor:
            s.PopCells({kAt}, nullptr, true);
            break;
    }
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(s.At(kAt) != token, c.removed);
    for (std::size_t i = 0; i < c.layers.size(); ++i)
        EXPECT_EQ((*token)[c.layers[i].key], c.after[i]) << c.layers[i].key;
    EXPECT_EQ(s.ownPops[token] > 0, c.ownPop);
    if (c.goal != PuzzleTargetType::Points) EXPECT_EQ(s.Counted(c.goal), c.counted);
    EXPECT_EQ(cratePops, c.cratePops);
}

const PopCase kCases[] = {
    // Snow: a layer per pop; it lets the pop through once no snow is left.
    {"SnowMatch", {{"Snow", 2}}, Kind::Match, {1}, false, false},
    {"SnowLastLayer", {{"Snow", 1}}, Kind::Match, {0}, false, true},
    {"SnowNeighbour", {{"Snow", 2}}, Kind::Neighbour, {1}, false, false},
    {"SnowBomb", {{"Snow", 2}}, Kind::Bomb, {1}, false, false},
    {"SnowTractor", {{"Snow", 3}}, Kind::Tractor, {0}, true, true},
    // Ice: only its token's own pops break it; the last layer counts; a broken layer keeps the pop.
    {"IceMatch", {{"Ice", 2}}, Kind::Match, {1}, false, false, PuzzleTargetType::Ice, 0},
    {"IceLastLayer", {{"Ice", 1}}, Kind::Match, {0}, false, false, PuzzleTargetType::Ice, 1},
    {"IceNeighbour", {{"Ice", 2}}, Kind::Neighbour, {2}, false, false, PuzzleTargetType::Ice, 0},
    {"IceBomb", {{"Ice", 1}}, Kind::Bomb, {0}, false, false, PuzzleTargetType::Ice, 1},
    {"IceTractor", {{"Ice", 2}}, Kind::Tractor, {0}, true, true, PuzzleTargetType::Ice, 1},
    // Crate: any neighbour for a plain one, its colour's neighbour for a coloured one; one event per hit.
    {"CrateNeighbour", {{"Crate", 2}}, Kind::Neighbour, {1}, false, false, PuzzleTargetType::Crates, 0, 1},
    {"CrateLastLayer", {{"Crate", 1}}, Kind::Neighbour, {0}, false, false, PuzzleTargetType::Crates, 1, 1},
    {"RedCratePurplePop",
     {{"Crate", 1, TokenColor::Red}},
     Kind::Neighbour,
     {1},
     false,
     false,
     PuzzleTargetType::Crates,
     0,
     0},
    {"PurpleCratePurplePop",
     {{"Crate", 1, TokenColor::Purple}},
     Kind::Neighbour,
     {0},
     false,
     false,
     PuzzleTargetType::Crates,
     1,
     1},
    {"RedCrateBomb", {{"Crate", 2, TokenColor::Red}}, Kind::Bomb, {1}, false, false, PuzzleTargetType::Crates, 0, 1},
    {"CrateTractor", {{"Crate", 3}}, Kind::Tractor, {0}, true, true, PuzzleTargetType::Crates, 1, 1},
    // Chains: a chain per pop of the token; no pop gets past them, not even a tractor's, on a plain token.
    {"ChainsMatch", {{"Fixator", 2}}, Kind::Match, {1}, false, false},
    {"ChainsNeighbour", {{"Fixator", 1}}, Kind::Neighbour, {1}, false, false},
    {"ChainsTractor", {{"Fixator", 3}}, Kind::Tractor, {0}, true, false},
    // Marks that do not shield their token.
    {"BeetleMatch", {{"Beetle", 1}}, Kind::Match, {1}, true, true, PuzzleTargetType::Beetles, 1},
    {"BeetleNeighbour", {{"Beetle", 1}}, Kind::Neighbour, {1}, false, false, PuzzleTargetType::Beetles, 0},
    {"DirtMatch", {{"Dirt", 1}}, Kind::Match, {1}, true, true},
    {"DirtBomb", {{"Dirt", 1}}, Kind::Bomb, {0}, false, true},
    {"FlasherMatch", {{"Flasher", 1}}, Kind::Match, {1}, true, true},
    // The walk in attachment order.
    {"SnowThenIce", {{"Snow", 1}, {"Ice", 1}}, Kind::Match, {0, 0}, false, false, PuzzleTargetType::Ice, 1},
    {"SnowKeepsIce", {{"Snow", 2}, {"Ice", 1}}, Kind::Match, {1, 1}, false, false, PuzzleTargetType::Ice, 0},
    {"IceKeepsSnow", {{"Ice", 1}, {"Snow", 1}}, Kind::Match, {0, 1}, false, false, PuzzleTargetType::Ice, 1},
    {"ChainsKeepSnow", {{"Fixator", 1}, {"Snow", 2}}, Kind::Tractor, {0, 2}, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, OverlayPopProtocolTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A snow heap: its chains hand the pop on to its snow, and its own removal follows its snow only.
TEST_F(OverlaySceneTest, AChainedSnowHeapPassesThePopToItsSnow) {
    struct Case {
        const char* name;
        int snow;
        bool tractor;
        bool removed;
    } cases[] = {{"LastLayer", 1, false, true}, {"TwoLayers", 2, false, false}, {"Tractor", 3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board({"BGPRY", "GPSYB", "RYBGP"});
        auto* heap = dynamic_cast<SnowToken*>(s.At(kAt));
        ASSERT_NE(heap, nullptr);
        heap->ownPops = 0;
        heap->SetLevel("Fixator", 1);
        heap->SetLevel("Snow", c.snow);
        s.PopCells({kAt}, nullptr, c.tractor);
        ASSERT_TRUE(s.scene.Settle());
        EXPECT_EQ((*heap)["Fixator"], 0);
        EXPECT_EQ((*heap)["Snow"], c.tractor ? 0 : c.snow - 1);
        EXPECT_EQ(heap->ownPops, c.removed ? 1 : 0) << "the heap reacts when its snow lets the pop through";
        EXPECT_EQ(s.At(kAt) != heap, c.removed);
    }
}

// The duck takes the pad's pops: it releases its prize and leaves, and the pad's own reaction never runs.
TEST_F(OverlaySceneTest, ADuckTakesItsPadsPopAndReleasesItsPrize) {
    s.Board({"BGPRY", "GPLYB", "RYBGP"});
    AbstractToken* pad = s.At(kAt);
    pad->SetLevel("RubberDuck", 1);
    auto cone = std::make_shared<M3::JsonToken>();
    cone->name = "ConeToken";
    s.MechanicOf<M3::RubberDuckIntMechanic>(kAt, "RubberDuck")->SetJsonToken(cone, false);
    s.PopCells({{1, 1}});
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(s.At(kAt), pad) << "a pad is never removed";
    EXPECT_EQ((*pad)["RubberDuck"], 0);
    EXPECT_EQ(s.CountKind("ConeToken"), 1) << "the prize lands on a plain token";

    // A second pop beside the empty pad releases nothing.
    s.PopCells({{3, 1}});
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(s.CountKind("ConeToken"), 1);
}

// Removal is decided when the pop starts: a token whose last cover breaks in this pop stays, now free, and is
// queued for a match check.
TEST_F(OverlaySceneTest, ATokenFreedDuringItsPopStaysAndIsCheckedForAMatch) {
    for (const char* key : {"Snow", "Ice", "Crate", "Fixator"}) {
        SCOPED_TRACE(key);
        s.Board(kBoard);
        AbstractToken* token = s.At(kAt);
        token->SetLevel(key, 1);
        EXPECT_FALSE(token->CanBeRemovedByThisPop());
        s.PopCells({kAt});
        s.scene.engine->AdvanceFrames(1);
        EXPECT_EQ((*token)[key], 0);
        EXPECT_TRUE(s.Core().GoingToPopAttempt.Contains(token));
        ASSERT_TRUE(s.scene.Settle());
        EXPECT_EQ(s.At(kAt), token);
        EXPECT_TRUE(token->IsFree());
    }
}

}  // namespace
}  // namespace MechanicsTest
