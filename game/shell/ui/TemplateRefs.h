// References between the parts of one designer template: a field written as a child path in the template's JSON
// ("Body/Ok"), resolved to a component of that child when the object wakes. Used by the windows, menu, label and
// anchor components of the game shell in their Configure and Awake.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/json/JsonFwd.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

/// The text under `key`, else `fallback`.
std::string ReadText(const Platform::Json& description, std::string_view key, std::string fallback = {});
bool ReadFlag(const Platform::Json& description, std::string_view key, bool fallback);
float ReadNumber(const Platform::Json& description, std::string_view key, float fallback);
int ReadInt(const Platform::Json& description, std::string_view key, int fallback);

/// The child at `path` below `root` ("." is the root itself); none for an empty path or a missing child.
Platform::SceneObject* ObjectAtPath(const Platform::SceneObject& root, std::string_view path);

/// The first component C of the child at `path` (its own components only); none when either is missing.
template <class C>
C* ComponentAtPath(const Platform::SceneObject& root, std::string_view path) {
    Platform::SceneObject* child = ObjectAtPath(root, path);
    return child ? child->GetComponent<C>() : nullptr;
}

/// Fills an empty reference from its template path; a reference set in code first is kept.
template <class C>
void ResolveRef(Platform::Ref<C>& ref, const Platform::SceneObject& root, std::string_view path) {
    if (!ref) ref = Platform::Ref<C>(ComponentAtPath<C>(root, path));
}

}  // namespace Mirelock::UI
