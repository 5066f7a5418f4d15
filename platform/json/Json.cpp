#include "platform/json/Json.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform {

namespace {

struct TooDeep {};

// Called by the parser on every value; stops it at the first array or object one level too deep.
bool RefuseDeepNesting(int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
    return true;
}

}  // namespace

std::optional<Json> TryParseJson(std::string_view text, std::string& error) {
    try {
        return Json::parse(text.begin(), text.end(), RefuseDeepNesting);
    } catch (const Json::exception& e) {
        // A syntax error, or a number no double holds ("1e400").
        error = e.what();
        // nlohmann's messages start with their exception id in brackets.
        if (!error.empty() && error.front() == '[')
            if (const auto close = error.find("] "); close != std::string::npos) error.erase(0, close + 2);
    } catch (const TooDeep&) {
        error = "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    }
    return std::nullopt;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
    std::string error;
    auto parsed = TryParseJson(text, error);
    if (!parsed) Log::Error("Malformed JSON in " + std::string(source) + ": " + error);
    return parsed;
}

std::string DumpCompact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace JsonDetail {
namespace {

constexpr std::size_t kDescribed = 40;

// The compact text of `j` as far as `out` reaches `limit` characters; the rest of a long or deep value is never
// walked, so a huge bad value costs no more than a small one.
void DescribeInto(const Json& j, std::string& out, std::size_t limit) {
    if (out.size() >= limit) return;
    auto text = [&](std::string_view s) { out += DumpCompact(Json(std::string(s.substr(0, limit)))); };
    if (j.is_array()) {
        out += '[';
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (it != j.begin()) out += ',';
            DescribeInto(*it, out, limit);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (it != j.begin()) out += ',';
            text(it.key());
            out += ':';
            DescribeInto(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_string()) {
        text(j.get_ref<const std::string&>());
    } else {
        out += DumpCompact(j);
    }
}

std::string Describe(const Json& j) {
    std::string text;
    DescribeInto(j, text, kDescribed + 1);
    if (text.size() > kDescribed) text = text.substr(0, kDescribed - 3) + "...";
    return text;
}

[[noreturn]] void ThrowType(std::string_view name, std::string_view expected, const Json& got) {
    throw std::invalid_argument(std::string(name) + ": expected " + std::string(expected) + ", got " + Describe(got));
}

[[noreturn]] void ThrowRange(std::string_view name, const Json& got) {
    throw std::out_of_range(std::string(name) + ": value out of range " + Describe(got));
}

}  // namespace

void SetNull(Json& j) {
    j = nullptr;
}
bool IsNull(const Json& j) {
    return j.is_null();
}
bool IsString(const Json& j) {
    return j.is_string();
}
bool IsNumber(const Json& j) {
    return j.is_number();
}

void SetBool(Json& j, bool v) {
    j = v;
}

bool GetBool(const Json& j, std::string_view name) {
    if (!j.is_boolean()) ThrowType(name, "a boolean", j);
    return j.get<bool>();
}

void SetInt(Json& j, std::int64_t v) {
    j = v;
}
void SetUInt(Json& j, std::uint64_t v) {
    j = v;
}

std::int64_t GetInt(const Json& j, std::string_view name, std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) ThrowRange(name, j);
        v = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        // 3.0 reads as 3; a fraction is not an integer.
        const double d = j.get<double>();
        if (d != std::trunc(d)) ThrowType(name, "an integer", j);
        if (d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) ThrowRange(name, j);
        v = static_cast<std::int64_t>(d);
    } else {
        ThrowType(name, "an integer", j);
    }
    if (v < min || v > max) ThrowRange(name, j);
    return v;
}

std::uint64_t GetUInt(const Json& j, std::string_view name, std::uint64_t max) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > max) ThrowRange(name, j);
        return u;
    }
    const std::int64_t v = GetInt(j, name, 0, std::numeric_limits<std::int64_t>::max());
    if (static_cast<std::uint64_t>(v) > max) ThrowRange(name, j);
    return static_cast<std::uint64_t>(v);
}

void SetFloat(Json& j, float v) {
    if (!std::isfinite(v)) {
        j = nullptr;
        return;
    }
    // The shortest text that reads back as the same float decides the form: "25" stays an integer,
    // "22.5" becomes the double nearest that text, which prints back the same way.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    if (text.find_first_of(".e") == std::string_view::npos) {
        std::int64_t i = 0;
        const auto ir = std::from_chars(text.data(), text.data() + text.size(), i);
        if (ir.ec == std::errc() && ir.ptr == text.data() + text.size()) {
            j = i;
            return;
        }
    }
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    j = d;
}

float GetFloat(const Json& j, std::string_view name) {
    if (!j.is_number()) ThrowType(name, "a number", j);
    return static_cast<float>(j.get<double>());
}

void SetDouble(Json& j, double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        j = static_cast<std::int64_t>(v);
    else
        j = v;
}

double GetDouble(const Json& j, std::string_view name) {
    if (!j.is_number()) ThrowType(name, "a number", j);
    return j.get<double>();
}

void SetString(Json& j, std::string_view v) {
    j = std::string(v);
}

std::string GetString(const Json& j, std::string_view name) {
    if (j.is_null()) return {};
    if (!j.is_string()) ThrowType(name, "a string", j);
    return j.get<std::string>();
}

void SetArray(Json& j) {
    j = Json::array();
}

Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

void ForEachElement(const Json& j, std::string_view name, ElementVisitor visit, void* context) {
    if (!j.is_array()) ThrowType(name, "an array", j);
    for (const auto& e : j) visit(context, e);
}

void SetObject(Json& j) {
    j = Json::object();
}

Json& Member(Json& object, std::string_view key) {
    return object[std::string(key)];
}

void ForEachMember(const Json& j, std::string_view name, MemberVisitor visit, void* context) {
    if (!j.is_object()) ThrowType(name, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) visit(context, it.key(), it.value());
}

void Copy(Json& to, const Json& from) {
    to = from;
}

void ThrowEnum(std::string_view name, const Json& got) {
    throw std::out_of_range(std::string(name) + ": expected a member name, got " + Describe(got));
}

void ThrowKey(std::string_view name, std::string_view key) {
    throw std::out_of_range(std::string(name) + ": bad map key \"" + std::string(key) + "\"");
}

void ThrowText(std::string_view name, std::string_view expected, const Json& got) {
    ThrowType(name, expected, got);
}

std::string WriteText(const std::function<void(Json&)>& write) {
    Json j;
    write(j);
    return DumpCompact(j);
}

bool ReadText(std::string_view text, std::string_view source, const std::function<void(const Json&)>& read) {
    auto j = ParseJson(text, source);
    if (!j) return false;
    read(*j);
    return true;
}

void RoundTrip(const std::function<void(Json&)>& write, const std::function<void(const Json&)>& read) {
    Json j;
    write(j);
    read(j);
}

}  // namespace JsonDetail
}  // namespace Platform
