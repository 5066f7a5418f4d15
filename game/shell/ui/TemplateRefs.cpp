/*
 * Reads typed fields from a template's JSON and finds the objects its paths name. A missing key or
 * a value of the wrong type yields the caller's fallback, so callers can pass a field's current
 * value to keep it.
 */
#include "game/shell/ui/TemplateRefs.h"

#include <nlohmann/json.hpp>

namespace Mirelock::UI {

std::string ReadText(const Platform::Json& d, std::string_view key, std::string fallback) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool ReadFlag(const Platform::Json& d, std::string_view key, bool fallback) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    return it != d.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

float ReadNumber(const Platform::Json& d, std::string_view key, float fallback) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : fallback;
}

int ReadInt(const Platform::Json& d, std::string_view key, int fallback) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    // Stricter than ReadNumber: 2 is accepted, while 2.0 is stored as a floating value and gives
    // the fallback.
    return it != d.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

Platform::SceneObject* ObjectAtPath(const Platform::SceneObject& root, std::string_view path) {
    if (path.empty()) return nullptr;
    // The cast lets "." return the root from a const reference, so callers may get a mutable
    // object.
    if (path == ".") return const_cast<Platform::SceneObject*>(&root);
    return root.FindChild(path);
}

}  // namespace Mirelock::UI
