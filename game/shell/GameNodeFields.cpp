/*
 * Fills node fields from a JSON description, one key at a time. Each reader goes through Find, and
 * an absent key leaves the field's current value, so defaults survive. Values that are present are
 * converted by their JSON kind: text is looked up as a resource or sound name, and an object is
 * read in place.
 */
#include "game/shell/GameNodeFields.h"

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"

namespace Mirelock::App::Node::NodeFields {
namespace {

// A name that does not load is logged and gives an empty template. Null, numbers, booleans and
// arrays also give an empty one, without a log entry.
Platform::ObjectTemplate TemplateOf(const Platform::Json& value) {
    if (value.is_string()) {
        Platform::ObjectTemplate t = Platform::TemplateRegistry::FindOrLoad(value.get<std::string>());
        if (!t) Platform::Log::Error("No such template in Resources directory: " + value.get<std::string>());
        return t;
    }
    if (value.is_object()) return Platform::ObjectTemplate::FromJson(value);
    return {};
}

}  // namespace

const Platform::Json* Find(const Platform::Json& description, std::string_view key) {
    if (!description.is_object()) return nullptr;
    auto it = description.find(std::string(key));
    // The pointer refers into the description, so it must not be kept longer than that JSON value.
    return it == description.end() ? nullptr : &*it;
}

void ReadTemplate(const Platform::Json& description, std::string_view key, Platform::ObjectTemplate& out) {
    if (const Platform::Json* v = Find(description, key)) out = TemplateOf(*v);
}

void ReadTemplates(const Platform::Json& description, std::string_view key,
                   std::vector<Platform::ObjectTemplate>& out) {
    const Platform::Json* v = Find(description, key);
    if (!v) return;
    // A present key replaces the whole list, and a value that is not an array leaves it empty.
    // Elements that fail to load still take a place: a good name followed by null gives two
    // entries, the second empty, so indices match the JSON.
    out.clear();
    if (!v->is_array()) return;
    for (const auto& element : *v) out.push_back(TemplateOf(element));
}

void ReadSound(const Platform::Json& description, std::string_view key, Platform::SoundClip& out) {
    if (const Platform::Json* v = Find(description, key); v && v->is_string())
        out = Platform::SoundLibrary::Get(v->get<std::string>());
}

std::optional<std::string> ResourceName(const Platform::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// False means only that the resource did not load; whatever the callback throws passes through to
// the caller. The callback runs before this returns, which lets ReadAsset capture its arguments by
// reference.
bool LoadAssetText(const std::string& resource, const std::function<void(const Platform::Json&)>& read) {
    auto json = Platform::ResourceStore::LoadJson(resource);
    if (!json) return false;
    read(*json);
    return true;
}

void MissingAsset(std::string_view key, const std::string& resource) {
    Platform::Log::Error("No such data asset in Resources directory: " + resource + " (" + std::string(key) + ")");
}

}  // namespace Mirelock::App::Node::NodeFields
