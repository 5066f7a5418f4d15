/*
 * Schedules the game's local notifications on one channel and withdraws those that arrive during
 * play. Init sets up the channel and the handler and clears what is displayed; SendNotification
 * can also run before it, as it registers the channel itself when needed. Callers keep the
 * returned id and pass it back to replace or cancel a notification.
 */
#include "game/shell/NotificationMaster.h"

#include "game/shell/TimerWebSync.h"
#include "platform/core/Log.h"
#include "platform/notify/NotificationCenter.h"

namespace Mirelock::App {

namespace {

// A notification of the game that arrives while the game runs is withdrawn at once.
void OnNotificationReceived(const Platform::LocalNotification& n) {
    Platform::Log::Info("notification received: " + std::to_string(n.id) + " " + n.title + " " + n.text + " " +
                        n.channel);
    // Notifications of other channels are logged but left alone.
    if (n.channel != NotificationMaster::channelID) return;
    Platform::Log::Info("cancel new notification");
    Platform::NotificationCenter::Cancel(n.id);
}

}  // namespace

const Platform::OrderedMap<NotificationMaster::NotificationType, NotificationMaster::NotData>&
NotificationMaster::types() {
    // Title, text and large icon by type. A new NotificationType needs a row here, or
    // SendNotification warns and returns -1.
    static const Platform::OrderedMap<NotificationType, NotData> table{
        {NotificationType::LockedChest, {"Сундук открыт", "Вы можете забрать содержимое сундука.", "vesk_ritual_big"}},
        {NotificationType::VeskEnergy,
         {"Весковая энергия", "Весковая энергия полностью восстановлена.", "vesk_ritual_big"}},
        {NotificationType::DailyChest, {"Доступен сундук", "Стал доступен бесплатный сундук.", "vesk_ritual_big"}},
    };
    return table;
}

void NotificationMaster::Init() {
    RegisterChannel();
    // Subscribed once per run: each menu start calls Init again, and a second handler would only cancel twice.
    static bool subscribed = false;
    if (!subscribed) {
        Platform::NotificationCenter::Received().Subscribe(OnNotificationReceived);
        subscribed = true;
    }
    // Outside the guard above, so displayed notifications are cleared on every Init.
    Platform::NotificationCenter::CancelAllDisplayed();
}

void NotificationMaster::RegisterChannel() {
    if (Platform::NotificationCenter::HasChannel(channelID)) {
        Platform::Log::Info("Looks like channel " + channelID + " already created");
        return;
    }
    Platform::NotificationCenter::RegisterChannel({channelID, "Default Channel", "Generic notifications", 3});
}

// Replaces the notification previousId, where -1 means there is none to replace, and returns the
// id of the newly scheduled one.
int NotificationMaster::SendNotification(Platform::DateTime fireTime, int previousId, NotificationType type) {
    Platform::Log::Info("SendNotification: fireTime: " + fireTime.ToGeneralString() +
                        " id: " + std::to_string(previousId) + " type: " + std::string(Platform::EnumName(type)));
    const auto& table = types();
    auto it = table.find(type);
    // Checked before the cancellation, so an unknown type leaves the previous notification in
    // place.
    if (it == table.end()) {
        Platform::Log::Warning("no such notificationTypeId: " + std::to_string(static_cast<int>(type)));
        return -1;
    }
    if (previousId != -1) CancelNotification(previousId);
    // A timer may be scheduled before the menu first sets the channel up.
    if (!Platform::NotificationCenter::HasChannel(channelID)) RegisterChannel();
    // A time that is not in the future schedules nothing and hands back the id passed in. The
    // comparison uses TimerWebSync's time, so fireTime has to be on the same clock.
    if (fireTime <= Web::TimerWebSync::GetTime()) return previousId;
    const NotData& data = it->second;
    return Platform::NotificationCenter::Schedule(channelID, data.title, data.text, data.largeIcon, fireTime);
}

void NotificationMaster::CancelNotification(int id) {
    Platform::NotificationCenter::Cancel(id);
}

}  // namespace Mirelock::App
