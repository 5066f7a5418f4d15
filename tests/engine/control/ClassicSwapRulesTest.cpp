// Swap resolution and bomb choice of the classic control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlScene.h"

namespace ControlTest {
namespace {

using TokenList = Ctl::IControl::TokenList;

// A list of n distinct non-null tokens (only the count matters to the name and the bomb rule).
TokenList TokensOf(ControlScene& s, int n) {
    TokenList list;
    for (const auto& [p, t] : s.scene.board->Tokens()) {
        // Tested before the push, so n = 0 gives an empty list. A board with fewer than n tokens
        // gives a shorter list without complaint, which is why the caller asserts the size.
        if (static_cast<int>(list.size()) == n) break;
        list.push_back(t);
    }
    return list;
}

struct RunCase {
    int length;
    bool makesBomb;
    const char* name;
};

class BombChoiceTest : public ControlSceneTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(BombChoiceTest, RunLengthNamesTheBomb) {
    // Two rows of nine give 18 tokens, enough for the longest case of 9.
    s.Load({"RGBYPRGBY", "GBYPRGBYP"});
    const RunCase& c = GetParam();
    TokenList list = TokensOf(s, c.length);
    ASSERT_EQ(static_cast<int>(list.size()), c.length);
    Ctl::PopContext pop;
    EXPECT_EQ(s.control->IsCreatesBomb(pop, list, list.front()), c.makesBomb);
    // The name is asked for only when a bomb is due, so the empty name of the length 3 case is
    // never compared.
    if (c.makesBomb) EXPECT_EQ(s.control->GetBombTokenName(list, pop), c.name);
}

// Three tokens make no bomb and 4 to 7 each have their own kind. Length 9 gives BombMatch7 again,
// so longer runs must not produce a name for which no maker exists.
INSTANTIATE_TEST_SUITE_P(Lengths, BombChoiceTest,
                         ::testing::Values(RunCase{3, false, ""}, RunCase{4, true, "BombMatch4"},
                                           RunCase{5, true, "BombMatch5"}, RunCase{6, true, "BombMatch6"},
                                           RunCase{7, true, "BombMatch7"}, RunCase{9, true, "BombMatch7"}));

TEST_F(ControlSceneTest, NoBombFromBombHostsOrOnceTheGoalsAreMet) {
    s.Load({"4RRRR@"});
    // The four red tokens at x = 1 to 4 are long enough for a bomb, so each refusal below comes
    // from the host or the finished goals and not from the length. The match bomb stands at x = 0
    // and the rainbow at x = 5.
    TokenList run{s.At({1, 0}), s.At({2, 0}), s.At({3, 0}), s.At({4, 0})};
    Ctl::PopContext pop;
    EXPECT_TRUE(s.control->IsCreatesBomb(pop, run, nullptr));
    EXPECT_FALSE(s.control->IsCreatesBomb(pop, run, s.At({0, 0})));  // a match bomb
    EXPECT_FALSE(s.control->IsCreatesBomb(pop, run, s.At({5, 0})));  // a rainbow
    // Set last, because finished goals refuse every host and would hide the reason for the two
    // refusals above.
    s.Core().PuzzleValues()->IsComplete = true;
    EXPECT_FALSE(s.control->IsCreatesBomb(pop, run, s.At({1, 0})));
}

TEST_F(ControlSceneTest, CreateBombReplacesTheHostAndLocksItBesideCollateralBlasts) {
    s.Load({"RRRRG", "GBYPB"});
    AbstractToken* host = s.At({0, 1});
    // Rows are given from the top down, so y = 1 is the first string and (4,1) is the green token
    // at its end, outside the run.
    TokenList run{host, s.At({1, 1}), s.At({2, 1}), s.At({3, 1})};
    Ctl::PopContext pop;
    // The third argument holds tokens hit beside the run. With one entry the new bomb starts
    // locked; the second call passes none and gets an unlocked bomb.
    Ctl::IBombLockable* bomb = s.control->CreateBomb(run, host, {s.At({4, 1})}, pop);
    ASSERT_NE(bomb, nullptr);
    AbstractToken* made = s.At({0, 1});
    ASSERT_NE(made, host);
    EXPECT_EQ(made->TypeName(), "BombMatch4");
    // The bomb drops the red of its run and counts as every colour.
    EXPECT_EQ(made->Color(), TokenColor::All);
    EXPECT_TRUE(bomb->IsBombLocked());

    Ctl::IBombLockable* free = s.control->CreateBomb(run, s.At({1, 1}), {}, pop);
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->IsBombLocked());
}

TEST_F(ControlSceneTest, BombLandsOnTheNextRemovableTokenOfTheRun) {
    s.Load({"RRRRG", "GBYPB"});
    AbstractToken* first = s.At({0, 1});
    first->SetLevel("Dirt", 2);  // this pop cannot remove it
    Ctl::ClassicM3Control::TokenSet run{first, s.At({1, 1}), s.At({2, 1}), s.At({3, 1})};
    // No scene time passes after this call, so the bomb must be placed within TryPop itself. The
    // first token only loses a level and keeps its cell, so the bomb moves on to (1,1).
    s.pop->TryPop(run);
    AbstractToken* atFirst = s.At({0, 1});
    AbstractToken* atSecond = s.At({1, 1});
    EXPECT_EQ(atFirst, first);
    ASSERT_NE(atSecond, nullptr);
    EXPECT_EQ(atSecond->TypeName(), "BombMatch4");
}

// Which requests a swap of the tokens at (0,0) and (1,0) produces: (host kind or "run", launch, double rainbow).
struct SwapCase {
    const char* name;
    // Top row first, so the swapped cells (0,0) and (1,0) are the first two characters of the last
    // string.
    std::vector<std::string> rows;
    // Compared in order as well as content; an empty list means that the swap asks for no pop at
    // all.
    std::vector<std::string> expected;
};

class FillPopContextsTest : public ControlSceneTest, public ::testing::WithParamInterface<SwapCase> {};

// Turns a request into comparable text, such as "run 3" for three tokens without a host or
// "RainbowToken launch Green" for a rainbow fired at a colour. The token count is added only
// without a host, so these cases do not check how many tokens a bomb request holds.
std::string Describe(const Ctl::PopContext& c) {
    std::string text = c.host ? std::string(c.host->TypeName()) : std::string("run");
    if (c.isLaunchRainbow) text += " launch " + std::string(Platform::EnumName(c.Color));
    if (c.isDoubleRainbow) text += " double";
    if (!c.host) text += " " + std::to_string(c.tokens.Count());
    return text;
}

TEST_P(FillPopContextsTest, RequestsFollowTheSwapRules) {
    const SwapCase& c = GetParam();
    s.Load(c.rows);
    AbstractToken* a = s.At({0, 0});
    AbstractToken* b = s.At({1, 0});
    M3Core::MyScanResult runA;
    M3Core::MyScanResult runB;
    // The runs after the model swap, as the pipeline scans them.
    s.scene.board->SwapTokensInModel(a, b);
    for (AbstractToken* t : *s.Core().Scanner()->ScanFor3(a).set) runA.set.push_back(t);
    for (AbstractToken* t : *s.Core().Scanner()->ScanFor3(b).set) runB.set.push_back(t);
    std::vector<std::shared_ptr<Ctl::PopContext>> contexts;
    s.control->FillPopContexts(a, b, runA, runB, contexts);
    std::vector<std::string> got;
    for (const auto& ctx : contexts) got.push_back(Describe(*ctx));
    EXPECT_EQ(got, c.expected);
}

// The special cases use boards on which the swap makes no run, so just the specials account for
// the requests. A rainbow beside a bomb adds no request of its own, two bombs give one each in
// swap order, and two rainbows share a single one.
INSTANTIATE_TEST_SUITE_P(
    Combinations, FillPopContextsTest,
    ::testing::Values(SwapCase{"PlainMakesRun", {"BYPB", "GRGG"}, {"run 3"}},
                      SwapCase{"PlainWithoutRun", {"BGYP", "RBGY"}, {}},
                      SwapCase{"RainbowWithColour", {"RBPY", "@GYG"}, {"RainbowToken launch Green"}},
                      SwapCase{"RainbowWithBombFiresOnlyTheBomb", {"RBPY", "@4YB"}, {"BombMatch4"}},
                      SwapCase{"BombWithPlain", {"RBPY", "4GYB"}, {"BombMatch4"}},
                      SwapCase{"BombWithBombFiresBoth", {"RBPY", "45YB"}, {"BombMatch4", "BombMatch5"}},
                      SwapCase{"TwoRainbowsClearTheBoard", {"RBPY", "@@YB"}, {"RainbowToken double"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DelayCase {
    const char* name;
    std::string row;
    bool doubleRainbow;
    float expected;  // host at (0,0), target at (3,0)
};

class DelayTest : public ControlSceneTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, DelayGrowsWithDistanceFromBlastHosts) {
    const DelayCase& c = GetParam();
    s.Load({c.row});
    Ctl::PopContext pop;
    pop.isDoubleRainbow = c.doubleRainbow;
    // The target is three cells away, so 0.3 for the bomb works out at 0.1 a cell and 0.15 for the
    // double rainbow at half that. Both rainbow cases use the same row, so the flag in the context
    // alone makes the difference.
    EXPECT_FLOAT_EQ(s.control->GetDelayToToken(s.At({0, 0}), s.At({3, 0}), &pop), c.expected);
    // Without a host there is no distance to measure and the delay is zero, whatever the context
    // says.
    EXPECT_FLOAT_EQ(s.control->GetDelayToToken(nullptr, s.At({3, 0}), &pop), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Hosts, DelayTest,
                         ::testing::Values(DelayCase{"Bomb", "6GYB", false, 0.3f},
                                           DelayCase{"PlainMatch", "RGYB", false, 0.0f},
                                           DelayCase{"RainbowLaunch", "@GYB", false, 0.0f},
                                           DelayCase{"DoubleRainbow", "@GYB", true, 0.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlSceneTest, MakersNameTheModeKindsAndMakeTokensOfThatKind) {
    s.Load({"RGB"});
    const auto makers = s.control->TokenMakers();
    // The size and the entries at both ends and at index 4 are fixed here, so adding or reordering
    // a maker means changing these checks too.
    ASSERT_EQ(makers.size(), 24u);
    EXPECT_EQ(makers.front().first, "BombMatch4");
    EXPECT_EQ(makers[4].first, "RainbowToken");
    EXPECT_EQ(makers.back().first, "Cooler");
    for (const char* kind : {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch7", "RainbowToken"}) {
        // Frees the cell first, as each kind is made at the same point as the one before it.
        s.scene.board->RemoveByPoint({0, 0});
        AbstractToken* made = s.scene.board->AddByPoint({0, 0}, kind);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->TypeName(), kind);
        EXPECT_NE(dynamic_cast<Ctl::IBombLockable*>(made), nullptr) << kind;
    }
}

}  // namespace
}  // namespace ControlTest
