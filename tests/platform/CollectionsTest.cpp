/*
 * Checks the seeded shuffle, random pick, min/max and ordering helpers on small fixed lists. The
 * random tests give two generators the same seed: one drives the helper while the other replays
 * the expected draws, so results can be compared exactly. The selection and ordering tests use
 * lists with repeated keys, since ties are where an unstable or last-wins version would give
 * another answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/grid/Collections.h"

namespace Platform {
namespace {

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
    return v;
}

TEST(ShuffleTest, SeededShuffleIsRepeatableAndAPermutation) {
    std::vector<int> a = Iota(20);
    std::vector<int> b = Iota(20);
    EngineRandom first(77);
    EngineRandom second(77);
    Shuffle(a, first);
    Shuffle(b, second);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Iota(20));
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(20));
}

TEST(ShuffleTest, DrawsOnceFromTheEndPerPosition) {
    // The stream shape is part of the contract: Range(0, i + 1) for i = n-1 down to 1, nothing else.
    std::vector<std::string> items{"a", "b", "c", "d", "e"};
    std::vector<std::string> expected = items;
    EngineRandom rng(3);
    EngineRandom mirror(3);
    Shuffle(items, rng);
    // Replays the shuffle by hand: five items mean four draws, with upper bounds 5, 4, 3 and 2.
    // Equal generator states afterwards show that no extra number was drawn.
    for (int i = 4; i >= 1; --i)
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(mirror.Range(0, i + 1))]);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(rng.State(), mirror.State());

    // With one item the index starts at 0, below the last position that draws, so the state stays
    // put.
    std::vector<int> single{9};
    RandomState before = rng.State();
    Shuffle(single, rng);
    EXPECT_EQ(rng.State(), before);
}

TEST(RandomItemTest, UniformIndexFromOneDraw) {
    const std::vector<char> items{'x', 'y', 'z'};
    EngineRandom rng(11);
    EngineRandom mirror(11);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(RandomItem(items, rng), items[static_cast<std::size_t>(mirror.Range(0, 3))]);
    std::array<int, 4> counts{};
    for (int i = 0; i < 4000; ++i) ++counts[static_cast<std::size_t>(RandomIndex(4, rng))];
    // 4000 draws over 4 indexes average 1000 each; the fixed seed makes the counts repeat from run
    // to run.
    for (int count : counts) EXPECT_NEAR(count, 1000, 150);
    EXPECT_THROW(RandomItem(std::vector<int>{}, rng), std::out_of_range);
}

struct Unit {
    std::string name;
    int hp;
    bool operator==(const Unit&) const = default;
};

TEST(MinMaxByTest, FirstOfEqualKeysWins) {
    const std::vector<Unit> units{{"a", 5}, {"b", 2}, {"c", 9}, {"d", 2}, {"e", 9}};
    EXPECT_EQ(MinBy(units, &Unit::hp)->name, "b");
    EXPECT_EQ(MaxBy(units, &Unit::hp)->name, "c");
    // The smallest negated key is -9, held by c and e, so c wins as the earlier one.
    EXPECT_EQ(MinBy(units, [](const Unit& u) { return -u.hp; })->name, "c");
    const std::vector<Unit> none;
    EXPECT_EQ(MinBy(none, &Unit::hp), none.end());
    EXPECT_EQ(MaxBy(none, &Unit::hp), none.end());
}

TEST(OrderByTest, StableForEqualKeys) {
    const std::vector<Unit> units{{"a", 5}, {"b", 2}, {"c", 9}, {"d", 2}, {"e", 5}};
    auto names = [](const std::vector<Unit>& list) {
        std::string text;
        for (const Unit& u : list) text += u.name;
        return text;
    };
    EXPECT_EQ(names(OrderBy(units, &Unit::hp)), "bdaec");
    // Ties keep their list order in both directions: a stays before e and b before d. Reversing
    // the ascending result would give "ceadb" instead.
    EXPECT_EQ(names(OrderByDescending(units, &Unit::hp)), "caebd");
    EXPECT_EQ(names(units), "abcde");
}

}  // namespace
}  // namespace Platform
