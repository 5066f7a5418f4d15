// Reading a game node's designer fields from its JSON template: templates (a resource name or an inline
// description), template lists, sounds by catalogue name, plain values and data assets. Used by the nodes' Configure.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::App::Node::NodeFields {

/// The value under the key, none when the key is absent.
const Platform::Json* Find(const Platform::Json& description, std::string_view key);

/// A text names a template resource, an object describes one inline, null empties it; absent keeps it.
void ReadTemplate(const Platform::Json& description, std::string_view key, Platform::ObjectTemplate& out);
void ReadTemplates(const Platform::Json& description, std::string_view key, std::vector<Platform::ObjectTemplate>& out);
/// A clip of the sound library by name.
void ReadSound(const Platform::Json& description, std::string_view key, Platform::SoundClip& out);

/// A value of the JSON mapping; a mapping error names the key.
template <class T>
void ReadValue(const Platform::Json& description, std::string_view key, T& out) {
    if (const Platform::Json* v = Find(description, key)) Platform::JsonCodec<T>::Read(*v, out, key);
}

// Helpers of ReadAsset.
std::optional<std::string> ResourceName(const Platform::Json& value);
bool LoadAssetText(const std::string& resource, const std::function<void(const Platform::Json&)>& read);
void MissingAsset(std::string_view key, const std::string& resource);

/// A data asset: a text names its resource, an object holds it inline.
template <Platform::JsonRecordType T>
void ReadAsset(const Platform::Json& description, std::string_view key, T& out) {
    const Platform::Json* v = Find(description, key);
    if (!v) return;
    if (std::optional<std::string> name = ResourceName(*v)) {
        if (!LoadAssetText(*name, [&out, &key](const Platform::Json& j) { Platform::JsonCodec<T>::Read(j, out, key); }))
            MissingAsset(key, *name);
        return;
    }
    Platform::JsonCodec<T>::Read(*v, out, key);
}

}  // namespace Mirelock::App::Node::NodeFields
