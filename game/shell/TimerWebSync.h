// The game clock: the device's UTC time plus an offset to the web time service, measured at start and on every
// resume and kept in PrefsStore between runs. A lazy singleton on its own object that survives scene loads; the
// request runs off the main thread, its answer is picked up by a frame routine, so no frame ever waits for it.
#pragma once

#include <memory>
#include <string>

#include "game/shell/GameLazySingleton.h"
#include "platform/core/Event.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/time/Clock.h"

namespace Platform {
class HttpRequest;
}

namespace Mirelock::App::Web {

class TimerWebSync : public Node::MY_CUSTOM_AbstractLazySingleton<TimerWebSync> {
    PLATFORM_TYPE(TimerWebSync, Platform::SceneComponent, "Mirelock.App.Web.TimerWebSync")

public:
    static inline const std::string PrefsKey = "TimerWebSync_dateTime";
    static constexpr int kPort = 3000;
    static inline const std::string kPath = "/time";
    // App settings: the service's host (empty: no service, the device clock alone), and its port for tests.
    static inline const std::string HostSetting = "timeServiceHost";
    static inline const std::string PortSetting = "timeServicePort";

    /// The device's UTC now plus the offset. The first call makes the singleton, which starts a sync; without an
    /// engine it is the device clock.
    static Platform::DateTime GetTime();

    Platform::Duration Offset() const { return _offset; }
    /// A sync is waiting for the service.
    bool IsSyncing() const { return static_cast<bool>(_request); }
    /// Sets the offset from PrefsStore (0 when absent, empty or unreadable), then starts the time sync routine.
    void InitSyncTime();

    /// Raised at the end of every sync, true when the offset was measured.
    static inline Platform::Event<bool> SyncFinishedEvent;

protected:
    void AwakeImpl() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::FrameRoutine SyncRoutine();
    void OnPause(bool paused);
    void ReadStoredOffset(bool logIt);
    void Finish(bool measured);

    Platform::Duration _offset;
    std::shared_ptr<Platform::HttpRequest> _request;
    Platform::RoutineHandle _routine;
    Platform::EventToken _pauseToken = 0;
};

}  // namespace Mirelock::App::Web
