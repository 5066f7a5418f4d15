// A named timer of the save: a start on the game clock and an interval, with the local notification pending for
// its end. Everything in the game that waits for real time waits on one. Owned by the save's "timers"; the
// operations by id work on the current save and commit it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/NotificationMaster.h"
#include "platform/json/JsonRecord.h"
#include "platform/time/Clock.h"

namespace Mirelock::Json {

class TimerJson {
public:
    using NotificationType = App::NotificationMaster::NotificationType;

    Platform::DateTime startDate = Platform::DateTime::MinValue();  // UTC on the game clock
    Platform::Duration interval = Platform::Duration::FromMinutes(10);
    int notificationId = -1;  // -1 when none is pending

    /// The game clock's now (TimerWebSync::GetTime).
    static Platform::DateTime GetDateTimeNow();

    /// start + interval - now; negative once ended.
    Platform::Duration GetTimeLeft() const;
    /// (interval - time left clamped at 0) / interval, in seconds: 0 at the start, 1 at the end and after.
    float GetTimerProgress() const;
    bool IsReady() const { return GetTimerProgress() >= 1.0f; }
    /// The duration text of the whole seconds left plus one (59.4 s left shows as 60 s; an ended timer as 1 s).
    std::string GetTimeLeftFormatted() const;
    /// Restarts at now.
    void Reset();
    void ResetWithoutNotification() { Reset(); }
    /// Restarts at now, then schedules the notification for the new end.
    void Reset(NotificationType type);
    /// Replaces the pending notification with one of `type` at the end, when the end lies in the future.
    void SetNotification(NotificationType type);
    /// start += interval: one finished interval is used up, the next begins where it ended.
    void SubstractInterval() { startDate += interval; }
    /// "start: <date> interval: <duration>".
    std::string ToString() const;

    // Operations by id on the current save. A null or empty id names no timer.
    static std::shared_ptr<TimerJson> GetById(const std::optional<std::string>& id);
    static bool IsReady(const std::optional<std::string>& id);
    /// The timer; when missing, a new one started now with the interval. An existing one is unchanged. Commits.
    static std::shared_ptr<TimerJson> CreateOrGetTimerWithId(const std::string& id, Platform::Duration interval);
    /// The same, then SetNotification(type). Commits.
    static std::shared_ptr<TimerJson> CreateOrGetTimerWithId(const std::string& id, Platform::Duration interval,
                                                             NotificationType type);
    /// The timer (created when missing), restarted at now; an existing one keeps its interval. Commits.
    static std::shared_ptr<TimerJson> CreateOrSetTimerWithIdAndReset(const std::string& id,
                                                                     Platform::Duration interval);
    /// The timer restarted at now with the given interval, then SetNotification(type). Commits.
    static std::shared_ptr<TimerJson> CreateOrSetTimerWithIdAndReset(const std::string& id, Platform::Duration interval,
                                                                     NotificationType type);
    /// Restarts an existing timer at now and schedules its notification. Commits. A missing id throws
    /// std::out_of_range (a programming error).
    static void ResetTimerById(const std::string& id, NotificationType type);
    /// Cancels the timer's notification, removes it, commits.
    static void RemoveTimerByIdAndCommit(const std::string& id);

    /// The timer; when missing, a new one started now with the interval, in the current save only (no commit),
    /// for a caller that commits it together with other changes.
    static std::shared_ptr<TimerJson> CreateOrGet(const std::string& id, Platform::Duration interval);

    static void Fields(Platform::FieldTable<TimerJson>& t) {
        t.Field("startDate", &TimerJson::startDate);
        t.Field("interval", &TimerJson::interval);
        t.Field("notificationId", &TimerJson::notificationId);
    }
};

// One occupied chest slot of the save.
struct ChestJson {
    std::string lotId;                   // a chest lot id of Lots
    std::optional<std::string> timerId;  // its opening timer in "timers", null until the opening starts
    int timerSeconds = 0;

    /// Starts the opening: a timer "Chest_" + 11 random characters of timerSeconds, with the notification. Commits.
    void InitTimer(TimerJson::NotificationType type);
    std::shared_ptr<TimerJson> GetTimer() const { return TimerJson::GetById(timerId); }
    /// The opening timer exists and is not ready.
    bool IsInProgress() const;

    static void Fields(Platform::FieldTable<ChestJson>& t) {
        t.Field("lotId", &ChestJson::lotId);
        t.Field("timerId", &ChestJson::timerId);
        t.Field("timerSeconds", &ChestJson::timerSeconds);
    }
};

}  // namespace Mirelock::Json
