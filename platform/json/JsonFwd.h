// The JSON value type, declared without the full nlohmann header so record headers stay light.
// Owned by the platform JSON module; ordered so objects keep their keys in insertion order.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Platform {

using Json = nlohmann::ordered_json;

}  // namespace Platform
