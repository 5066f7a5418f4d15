/*
 * Stamps each event with the current UTC time, adds it to a process-wide record and hands it to
 * the sink. Both LogEvent forms go through one helper, so whatever is sent is also recorded. Sink
 * and record share one static state, created on first use.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"

namespace Platform {
namespace {

struct ServiceState {
    std::shared_ptr<IAnalyticsSink> sink;
    std::vector<AnalyticsEvent> recorded;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

// The default is made on demand, which is also how SetSink with null restores it: the next event
// finds no sink and creates one.
IAnalyticsSink& Sink() {
    auto& s = State();
    if (!s.sink) s.sink = std::make_shared<JsonLinesAnalyticsSink>();
    return *s.sink;
}

void Send(AnalyticsEvent event) {
    event.time = UtcClock::Now();
    State().recorded.push_back(event);
    // The sink gets a reference into the record. An event logged from inside the sink could
    // reallocate the vector and leave that reference dangling.
    Sink().Send(State().recorded.back());
}

}  // namespace

std::string JsonLinesAnalyticsSink::LineOf(const AnalyticsEvent& event) {
    Json j = Json::object();
    j["time"] = event.time.ToIsoZ();
    j["event"] = event.name;
    if (event.label) j["label"] = *event.label;
    if (event.value) j["value"] = *event.value;
    return DumpCompact(j);
}

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    const std::string path = FileSystem::Combine(FileSystem::PersistentDataPath(), _fileName);
    FileSystem::AppendText(path, LineOf(event) + "\n");
}

void AnalyticsService::LogEvent(std::string_view name) {
    Send(AnalyticsEvent{std::string(name), std::nullopt, std::nullopt, {}});
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view label, std::int64_t value) {
    Send(AnalyticsEvent{std::string(name), std::string(label), value, {}});
}

void AnalyticsService::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    State().sink = std::move(sink);
}

const std::vector<AnalyticsEvent>& AnalyticsService::Recorded() {
    return State().recorded;
}

void AnalyticsService::ClearRecord() {
    State().recorded.clear();
}

}  // namespace Platform
