#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"

namespace Platform {
namespace {

// A key with == but no std::hash: lookups fall back to scanning.
struct PlainKey {
    int id;
    bool operator==(const PlainKey&) const = default;
};
static_assert(!StdHashable<PlainKey>);
static_assert(StdHashable<GridPoint>);

template <class Map>
std::string Order(const Map& map) {
    std::string text;
    for (const auto& entry : map) text += entry.first + "=" + std::to_string(entry.second) + " ";
    return text;
}

TEST(OrderedMapTest, IteratesInInsertionOrderAcrossEraseAndReinsert) {
    OrderedMap<std::string, int> map;
    map["c"] = 1;
    map["a"] = 2;
    map.insert_or_assign("b", 3);
    EXPECT_EQ(Order(map), "c=1 a=2 b=3 ");
    // Assigning a present key keeps its place; erasing keeps the others in order.
    map.insert_or_assign("c", 10);
    EXPECT_EQ(Order(map), "c=10 a=2 b=3 ");
    EXPECT_EQ(map.erase("a"), 1u);
    EXPECT_EQ(map.erase("a"), 0u);
    EXPECT_EQ(Order(map), "c=10 b=3 ");
    // A key put back goes to the end.
    map["a"] = 4;
    EXPECT_EQ(Order(map), "c=10 b=3 a=4 ");
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(map.values(), (std::vector<int>{10, 3, 4}));
}

TEST(OrderedMapTest, LookupsAndMissingKeys) {
    OrderedMap<GridPoint, std::string> map{{{1, 2}, "x"}, {{0, 0}, "y"}};
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(map.contains({1, 2}));
    EXPECT_FALSE(map.contains({2, 1}));
    EXPECT_EQ(map.at({0, 0}), "y");
    EXPECT_THROW(map.at({5, 5}), std::out_of_range);
    EXPECT_EQ(map.get({5, 5}), nullptr);
    EXPECT_EQ(map.find({5, 5}), map.end());
    EXPECT_FALSE(map.try_emplace({1, 2}, "z").second);
    EXPECT_EQ(map.at({1, 2}), "x");
    // operator[] on a missing key inserts a default value at the end.
    EXPECT_EQ(map[GridPoint(3, 3)], "");
    EXPECT_EQ(map.keys().back(), GridPoint(3, 3));
    auto next = map.erase(map.find({1, 2}));
    EXPECT_EQ(next->first, GridPoint(0, 0));
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains({0, 0}));
}

TEST(OrderedMapTest, KeysWithoutHashWork) {
    OrderedMap<PlainKey, int> map;
    map[PlainKey{3}] = 30;
    map[PlainKey{1}] = 10;
    map[PlainKey{2}] = 20;
    map.erase(PlainKey{1});
    map[PlainKey{1}] = 11;
    std::vector<int> ids;
    for (const auto& [key, value] : map) ids.push_back(key.id * 100 + value);
    EXPECT_EQ(ids, (std::vector<int>{330, 220, 111}));
    EXPECT_EQ(map.at(PlainKey{2}), 20);
}

TEST(OrderedMapTest, CopiesAreIndependentAndMovesLeaveTheSourceEmpty) {
    OrderedMap<std::string, int> original{{"a", 1}, {"b", 2}};
    OrderedMap<std::string, int> copy = original;
    copy.erase("a");
    copy["c"] = 3;
    EXPECT_EQ(Order(original), "a=1 b=2 ");
    EXPECT_EQ(Order(copy), "b=2 c=3 ");
    // The copy's index points into its own entries.
    copy.at("b") = 20;
    EXPECT_EQ(original.at("b"), 2);

    OrderedMap<std::string, int> moved = std::move(copy);
    EXPECT_EQ(moved.at("c"), 3);
    moved["d"] = 4;
    EXPECT_EQ(Order(moved), "b=20 c=3 d=4 ");
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
    EXPECT_FALSE(copy.contains("c"));
    copy = original;
    EXPECT_EQ(copy, original);
}

}  // namespace
}  // namespace Platform
