// Local notifications: channels, notifications scheduled for a UTC time, cancelling, and a notice when one fires
// while the game runs. The desktop has no tray: a notification that comes due is shown in the log and counts as
// displayed until cancelled. Process-wide; the engine polls it once per frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/time/Clock.h"

namespace Platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
};

struct LocalNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string largeIcon;
    DateTime fireTime;  // UTC
    bool displayed = false;
};

class NotificationCenter {
public:
    static bool HasChannel(std::string_view id);
    static void RegisterChannel(NotificationChannel channel);
    static std::vector<NotificationChannel> Channels();

    /// Schedules on a registered channel (an unknown one is logged and still used, as a phone would); returns the
    /// id, never 0 or -1.
    static int Schedule(std::string_view channel, std::string_view title, std::string_view text,
                        std::string_view largeIcon, DateTime fireTime);
    /// Withdraws a pending or displayed notification; unknown ids are ignored.
    static void Cancel(int id);
    static void CancelAllDisplayed();
    static void CancelAll();

    /// Not yet due, in scheduling order.
    static std::vector<LocalNotification> Pending();
    /// Fired and not cancelled (the tray).
    static std::vector<LocalNotification> Displayed();

    /// Raised on the main thread by Poll for each notification that comes due. A handler may cancel it (or others)
    /// and schedule new ones.
    static Event<const LocalNotification&>& Received();

    /// Main thread, each frame: notifications due by UtcClock now become displayed (logged), then Received fires
    /// for each, earliest first.
    static void Poll();

    /// Forgets channels and notifications (tests). Received keeps its listeners.
    static void Reset();
};

}  // namespace Platform
