/*
 * Forwards play events to the platform service, or only logs their names when running in the
 * editor, so that test play sends nothing.
 */
#include "game/shell/Analytics.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"

namespace Mirelock::App::Analytics {

// The unnamed first parameter is the user id, used in neither branch. The editor's line leaves out
// label and value too.
void Analytics::LogEvent(const std::string&, const std::string& eventName, const std::string& label,
                         std::int64_t value) {
    if (Platform::AppHost::IsEditor()) {
        Platform::Log::Info("LogEvent: " + eventName);
        return;
    }
    Platform::AnalyticsService::LogEvent(eventName, label, value);
}

void Analytics::LogEvent(const std::string&, const std::string& eventName) {
    if (Platform::AppHost::IsEditor()) {
        Platform::Log::Info("LogEvent: " + eventName);
        return;
    }
    Platform::AnalyticsService::LogEvent(eventName);
}

void Analytics::Setup() {
    Object().DontDestroyOnLoad();
}

}  // namespace Mirelock::App::Analytics
