// Small readers for the fields of JSON component descriptions (templates). Internal to the drawing,
// UI and audio components; include only from .cpp files (needs the full JSON header before it).
#pragma once

#include <string>

#include "platform/json/Json.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace Platform {

inline Vec2 ReadVec2Field(const Json& d, const char* key, Vec2 def) {
    auto it = d.find(key);
    if (it == d.end()) return def;
    if (it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (it->is_number()) return {it->get<float>(), it->get<float>()};
    return def;
}

// "#RRGGBB[AA]", a colour name, or [r, g, b(, a)] in 0..1.
inline ColorRgba ReadColorField(const Json& d, const char* key, ColorRgba def) {
    auto it = d.find(key);
    if (it == d.end()) return def;
    if (it->is_string()) return ColorRgba::FromHex(it->get<std::string>(), def);
    if (it->is_array() && it->size() >= 3) {
        const auto& a = *it;
        return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a.size() > 3 ? a[3].get<float>() : 1.0f};
    }
    return def;
}

template <typename T>
T ReadField(const Json& d, const char* key, T def) {
    auto it = d.find(key);
    if (it == d.end() || it->is_null()) return def;
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        return def;
    }
}

}  // namespace Platform
