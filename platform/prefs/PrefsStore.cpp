/*
 * Holds the settings as one JSON object in memory, shared by all callers behind a single mutex. An
 * accessor takes the lock, gets the object through Values, which reads the file if nothing is
 * loaded, and then looks up or changes one key. Setters and deletions touch memory only, so a
 * change reaches the disk when Save is called and Reload discards it before that.
 */
#include "platform/prefs/PrefsStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"

namespace Platform {
namespace {

struct PrefsState {
    std::mutex mutex;
    // Empty means not loaded yet; an empty JSON object means loaded with no settings.
    std::optional<Json> values;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// Loads on first use; the caller holds the lock.
Json& Values(PrefsState& s) {
    if (s.values) return *s.values;
    // Set before reading, so a missing, unreadable or malformed file leaves an empty store and is
    // not tried again until Reload. FilePath runs under the lock here and must not take it,
    // because the mutex is not recursive.
    s.values = Json::object();
    const std::string path = PrefsStore::FilePath();
    if (!FileSystem::Exists(path)) return *s.values;
    auto text = FileSystem::ReadAllText(path);
    if (!text) return *s.values;
    auto parsed = ParseJson(*text, path);
    if (!parsed) return *s.values;
    if (!parsed->is_object()) {
        Log::Error("Prefs file is not a JSON object: " + path);
        return *s.values;
    }
    s.values = std::move(*parsed);
    return *s.values;
}

// The result points into the stored document, so use it only while the lock is held.
const Json* Find(Json& values, std::string_view key) {
    auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

// Floats are kept as JSON doubles printed from the float's shortest text, so 1 stays "1.0" and its type survives.
double StoredFloat(float value) {
    char buf[32];
    // For 0.1f the text is "0.1" and the double 0.1, where a direct cast would store
    // 0.10000000149011612.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

}  // namespace

std::string PrefsStore::FilePath() {
    return FileSystem::PersistentFile("prefs.json");
}

bool PrefsStore::HasKey(std::string_view key) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Find(Values(s), key) != nullptr;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const Json* v = Find(Values(s), key);
    if (!v || !v->is_number_integer()) return defaultValue;
    const auto n = v->get<std::int64_t>();
    // An integer too wide for int, such as 3000000000, gives the default instead of being
    // truncated.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const Json* v = Find(Values(s), key);
    // The test is strict: a value written by SetInt, or a plain 1 in the file, gives the default.
    if (!v || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const Json* v = Find(Values(s), key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void PrefsStore::SetInt(std::string_view key, int value) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    Values(s)[std::string(key)] = value;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // JSON has no form for infinity or NaN, so these are stored as 0.
    Values(s)[std::string(key)] = std::isfinite(value) ? StoredFloat(value) : 0.0;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    Values(s)[std::string(key)] = std::string(value);
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    Values(s).erase(std::string(key));
}

void PrefsStore::DeleteAll() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An empty object, not a reset, so the next access does not bring the old values back from the
    // file.
    s.values = Json::object();
}

bool PrefsStore::Save() {
    std::string text;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // The text is taken under the lock and written after its release, so other threads do not
        // wait for the disk.
        text = DumpCompact(Values(s));
    }
    return FileSystem::WriteAllText(FilePath(), text);
}

void PrefsStore::Reload() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.values.reset();
}

}  // namespace Platform
