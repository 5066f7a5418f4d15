#include "platform/scene/ObjectTemplate.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

std::map<std::string, ObjectTemplate, std::less<>>& Templates() {
    static std::map<std::string, ObjectTemplate, std::less<>> t;
    return t;
}

// Looked up by name for every component of every object built from a template.
struct TypeNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

std::unordered_map<std::string, ComponentRegistry::Factory, TypeNameHash, std::equal_to<>>& Factories() {
    static std::unordered_map<std::string, ComponentRegistry::Factory, TypeNameHash, std::equal_to<>> f;
    return f;
}

Vec3 ReadVec3(const Json& j, Vec3 def) {
    if (!j.is_array() || j.size() < 2) return def;
    return Vec3(j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : def.z);
}

void BuildFromJson(SceneObject& obj, const Json& d) {
    if (d.contains("active")) obj.SetActive(d["active"].get<bool>());
    if (d.contains("position")) obj.Node().SetLocalPosition(ReadVec3(d["position"], Vec3(0, 0, 0)));
    if (d.contains("scale")) {
        if (d["scale"].is_number())
            obj.Node().SetLocalScale(d["scale"].get<float>());
        else
            obj.Node().SetLocalScale(ReadVec3(d["scale"], Vec3(1, 1, 1)));
    }
    if (d.contains("rotation")) obj.Node().SetLocalRotationZ(d["rotation"].get<float>());
    if (d.contains("components")) {
        for (const auto& cd : d["components"]) {
            const std::string type = cd.value("type", std::string());
            auto component = ComponentRegistry::Create(type);
            if (!component) {
                Log::Error("Template component type '" + type + "' is not registered");
                continue;
            }
            component->Configure(cd);
            obj.AddComponentOwned(std::move(component));
        }
    }
    if (d.contains("children")) {
        for (const auto& cd : d["children"]) {
            if (cd.contains("template")) {
                // A nested template instance keeps the nested template's own tree.
                ObjectTemplate nested = TemplateRegistry::FindOrLoad(cd["template"].get<std::string>());
                if (!nested) {
                    Log::Error("Nested template '" + cd["template"].get<std::string>() + "' is missing");
                    continue;
                }
                SceneObject* child = obj.CreateChild(cd.value("name", nested.Name()));
                nested.Build(*child);
                BuildFromJson(*child, cd);
                continue;
            }
            SceneObject* child = obj.CreateChild(cd.value("name", std::string("GameObject")));
            BuildFromJson(*child, cd);
        }
    }
}

}  // namespace

ObjectTemplate::ObjectTemplate(std::string name, Builder builder)
    : _impl(std::make_shared<Impl>(Impl{std::move(name), std::move(builder)})) {}

const std::string& ObjectTemplate::Name() const {
    static const std::string empty;
    return _impl ? _impl->name : empty;
}

void ObjectTemplate::Build(SceneObject& root) const {
    if (_impl && _impl->builder) _impl->builder(root);
}

ObjectTemplate ObjectTemplate::FromJson(const Json& description) {
    const std::string name = description.value("name", std::string("Template"));
    auto copy = std::make_shared<Json>(description);
    return ObjectTemplate(name, [copy](SceneObject& root) { BuildFromJson(root, *copy); });
}

void TemplateRegistry::Register(const ObjectTemplate& t) {
    Templates()[t.Name()] = t;
}

ObjectTemplate TemplateRegistry::Find(std::string_view name) {
    auto it = Templates().find(name);
    return it == Templates().end() ? ObjectTemplate() : it->second;
}

ObjectTemplate TemplateRegistry::FindOrLoad(std::string_view resourcePath) {
    if (auto t = Find(resourcePath)) return t;
    auto json = ResourceStore::LoadJson(std::string(resourcePath));
    if (!json) return {};
    auto t = ObjectTemplate::FromJson(*json);
    Templates()[std::string(resourcePath)] = t;
    return t;
}

void TemplateRegistry::Clear() {
    Templates().clear();
}

void ComponentRegistry::Register(std::string_view typeName, Factory factory) {
    Factories()[std::string(typeName)] = std::move(factory);
}

std::unique_ptr<SceneComponent> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

}  // namespace Platform
