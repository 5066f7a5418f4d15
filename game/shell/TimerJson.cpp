/*
 * Measures waiting time against the game clock and keeps the timers in the current save. A timer
 * stores only its start and interval; time left, progress and readiness are worked out from the
 * clock on every call, so nothing has to tick and a wait goes on while the game is closed. The
 * operations by id look a timer up or create it, change it, and then commit, so that one write
 * carries the whole change. Chests build on this by holding just the id of their timer.
 */
#include "game/shell/TimerJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/shell/Persistence.h"
#include "game/shell/TimeFormat.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskAnalyticsJson.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"

namespace Mirelock::Json {

Platform::DateTime TimerJson::GetDateTimeNow() {
    // Start dates and checks both use this clock, so a corrected clock offset shifts the time left
    // of running timers too.
    return App::Web::TimerWebSync::GetTime();
}

Platform::Duration TimerJson::GetTimeLeft() const {
    return startDate + interval - GetDateTimeNow();
}

float TimerJson::GetTimerProgress() const {
    const double total = interval.TotalSeconds();
    // A timer without a positive interval has nothing left to wait for.
    if (!(total > 0)) return 1.0f;
    // The lower bound holds an ended timer at exactly 1. With 600 s in total and 150 s left the
    // result is 0.75; a clock earlier than the start leaves more than the total, so 900 s left
    // gives -0.5.
    const double left = std::clamp(GetTimeLeft().TotalSeconds(), 0.0, double(std::numeric_limits<float>::max()));
    return static_cast<float>((total - left) / total);
}

std::string TimerJson::GetTimeLeftFormatted() const {
    const double left = std::max(0.0, GetTimeLeft().TotalSeconds());
    // The cap of 2.0e9 keeps the cast and the added second within int, however long the interval
    // is.
    return App::Utils::TimeFormat::Format(static_cast<int>(std::trunc(std::min(left, 2.0e9))) + 1);
}

void TimerJson::Reset() {
    startDate = GetDateTimeNow();
}

void TimerJson::Reset(NotificationType type) {
    // The restart comes first because SetNotification computes the end from startDate.
    Reset();
    SetNotification(type);
}

void TimerJson::SetNotification(NotificationType type) {
    // The old id goes in so that its pending notification can be replaced, and the returned id
    // must be kept for the next replacement.
    notificationId = App::NotificationMaster::SendNotification(startDate + interval, notificationId, type);
}

std::string TimerJson::ToString() const {
    return "start: " + startDate.ToGeneralString() + " interval: " + interval.ToString();
}

namespace {

std::shared_ptr<VeskSaveJson> CurrentSave() {
    return App::Json::Persistence::Save();
}

}  // namespace

// The result shares the timer held by the save, so a change made through it is a change to the
// save and still needs a commit.
std::shared_ptr<TimerJson> TimerJson::GetById(const std::optional<std::string>& id) {
    if (!id || id->empty()) return nullptr;
    auto save = CurrentSave();
    if (!save) return nullptr;
    auto it = save->timers.find(*id);
    return it == save->timers.end() ? nullptr : it->second;
}

bool TimerJson::IsReady(const std::optional<std::string>& id) {
    auto timer = GetById(id);
    // A missing timer counts as not ready, so callers cannot tell it from one still running.
    return timer && timer->IsReady();
}

std::shared_ptr<TimerJson> TimerJson::CreateOrGet(const std::string& id, Platform::Duration interval) {
    auto save = CurrentSave();
    if (auto existing = GetById(id)) return existing;
    Platform::Log::Info("creating timer: " + id);
    auto timer = std::make_shared<TimerJson>();
    timer->startDate = GetDateTimeNow();
    timer->interval = interval;
    // Overwriting matters when the key exists but holds a null timer, which GetById reports as
    // missing.
    save->timers.insert_or_assign(id, timer);
    return timer;
}

std::shared_ptr<TimerJson> TimerJson::CreateOrGetTimerWithId(const std::string& id, Platform::Duration interval) {
    auto timer = CreateOrGet(id, interval);
    App::Json::Persistence::Commit();
    return timer;
}

std::shared_ptr<TimerJson> TimerJson::CreateOrGetTimerWithId(const std::string& id, Platform::Duration interval,
                                                             NotificationType type) {
    auto timer = CreateOrGet(id, interval);
    // An existing timer keeps its start and interval; only its notification is scheduled anew, for
    // the unchanged end.
    timer->SetNotification(type);
    App::Json::Persistence::Commit();
    return timer;
}

std::shared_ptr<TimerJson> TimerJson::CreateOrSetTimerWithIdAndReset(const std::string& id,
                                                                     Platform::Duration interval) {
    auto timer = CreateOrGet(id, interval);
    timer->Reset();
    App::Json::Persistence::Commit();
    return timer;
}

std::shared_ptr<TimerJson> TimerJson::CreateOrSetTimerWithIdAndReset(const std::string& id, Platform::Duration interval,
                                                                     NotificationType type) {
    auto timer = CreateOrGet(id, interval);
    // Both fields are written even for an existing timer, unlike in the overload without a type: a
    // stored 10 minutes becomes 20 if 20 is passed. They must be set before SetNotification, which
    // reads them.
    timer->startDate = GetDateTimeNow();
    timer->interval = interval;
    timer->SetNotification(type);
    App::Json::Persistence::Commit();
    return timer;
}

void TimerJson::ResetTimerById(const std::string& id, NotificationType type) {
    auto timer = GetById(id);
    // Thrown before anything is changed or committed.
    if (!timer) throw std::out_of_range("id: no timer \"" + id + "\"");
    timer->Reset(type);
    App::Json::Persistence::Commit();
}

void TimerJson::RemoveTimerByIdAndCommit(const std::string& id) {
    if (auto save = CurrentSave()) save->RemoveTimerById(id);
    App::Json::Persistence::Commit();
}

void ChestJson::InitTimer(TimerJson::NotificationType type) {
    Platform::Log::Info("timerSeconds = " + std::to_string(timerSeconds));
    Platform::Log::Info("type = " + std::string(Platform::EnumName(type)));
    // A fresh random id makes the create-or-get call below start a new timer instead of finding an
    // earlier chest's.
    const std::string id = "Chest_" + App::Analytics::VeskAnalyticsJson::NewUserId();
    TimerJson::CreateOrGetTimerWithId(id, Platform::Duration::FromSeconds(timerSeconds), type);
    timerId = id;
}

// False both before the opening starts and after it ends; timerId tells the two apart.
bool ChestJson::IsInProgress() const {
    auto timer = GetTimer();
    return timer && !timer->IsReady();
}

}  // namespace Mirelock::Json
