// The game's local notifications: one channel and three kinds (a chest opened, energy full, a free chest), each a
// fixed Russian title and text. Schedules, replaces and cancels the notification of a timer. Static.
#pragma once

#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"
#include "platform/time/Clock.h"

namespace Mirelock::App {

class NotificationMaster {
public:
    enum class NotificationType { LockedChest = 0, DailyChest = 1, VeskEnergy = 2 };
    PLATFORM_NESTED_ENUM_NAMES(NotificationType, LockedChest, DailyChest, VeskEnergy)

    struct NotData {
        std::string title;
        std::string text;
        std::string largeIcon;
    };

    static inline const std::string channelID = "channel_id";
    /// The three kinds in table order: LockedChest, VeskEnergy, DailyChest.
    static const Platform::OrderedMap<NotificationType, NotData>& types();

    /// Registers the channel, subscribes to received notifications, then cancels every notification shown.
    static void Init();
    /// Registers "channel_id" ("Default Channel", "Generic notifications", importance 3) unless it exists.
    static void RegisterChannel();
    /// Cancels `previousId` (unless -1), then schedules the kind at `fireTime` when that lies after the game clock's
    /// now and returns the new id; otherwise returns `previousId` (already cancelled), or -1 for an unknown kind.
    static int SendNotification(Platform::DateTime fireTime, int previousId, NotificationType type);
    static void CancelNotification(int id);
};

}  // namespace Mirelock::App
