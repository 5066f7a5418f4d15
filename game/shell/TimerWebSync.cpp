/*
 * Keeps the game clock as the device's UTC clock plus an offset measured against a web time
 * service. On awake and on each resume the stored offset is loaded first, so the clock has a
 * usable value while the request runs, and a good answer then replaces it. A failed or garbled
 * answer leaves the loaded offset in place. Disabling the component drops the request and stores
 * the offset for the next start. Listeners of SyncFinishedEvent learn whether a new offset was
 * measured.
 */
#include "game/shell/TimerWebSync.h"

#include <cmath>
#include <exception>
#include <utility>

#include "game/shell/FileUtils.h"
#include "game/shell/TextUtils.h"
#include "game/shell/TimeWebJson.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::App::Web {

namespace {

constexpr const char* kUnavailable = "Network is unavailable. Check your connection and try again.";
constexpr std::size_t kLoggedAnswer = 500;  // a garbled answer may be long; the log keeps its start

// The service's time, or the reason it is none: a JSON object whose "time" is a finite number of milliseconds
// since 1970 that lands inside the calendar. A missing key is no time, not the year 1970.
std::optional<Platform::DateTime> ServerTime(const std::string& body, std::string& why) {
    // Stays empty on every failure path, with the reason left in why for the caller's log line.
    std::optional<Platform::DateTime> result;
    try {
        Utils::FileUtils::ReadInto(body, "time answer", [&](const Platform::Json& j) {
            // Checked before FromJson because the record's default of 0 would otherwise pass for a
            // real time.
            if (!j.is_object() || !j.contains("time") || !j["time"].is_number()) {
                why = "no number \"time\"";
                return;
            }
            Mirelock::Web::TimeWebJson answer;
            Platform::FromJson(j, answer);
            // Milliseconds become ticks and are moved from the 1970 epoch to the calendar's own
            // start: a time of 1000 gives 1970-01-01 00:00:01.
            const double ticks = answer.time * double(Platform::Duration::TicksPerMillisecond) +
                                 double(Platform::DateTime::UnixEpochTicks);
            // The test must come before the cast below, since converting a double that does not
            // fit into a 64-bit integer is undefined. It also catches a product that overflowed to
            // infinity.
            if (!std::isfinite(ticks) || ticks < 0 || ticks > double(Platform::DateTime::MaxValue().Ticks())) {
                why = "\"time\" out of range";
                return;
            }
            result = Platform::DateTime::FromTicks(static_cast<std::int64_t>(ticks));
        });
    } catch (const std::exception& e) {
        why = e.what();
    }
    return result;
}

}  // namespace

// Works without an instance too: the offset is then zero and the result is the plain device clock.
Platform::DateTime TimerWebSync::GetTime() {
    TimerWebSync* sync = Instance();
    return Platform::UtcClock::Now() + (sync ? sync->_offset : Platform::Duration::Zero());
}

void TimerWebSync::AwakeImpl() {
    // The object has to outlive scene changes, because GetTime takes the offset from this
    // instance.
    Object().DontDestroyOnLoad();
    InitSyncTime();
}

void TimerWebSync::OnEnable() {
    // The callback captures this, so the subscription must end in OnDisable, before the component
    // can go away.
    _pauseToken = Platform::AppHost::PauseEvent().Subscribe([this](bool paused) { OnPause(paused); });
}

void TimerWebSync::OnDisable() {
    Platform::AppHost::PauseEvent().Unsubscribe(_pauseToken);
    _pauseToken = 0;
    _request.reset();  // releasing it aborts a request still waiting
    // The offset is stored only here, so a resume goes back to the value of the last quit.
    Platform::PrefsStore::SetString(PrefsKey, _offset.ToString());
    Platform::PrefsStore::Save();
}

void TimerWebSync::OnPause(bool paused) {
    Platform::Log::Info("pause: " + Platform::BoolText(paused));
    // The device clock may have been changed while the game was in the background, so a resume
    // measures again.
    if (!paused) InitSyncTime();
}

