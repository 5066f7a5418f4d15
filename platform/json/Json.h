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

// None (and an error logged naming `source`) on malformed text.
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
