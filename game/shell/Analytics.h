// The game's analytics: play events sent to the platform's analytics service, each named, most with the location
// label and a value. In the editor an event only writes a log line. Owned by the app (static operations, and a
// lazy singleton that survives scene loads and holds a sink that does nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/goals_ui/LazySingleton.h"

namespace Mirelock::App::Analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& userId, const std::string& eventName, const std::string& label,
                          std::int64_t value) = 0;
};

class NullAnalytics : public IAnalytics {
public:
    void LogEvent(const std::string&, const std::string&, const std::string&, std::int64_t) override {}
};

class Analytics : public Quorvane::Match3::UI2018::AbstractLazySingleton<Analytics> {
    PLATFORM_TYPE(Analytics, Quorvane::Match3::UI2018::MonoAchetype, "Mirelock.App.Analytics.Analytics")

public:
    /// With "label" and "value". The user id is taken but not sent.
    static void LogEvent(const std::string& userId, const std::string& eventName, const std::string& label,
                         std::int64_t value);
    /// Without parameters.
    static void LogEvent(const std::string& userId, const std::string& eventName);

    IAnalytics& Sink() { return *_sink; }
    void Setup() override;

private:
    std::unique_ptr<IAnalytics> _sink = std::make_unique<NullAnalytics>();
};

}  // namespace Mirelock::App::Analytics
