// Multicast events: call order, subscriptions changed while raising, and many subscribers coming and going.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/core/Event.h"

namespace {

using Platform::Event;
using Platform::EventToken;

TEST(EventTest, ManySubscribersComingAndGoingKeepTheirOrder) {
    Event<std::vector<int>&> ev;
    std::vector<EventToken> tokens;
    for (int i = 0; i < 1000; ++i) tokens.push_back(ev.Subscribe([i](std::vector<int>& seen) { seen.push_back(i); }));
    std::vector<int> order(1000);
    for (int i = 0; i < 1000; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    std::vector<int> expected;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k % 4 == 3) continue;  // a quarter stays
        ev.Unsubscribe(tokens[static_cast<std::size_t>(order[k])]);
    }
    for (std::size_t k = 3; k < order.size(); k += 4) expected.push_back(order[k]);
    std::sort(expected.begin(), expected.end());
    ev.Unsubscribe(tokens[static_cast<std::size_t>(order[0])]);  // again: ignored
    ev.Unsubscribe(123456);                                      // unknown: ignored
    EXPECT_EQ(ev.ListenerCount(), expected.size());
    std::vector<int> seen;
    ev.Raise(seen);
    EXPECT_EQ(seen, expected);

    const EventToken late = ev.Subscribe([](std::vector<int>& s) { s.push_back(-1); });
    seen.clear();
    ev.Raise(seen);
    EXPECT_EQ(seen.back(), -1) << "a new subscriber comes last";
    for (int v : expected) ev.Unsubscribe(tokens[static_cast<std::size_t>(v)]);
    ev.Unsubscribe(late);
    EXPECT_FALSE(ev.HasListeners());
    seen.clear();
    ev.Raise(seen);
    EXPECT_TRUE(seen.empty());
}

TEST(EventTest, ChangesDuringARaiseFollowTheSnapshotRule) {
    Event<> ev;
    std::vector<int> seen;
    EventToken second = 0;
    EventToken first = 0;
    first = ev.Subscribe([&] {
        seen.push_back(1);
        ev.Unsubscribe(second);                    // a later handler removed mid-raise is not called
        ev.Unsubscribe(first);                     // nor is removing itself a problem
        ev.Subscribe([&] { seen.push_back(4); });  // a new one waits for the next raise
    });
    second = ev.Subscribe([&] { seen.push_back(2); });
    ev.Subscribe([&] { seen.push_back(3); });
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    seen.clear();
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
    EXPECT_EQ(ev.ListenerCount(), 2u);
}

}  // namespace
