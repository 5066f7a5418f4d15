/*
 * Keeps channels and scheduled notifications in one state object, created on first use, that the
 * static methods share. Schedule appends an entry, the cancel methods erase entries, and Poll sets
 * an entry's displayed flag once its fire time is reached, then raises the event. Pending and
 * displayed entries sit in one list and are told apart by that flag alone. The code takes no lock,
 * so calls belong on the thread that polls.
 */
#include "platform/notify/NotificationCenter.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Platform {
namespace {

struct CenterState {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> notifications;  // pending and displayed
    // Last id handed out. Schedule increments before use, so the first id is 1; Reset leaves the
    // counter alone, so an old id does not match a later notification.
    int nextId = 0;
    Event<const LocalNotification&> received;
};

CenterState& State() {
    static CenterState state;
    return state;
}

}  // namespace

bool NotificationCenter::HasChannel(std::string_view id) {
    const auto& channels = State().channels;
    return std::any_of(channels.begin(), channels.end(), [&](const NotificationChannel& c) { return c.id == id; });
}

// A channel whose id is already present is replaced in place, which keeps ids unique and
// registration order unchanged.
void NotificationCenter::RegisterChannel(NotificationChannel channel) {
    auto& channels = State().channels;
    for (auto& c : channels) {
        if (c.id == channel.id) {
            c = std::move(channel);
            return;
        }
    }
    channels.push_back(std::move(channel));
}

std::vector<NotificationChannel> NotificationCenter::Channels() {
    return State().channels;
}

int NotificationCenter::Schedule(std::string_view channel, std::string_view title, std::string_view text,
                                 std::string_view largeIcon, DateTime fireTime) {
    auto& s = State();
    if (!HasChannel(channel)) Log::Warning("Notification on an unregistered channel: " + std::string(channel));
    const int id = ++s.nextId;
    s.notifications.push_back(LocalNotification{id, std::string(channel), std::string(title), std::string(text),
                                                std::string(largeIcon), fireTime, false});
    return id;
}

void NotificationCenter::Cancel(int id) {
    std::erase_if(State().notifications, [id](const LocalNotification& n) { return n.id == id; });
}

void NotificationCenter::CancelAllDisplayed() {
    std::erase_if(State().notifications, [](const LocalNotification& n) { return n.displayed; });
}

void NotificationCenter::CancelAll() {
    State().notifications.clear();
}

std::vector<LocalNotification> NotificationCenter::Pending() {
    std::vector<LocalNotification> out;
    for (const auto& n : State().notifications)
        if (!n.displayed) out.push_back(n);
    return out;
}

std::vector<LocalNotification> NotificationCenter::Displayed() {
    std::vector<LocalNotification> out;
    for (const auto& n : State().notifications)
        if (n.displayed) out.push_back(n);
    return out;
}

Event<const LocalNotification&>& NotificationCenter::Received() {
    return State().received;
}

void NotificationCenter::Poll() {
    auto& s = State();
    const DateTime now = UtcClock::Now();
    // Holds copies, because a handler may cancel or schedule and so shift or reallocate the stored
    // list while the events are being raised.
    std::vector<LocalNotification> fired;
    for (auto& n : s.notifications) {
        // A fire time equal to now counts as due. The flag is set before handlers run, so a nested
        // Poll does not fire the entry again.
        if (n.displayed || n.fireTime > now) continue;
        n.displayed = true;
        fired.push_back(n);
    }
    if (fired.empty()) return;
    // The stored list is in scheduling order, so entries due at 5 s and 3 s must be swapped here;
    // equal times keep their scheduling order.
    std::stable_sort(fired.begin(), fired.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
    for (const auto& n : fired) Log::Info("Notification: " + n.title + ": " + n.text);
    for (const auto& n : fired) s.received.Raise(n);
}

void NotificationCenter::Reset() {
    auto& s = State();
    s.channels.clear();
    s.notifications.clear();
}

}  // namespace Platform
