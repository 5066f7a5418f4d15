/*
 * Checks three small utilities without a board: a set that remembers insertion order, a weighted
 * random pick and a singleton made on first use. The set is tested first on short written-out
 * cases, then by thousands of random operations mirrored on a plain vector, with order and
 * membership compared each time. The pick draws from one global generator, so tests whose result
 * could depend on the draws seed it first. The singleton test resets the static instance and its
 * counter before use, since both outlive a single test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/OrderedSet.h"
#include "engine/core/RandomUtils.h"
#include "engine/core/SimpleSingleton.h"
#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"
#include "platform/random/EngineRandom.h"

namespace {

using Platform::EngineRandom;
using Platform::GridPoint;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Utils::CollectionUtils::OrderedSet;
using Quorvane::Match3::Utils::CollectionUtils::RandomUtils;

// Copies the set in iteration order, so one vector comparison checks content and order together.
// The hash and equality parameters let it accept the sets with custom ones too.
template <class T, class H, class E>
std::vector<T> Elements(const OrderedSet<T, H, E>& set) {
    return {set.begin(), set.end()};
}

// ---------------------------------------------------------------- OrderedSet

TEST(OrderedSetTest, AddKeepsFirstPlaceAndRejectsDuplicates) {
    OrderedSet<int> set;
    EXPECT_TRUE(set.Add(3));
    EXPECT_TRUE(set.Add(1));
    EXPECT_TRUE(set.Add(2));
    EXPECT_FALSE(set.Add(3));
    EXPECT_EQ(Elements(set), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(set.Count(), 3);
    EXPECT_FALSE(set.IsReadOnly());
}

// Removing "b" moves "c" from index 2 to 1, and adding "b" again puts it at 2 and not back at 1. A
// failed removal must leave the order alone.
TEST(OrderedSetTest, RemoveThenReAddMovesToTheEnd) {
    OrderedSet<std::string> set{"a", "b", "c"};
    EXPECT_FALSE(set.Remove("x"));
    EXPECT_EQ(Elements(set), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(set.Remove("b"));
    EXPECT_FALSE(set.Contains("b"));
    EXPECT_EQ(set.IndexOf("c"), 1);  // later elements move up one place
    EXPECT_TRUE(set.Add("b"));
    EXPECT_EQ(Elements(set), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(set.IndexOf("b"), 2);
    EXPECT_EQ(set.IndexOf("x"), -1);
}

TEST(OrderedSetTest, IndexingFollowsInsertionOrder) {
    OrderedSet<GridPoint> set;
    // Sorted by neither x nor y, so a container that ordered its elements by value would fail
    // here.
    const std::vector<GridPoint> points = {{4, 0}, {0, 0}, {2, 7}, {1, 1}, {0, 3}};
    for (GridPoint p : points) set.Add(p);
    for (int i = 0; i < set.Count(); ++i) EXPECT_EQ(set[i], points[static_cast<std::size_t>(i)]) << i;
    // Five points make 0 to 4 the valid indexes; -1 and 5 are the nearest ones outside on either
    // side.
    EXPECT_THROW(set.Item(-1), std::out_of_range);
    EXPECT_THROW(set.Item(5), std::out_of_range);
    try {
        set.Item(9);
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()).rfind("i:", 0), 0u) << e.what();
    }
}

TEST(OrderedSetTest, CopyToWritesInOrderFromTheIndex) {
    OrderedSet<int> set{5, 6, 7};
    std::vector<int> out(5, 0);
    // Three elements from index 1 fill places 1 to 3 and leave both ends at 0. Starting at 3 would
    // need places 3 to 5 of a vector of 5, so the call below must throw.
    set.CopyTo(out, 1);
    EXPECT_EQ(out, (std::vector<int>{0, 5, 6, 7, 0}));
    EXPECT_THROW(set.CopyTo(out, 3), std::out_of_range);
}

TEST(OrderedSetTest, CopiesAndMovesAreIndependentAndKeepWorking) {
    OrderedSet<int> original{1, 2, 3};
    OrderedSet<int> copy = original;
    // The copy is changed by a removal and an addition, so anything still shared with the original
    // would show up in either list.
    copy.Remove(2);
    copy.Add(9);
    EXPECT_EQ(Elements(original), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Elements(copy), (std::vector<int>{1, 3, 9}));

    OrderedSet<int> moved = std::move(copy);
    EXPECT_TRUE(moved.Remove(3));  // the membership table still points into the moved list
    // Adding 3 again places it last: {1, 3, 9} becomes {1, 9} and then {1, 9, 3}.
    EXPECT_TRUE(moved.Add(3));
    EXPECT_EQ(Elements(moved), (std::vector<int>{1, 9, 3}));

    moved.Clear();
    EXPECT_EQ(moved.Count(), 0);
    EXPECT_FALSE(moved.Contains(1));
    EXPECT_TRUE(moved.Add(1));
}

struct CaseInsensitiveEqual {
    bool operator()(const std::string& a, const std::string& b) const {
        // The form of std::equal that takes both ends returns false for strings of different
        // length instead of reading past the shorter one.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    }
};
// Must agree with the equality above: strings that compare equal need the same hash, or a lookup
// by table would miss them. The parameter is taken by value because it is lowercased in place.
struct CaseInsensitiveHash {
    std::size_t operator()(std::string s) const {
        for (char& c : s) c = static_cast<char>(std::tolower(c));
        return std::hash<std::string>{}(s);
    }
};

TEST(OrderedSetTest, GivenEqualityDecidesMembership) {
    OrderedSet<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> set{CaseInsensitiveEqual{}};
    // "Ice" is the stored form; the other spellings below must all find that one element,
    // including for removal.
    EXPECT_TRUE(set.Add("Ice"));
    EXPECT_FALSE(set.Add("ICE"));
    EXPECT_TRUE(set.Contains("ice"));
    EXPECT_EQ(set.IndexOf("iCe"), 0);
    EXPECT_TRUE(set.Remove("ICE"));
    EXPECT_EQ(set.Count(), 0);
}

// Sets past a handful of elements answer membership from a table; random adds and removes must keep both the
// order and the answers of a plain list, on small and large sets, with colliding hashes and with hashes alike in
// their low bits.
struct CollidingHash {
    // Leaves at most seven different hashes for the values used here, so with a range of 600 about
    // 86 values share each one.
    std::size_t operator()(int v) const { return static_cast<std::size_t>(v % 7); }
};
// Like the addresses of objects of one size: distinct hashes whose low bits are all alike.
struct AlignedHash {
    // The lowest ten bits are always zero: 1 gives 1024 and 2 gives 2048. A table that picked its
    // slot from those bits alone would put every value in the same one.
    std::size_t operator()(int v) const { return static_cast<std::size_t>(v) * 1024; }
};

// Applies the same random operations to the set and to a vector, and compares the two. The set
// must be empty on entry because the model starts empty. The seed is fixed, so a failing step can
// be reached again.
template <class Set>
void PlayAgainstAList(Set& set, int range, int steps, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> model;
    for (int step = 0; step < steps; ++step) {
        const int v = static_cast<int>(random() % static_cast<unsigned>(range));
        const auto at = std::find(model.begin(), model.end(), v);
        // One draw in three removes and the rest add. Once the values have been drawn a few times,
        // about two thirds of the range is present, so both operations meet present and absent
        // values.
        if (random() % 3 == 0) {
            // The return value must tell whether the element was there. `at` is still valid here,
            // because the model is changed only after the check.
            ASSERT_EQ(set.Remove(v), at != model.end()) << "step " << step;
            if (at != model.end()) model.erase(at);
        } else {
            ASSERT_EQ(set.Add(v), at == model.end()) << "step " << step;
            if (at == model.end()) model.push_back(v);
        }
        ASSERT_EQ(set.Count(), static_cast<int>(model.size()));
        // The full comparison searches the vector once for each value in the range, so it runs
        // every 50 steps while the count is checked at each one.
        if (step % 50 == 0) {
            ASSERT_EQ(Elements(set), model) << "step " << step;
            for (int probe = 0; probe < range; ++probe)
                ASSERT_EQ(set.Contains(probe), std::find(model.begin(), model.end(), probe) != model.end()) << probe;
        }
    }
    EXPECT_EQ(Elements(set), model);
    // The last element has the largest index, so it would show a position that was not moved down
    // after earlier removals.
    if (!model.empty()) EXPECT_EQ(set.IndexOf(model.back()), static_cast<int>(model.size()) - 1);
}

TEST(OrderedSetTest, ManyAddsAndRemovesKeepTheOrderAndMembershipOfAList) {
    struct Case {
        int range;
        int steps;
    };
    // Each range is played with the default hash and both awkward ones, with a different seed for
    // each.
    for (const Case c : {Case{6, 400}, Case{40, 2000}, Case{600, 6000}}) {
        OrderedSet<int> set;
        PlayAgainstAList(set, c.range, c.steps, static_cast<unsigned>(c.range));
        OrderedSet<int, CollidingHash> colliding;
        PlayAgainstAList(colliding, c.range, c.steps, static_cast<unsigned>(c.range) + 1);
        OrderedSet<int, AlignedHash> aligned;
        PlayAgainstAList(aligned, c.range, c.steps, static_cast<unsigned>(c.range) + 2);
        // The cleared set is used for another run against an empty model, so anything left over
        // from the first run would show as a wrong answer from Add or Remove.
        set.Clear();
        EXPECT_TRUE(set.Empty());
        EXPECT_FALSE(set.Contains(1));
        PlayAgainstAList(set, c.range, c.steps / 2, 99);
    }
}

TEST(OrderedSetTest, AWalkReachesElementsAddedDuringIt) {
    OrderedSet<int> set{1, 2};
    std::vector<int> seen;
    // The loop takes end() once, before the first step, so that iterator must still mean the end
    // after the set has grown. 1 adds 3, 2 adds 5, 3 adds 7 and so on up to 31, which adds 63; 47
    // and 63 are not below 40, so the walk stops.
    for (int v : set) {
        seen.push_back(v);
        if (v < 40) set.Add(v * 2 + 1);  // grows past the table threshold while walking
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 5, 7, 11, 15, 23, 31, 47, 63}));
    EXPECT_EQ(*std::prev(set.end()), 63);
}

// ---------------------------------------------------------------- RandomUtils

int PickIndex(const std::vector<int>& weights) {
    // Picks among the positions 0 to n-1 instead of the weights, so the result tells equal weights
    // apart.
    std::vector<int> indexes(weights.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<int>(i);
    return RandomUtils::Random(indexes, [&](int i) { return weights[static_cast<std::size_t>(i)]; });
}

TEST(RandomUtilsTest, DegenerateWeightsAlwaysPickTheSameElement) {
    struct Case {
        std::vector<int> weights;
        int expected;
    };
    // With a positive weight present, only that element can win, wherever the zeros stand. When
    // all weights are zero, the last element is taken, so {0, 0} gives 1.
    const Case cases[] = {
        {{0, 0, 5}, 2}, {{5, 0}, 0}, {{0, 0}, 1}, {{0}, 0}, {{7}, 0}, {{0, 4, 0, 0}, 1}, {{2, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Many seeds are tried because a single one could give the expected element by luck.
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            EngineRandom::Global().Seed(seed);
            ASSERT_EQ(PickIndex(c.weights), c.expected) << "seed " << seed << ", case with " << c.weights.size();
        }
    }
}

TEST(RandomUtilsTest, EmptySequenceGivesTheNoneValue) {
    // An empty sequence has nothing to return, so each element type has its own stand-by result:
    // 0, TokenColor::All or a null pointer.
    EXPECT_EQ(RandomUtils::Random(std::vector<int>{}, [](int) { return 1; }), 0);
    EXPECT_EQ(RandomUtils::Random(std::vector<TokenColor>{}, [](TokenColor) { return 1; }), TokenColor::All);
    EXPECT_EQ(RandomUtils::Random(std::vector<const char*>{}, [](const char*) { return 1; }), nullptr);
}

TEST(RandomUtilsTest, DrawsOncePerElementOverTheRunningSum) {
    const std::vector<int> weights = {3, 0, 1, 4, 0};
    EngineRandom::Global().Seed(99);
    // A separate generator with the same seed lets the loop below repeat the draws one for one.
    EngineRandom reference(99);
    const int pick = PickIndex(weights);

    int sum = 0;
    int expected = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const int next = sum + weights[i];
        // Each element replaces the choice so far with a chance of its weight over the new sum.
        // For weights 3, 0, 1, 4, 0 the sums are 3, 3, 4, 8, 8. The second element draws below 3
        // and needs at least 3, so a zero weight after a positive one cannot win.
        if (reference.Range(0, next) >= sum) expected = static_cast<int>(i);
        sum = next;
    }
    EXPECT_EQ(pick, expected);
    // Equal states show that the same draws were made, including those for zero weights. Skipping
    // one would change later results for the same seed.
    EXPECT_EQ(EngineRandom::Global().State(), reference.State());
}

TEST(RandomUtilsTest, PicksInProportionToWeight) {
    EngineRandom::Global().Seed(7);
    const std::vector<TokenColor> colors = {TokenColor::Red, TokenColor::Blue};
    int red = 0;
    const int rounds = 8000;
    for (int i = 0; i < rounds; ++i)
        if (RandomUtils::Random(colors, [](TokenColor c) { return c == TokenColor::Red ? 3 : 1; }) == TokenColor::Red)
            ++red;
    // Weights 3 and 1 give red 3/4 of the picks. Over 8000 rounds the standard deviation is about
    // 0.005, so the margin is some six times that.
    EXPECT_NEAR(static_cast<double>(red) / rounds, 0.75, 0.03);
}

// ---------------------------------------------------------------- SimpleSingleton

int gConstructed = 0;

class CountingSingleton : public Assets::Quorvane::Common::Utils::SimpleSingleton<CountingSingleton> {
public:
    CountingSingleton() { ++gConstructed; }
    int value = 0;
};

TEST(SimpleSingletonTest, InstanceIsCreatedOnceOnFirstUse) {
    // Drops any instance made earlier, so that the first call below has to construct one and the
    // count starts from a known point.
    CountingSingleton::instance.reset();
    gConstructed = 0;
    CountingSingleton& first = CountingSingleton::Instance();
    // Written through one reference and read through the other, to show shared state as well as
    // equal addresses.
    first.value = 42;
    CountingSingleton& second = CountingSingleton::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.value, 42);
    EXPECT_EQ(gConstructed, 1);
}

}  // namespace
