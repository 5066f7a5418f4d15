// The analytics service: named play events with an optional text "label" and integer "value". No network: the
// default sink appends one JSON line per event to "analytics.jsonl" in the persistent data folder. Process-wide.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/Clock.h"

namespace Platform {

struct AnalyticsEvent {
    std::string name;
    std::optional<std::string> label;  // both parameters, or neither
    std::optional<std::int64_t> value;
    DateTime time;  // device UTC when sent
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    /// Called on the main thread; must not raise analytics events itself.
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// {"time":"2026-01-02T03:04:05Z","event":"start","label":"00000001","value":1} per line, appended.
class JsonLinesAnalyticsSink : public IAnalyticsSink {
public:
    /// A relative file name is taken inside the persistent data folder at each event (it may change in tests).
    explicit JsonLinesAnalyticsSink(std::string fileName = "analytics.jsonl") : _fileName(std::move(fileName)) {}
    void Send(const AnalyticsEvent& event) override;
    static std::string LineOf(const AnalyticsEvent& event);

private:
    std::string _fileName;
};

class AnalyticsService {
public:
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view label, std::int64_t value);

    /// None restores the default JSON-lines sink.
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
    /// Every event sent since start or the last ClearRecord, whatever the sink.
    static const std::vector<AnalyticsEvent>& Recorded();
    static void ClearRecord();
};

}  // namespace Platform
