// What every token overlay does the same way: its view part on the token (spawned from the board pool at its z,
// returned at level 0) and the strict reading of its level-file records. Owned by the board mechanics; stateless.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/JsonArgs.h"

namespace Platform {
class ObjectTemplate;
class SceneObject;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractToken;

namespace OverlayParts {

/// The token's part under the key, or none.
Platform::SceneObject* Find(const AbstractToken& token, const std::string& key);
/// Spawns `templ` under the key, parented to the token at scale 1 and local (0, 0, z), unless the key is taken;
/// returns the part shown under the key (none without a template or a pool).
Platform::SceneObject* Show(AbstractToken& token, const std::string& key, const Platform::ObjectTemplate& templ,
                            float z);
/// Returns the part under the key to the pool and forgets the key.
void Remove(AbstractToken& token, const std::string& key);

}  // namespace OverlayParts

namespace OverlayArgs {

/// mechArgs[key], checked: std::invalid_argument naming the field when a required value is missing or a value is
/// not one of `known`; none when the record is absent.
const JsonIntMap* Record(const JsonArgs& args, const std::string& key, std::initializer_list<std::string_view> known,
                         std::initializer_list<std::string_view> required, const AbstractToken* token);
/// The level kept within [lower, upper]; a level outside is logged as a warning naming the token.
int Clamp(int level, int lower, int upper, std::string_view key, const AbstractToken* token);

}  // namespace OverlayArgs

}  // namespace Quorvane::Match3
