// Multicast events: call order, subscriptions changed while raising, and many subscribers coming and going.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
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

// What a handler does to the event in the middle of a raise of four handlers (it is the second): which handlers this
// raise still calls, and which the next raise calls.
struct MidRaiseCase {
    const char* name;
    void (*act)(Event<>& ev, std::vector<int>& seen, std::vector<EventToken>& tokens);
    std::vector<int> thisRaise;
    std::vector<int> nextRaise;
};

TEST(EventTest, ChangesMadeByAHandlerMidRaise) {
    const MidRaiseCase cases[] = {
        {"nothing", [](Event<>&, std::vector<int>&, std::vector<EventToken>&) {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"clear then subscribe",
         [](Event<>& ev, std::vector<int>& seen, std::vector<EventToken>&) {
             ev.Clear();
             ev.Subscribe([&seen] { seen.push_back(5); });
             ev.Subscribe([&seen] { seen.push_back(6); });
         },
         {1, 2},
         {5, 6}},
        {"unsubscribe all but the last",
         [](Event<>& ev, std::vector<int>&, std::vector<EventToken>& tokens) {
             for (int i = 0; i < 3; ++i) ev.Unsubscribe(tokens[static_cast<std::size_t>(i)]);
         },
         {1, 2, 4},
         {4}},
        {"raise again inside",
         [](Event<>& ev, std::vector<int>& seen, std::vector<EventToken>&) {
             static int depth = 0;
             if (depth > 0) return;
             ++depth;
             seen.push_back(0);
             ev.Raise();
             --depth;
         },
         {1, 2, 0, 1, 2, 3, 4, 3, 4},
         {1, 2, 0, 1, 2, 3, 4, 3, 4}},
        {"assign another event's subscriptions",
         [](Event<>& ev, std::vector<int>& seen, std::vector<EventToken>&) {
             Event<> other;
             other.Subscribe([&seen] { seen.push_back(7); });
             ev = other;
         },
         {1, 2},
         {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> ev;
        std::vector<int> seen;
        std::vector<EventToken> tokens;
        bool acted = false;
        tokens.push_back(ev.Subscribe([&] { seen.push_back(1); }));
        tokens.push_back(ev.Subscribe([&] {
            seen.push_back(2);
            if (acted) return;
            acted = true;
            c.act(ev, seen, tokens);
        }));
        tokens.push_back(ev.Subscribe([&] { seen.push_back(3); }));
        tokens.push_back(ev.Subscribe([&] { seen.push_back(4); }));
        ev.Raise();
        EXPECT_EQ(seen, c.thisRaise);
        seen.clear();
        acted = false;
        ev.Raise();
        // The second raise acts again where the action is repeatable ("nothing", "raise again inside").
        EXPECT_EQ(seen, c.nextRaise);
    }
}

// A handler may destroy the event it is raised by: the handlers after it are not called, and the running one
// lives until it returns (it still reads its own captures).
TEST(EventTest, AHandlerMayDestroyTheEventItIsRaisedBy) {
    auto ev = std::make_unique<Event<int>>();
    std::vector<int> seen;
    auto keepAlive = std::make_shared<int>(42);
    ev->Subscribe([&](int v) { seen.push_back(v); });
    ev->Subscribe([&, keepAlive](int v) {
        ev.reset();
        seen.push_back(*keepAlive + v);
    });
    ev->Subscribe([&](int v) { seen.push_back(-v); });
    ev->Raise(1);
    EXPECT_EQ(ev, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{1, 43}));
    EXPECT_EQ(keepAlive.use_count(), 1) << "the handler went with the event once the raise was over";
}

// A throwing handler ends the raise; the event is as usable as before, and removals made during the raise are
// tidied once no raise runs.
TEST(EventTest, AThrowingHandlerLeavesTheEventUsable) {
    Event<> ev;
    std::vector<int> seen;
    std::vector<EventToken> tokens;
    for (int i = 0; i < 20; ++i) tokens.push_back(ev.Subscribe([&seen, i] { seen.push_back(i); }));
    const EventToken thrower = ev.Subscribe([&] {
        for (int i = 0; i < 19; ++i) ev.Unsubscribe(tokens[static_cast<std::size_t>(i)]);
        throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(ev.Raise(), std::runtime_error);
    EXPECT_EQ(seen.size(), 20u);
    ev.Unsubscribe(thrower);
    EXPECT_EQ(ev.ListenerCount(), 1u);
    seen.clear();
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<int>{19}));
}

}  // namespace
