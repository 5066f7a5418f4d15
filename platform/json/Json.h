// Full JSON header for .cpp files: the nlohmann value type plus parse, dump and ToJson.
// Owned by the platform JSON module; headers include JsonFwd.h or JsonRecord.h instead.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"
#include "platform/json/JsonRecord.h"

namespace Platform {

/// The deepest nesting of arrays and objects a document may have. Text comes from outside (levels, saves,
/// settings, replies), and every reader and writer of a value walks it recursively.
inline constexpr int kMaxJsonDepth = 64;

/// None and `error` set (one line, without the parser's exception id) on malformed text or on nesting deeper than
/// kMaxJsonDepth; nothing is logged.
std::optional<Json> TryParseJson(std::string_view text, std::string& error);

/// TryParseJson with the error logged, naming `source`.
std::optional<Json> ParseJson(std::string_view text, std::string_view source = "text");

// Compact text, no whitespace; invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpCompact(const Json& j);

template <typename T>
Json ToJson(const T& value) {
    Json j;
    JsonCodec<T>::Write(j, value);
    return j;
}

}  // namespace Platform