void TimerWebSync::ReadStoredOffset(bool logIt) {
    // Zero first, so that an empty or unreadable stored text leaves no offset instead of the
    // previous one.
    _offset = Platform::Duration::Zero();
    const std::string stored = Platform::PrefsStore::GetString(PrefsKey);
    if (stored.empty()) return;
    if (auto parsed = Platform::Duration::Parse(stored)) {
        _offset = *parsed;
        if (logIt) Platform::Log::Info("gap from prefs: " + _offset.ToString());
    } else {
        Platform::Log::Warning("gap from prefs is not a duration: " + stored);
    }
}

void TimerWebSync::InitSyncTime() {
    ReadStoredOffset(true);
    // The old routine is stopped before its request is dropped, so it cannot wake up, see the
    // abort and report a finish for a sync that has been replaced.
    StopRoutine(_routine);
    _request.reset();
    _routine = StartRoutine(SyncRoutine());
}

void TimerWebSync::Finish(bool measured) {
    // The request is cleared before the event, so a listener that starts a new sync does not have
    // its request wiped afterwards.
    _request.reset();
    SyncFinishedEvent.Raise(measured);
}

Platform::FrameRoutine TimerWebSync::SyncRoutine() {
    const std::string host = Platform::AppHost::Setting(HostSetting);
    if (host.empty()) {
        Platform::Log::Info("time: no time service set; the game clock is the device clock");
        // Listeners are told even when there is nothing to ask, so code waiting for the sync is
        // not left hanging.
        Finish(false);
        co_return;
    }
    int port = kPort;
    if (const std::string p = Platform::AppHost::Setting(PortSetting); !p.empty()) port = std::atoi(p.c_str());
    _request = Platform::HttpRequest::Get(host, port, kPath);
    // The routine holds its own share of the request. The response reference below points into it
    // and must stay valid when _request is reset.
    const std::shared_ptr<Platform::HttpRequest> request = _request;
    // Named: GCC 12 destroys a capturing lambda built inside a co_await expression twice, which took a count off
    // the request while the HTTP thread still held it.
    auto done = Platform::WaitUntil([request] { return request->IsDone(); });
    co_await std::move(done);

    const std::string name = request->Name();
    const Platform::HttpResponse& response = request->Response();
    bool measured = false;
    switch (response.outcome) {
        case Platform::HttpOutcome::Success: {
            Platform::Log::Info(name + ":\nReceived: " + response.body.substr(0, kLoggedAnswer));
            std::string why;
            if (auto server = ServerTime(response.body, why)) {
                const Platform::DateTime now = Platform::UtcClock::Now();
                // Server minus device: if the service says 12:00:05 while the device says
                // 12:00:00, the offset is +5 s and GetTime adds it. The travel time of the answer
                // is not taken out, so the clock runs behind by about that much.
                _offset = *server - now;
                measured = true;
                Platform::Log::Info("utc: " + now.ToGeneralString());
                Platform::Log::Info("gap from web: " + _offset.ToString());
            } else {
                Platform::Log::Warning(name + ": the answer is no time (" + why + "); the clock keeps its offset");
            }
            break;
        }
        case Platform::HttpOutcome::ProtocolError:
            Platform::Log::Error(name + ": HTTP Error: " + response.error);
            break;
        case Platform::HttpOutcome::ConnectionError:
            Platform::Log::Warning(name + ": Error: " + response.error);
            break;
        // An abort is not a network failure, so it is neither logged nor shown to the player.
        case Platform::HttpOutcome::Aborted:
            break;
    }
    // The toast is for network failures alone; an answer that arrived but held no time is only
    // logged.
    if (response.outcome == Platform::HttpOutcome::ProtocolError ||
        response.outcome == Platform::HttpOutcome::ConnectionError)
        Utils::TextUtils::ShowInfo(kUnavailable);
    Finish(measured);
}

}  // namespace Mirelock::App::Web
