/*
 * Turns JSON descriptions into object trees and keeps the named templates and component types they
 * refer to. FromJson reads a description ahead into a PreparedNode tree and wraps it in a builder;
 * if that reading throws, the builder walks the JSON itself at each build. Build then runs the
 * builder on a root object the caller has already made. Nested templates and component types are
 * looked up while building, so they may be registered after the template that names them. Both
 * registries are process-wide maps without locking.
 */
#include "platform/scene/ObjectTemplate.h"

#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Created on first use, so code that registers during static initialisation finds the map ready.
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, ObjectTemplate, std::less<>>& Templates() {
    static std::map<std::string, ObjectTemplate, std::less<>> t;
    return t;
}

// Looked up by name for every component of every object built from a template.
struct TypeNameHash {
    using is_transparent = void;
    // Must agree with how std::string keys hash: the standard gives equal hashes for a string and
    // a string_view of the same characters, which is what makes the mixed lookup work.
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct ComponentKind {
    ComponentRegistry::Factory factory;
    ComponentRegistry::Preparer preparer;
    unsigned long long registration = 0;  // which Register call made it, so prepared descriptions can tell
};

// Prepared nodes keep pointers to the values in this map. An unordered_map leaves its elements
// where they are when it rehashes, so adding types does not disturb those pointers; erasing an
// entry would.
std::unordered_map<std::string, ComponentKind, TypeNameHash, std::equal_to<>>& Factories() {
    static std::unordered_map<std::string, ComponentKind, TypeNameHash, std::equal_to<>> f;
    return f;
}
// Incremented before use, so the first registration is 1 and 0 stays free to mean "nothing
// prepared yet".
unsigned long long g_registrations = 0;

// Falls back to def for anything but an array of two or more elements. With def (1,1,1), [5] gives
// (1,1,1) and [5,7] gives (5,7,1). An element that is not a number makes get throw.
Vec3 ReadVec3(const Json& j, Vec3 def) {
    if (!j.is_array() || j.size() < 2) return def;
    return Vec3(j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : def.z);
}

// Touches just the properties whose keys are present and appends components and children to what
// is there already. That is what lets it run a second time over an object a nested template has
// built.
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
            // Configured while still held here, so its fields are set before the object takes
            // ownership.
            component->Configure(cd);
            obj.AddComponentOwned(std::move(component));
        }
    }
    if (d.contains("children")) {
        for (const auto& cd : d["children"]) {
            if (cd.contains("template")) {
                // A nested template instance keeps the nested template's own tree.
                ObjectTemplate nested = TemplateRegistry::FindOrLoad(cd["template"].get<std::string>());
                // Skipping drops this child with its own components and children; its siblings are
                // still built.
                if (!nested) {
                    Log::Error("Nested template '" + cd["template"].get<std::string>() + "' is missing");
                    continue;
                }
                SceneObject* child = obj.CreateChild(cd.value("name", nested.Name()));
                nested.Build(*child);
                // The entry is applied after the nested build so that its values win: a nested
                // position of [1,2] with an entry position of [5,0] ends at (5,0,0). Components
                // and children in the entry are added to the nested ones.
                BuildFromJson(*child, cd);
                continue;
            }
            SceneObject* child = obj.CreateChild(cd.value("name", std::string("GameObject")));
            BuildFromJson(*child, cd);
        }
    }
}

// A description read once for the many objects a template builds (a pool fill makes hundreds): the same steps
// as BuildFromJson in the same order, without looking up keys, copying strings or hashing type names each time.
// Only what the JSON alone decides is read ahead; registries are still asked at build time.
struct PreparedNode {
    struct Component {
        std::string type;
        // Points into the JSON copy that FromJson stores beside the node tree, so a node must not
        // outlive that copy.
        const Json* description = nullptr;
        // The registry's entry once found; entries are never removed, and a new registration under the same
        // name replaces the kind in place.
        mutable const ComponentKind* kind = nullptr;
        // The description as the kind's preparer read it, for the registration it was read for.
        mutable ComponentRegistry::Configurer configure;
        mutable unsigned long long preparedFor = 0;
    };
    struct Child;

    // An empty optional means the key was absent and the object's present value is left alone,
    // which matters when the node overrides a nested template.
    std::optional<bool> active;
    std::optional<Vec3> position;
    // Prepare sets at most one of uniformScale and scale, depending on whether the JSON value is a
    // number.
    std::optional<float> uniformScale;
    std::optional<Vec3> scale;
    std::optional<float> rotation;
    std::vector<Component> components;
    std::vector<Child> children;
};

// Defined outside because it holds a PreparedNode by value, and that type is complete only once
// its own definition ends.
struct PreparedNode::Child {
    bool nested = false;
    std::string templatePath;
    std::optional<std::string> name;  // a nested child without one takes the nested template's name
    PreparedNode node;
};

// Reads the description with the same calls BuildFromJson makes; false when one of them throws, and the
// template then keeps building from the JSON so the failure happens where it always did.
bool Prepare(const Json& d, PreparedNode& out) {
    // On failure out may be half filled, so a caller must discard it. An exception in a child is
    // caught by the child's own call and comes up as false.
    try {
        if (d.contains("active")) out.active = d["active"].get<bool>();
        if (d.contains("position")) out.position = ReadVec3(d["position"], Vec3(0, 0, 0));
        if (d.contains("scale")) {
            if (d["scale"].is_number())
                out.uniformScale = d["scale"].get<float>();
            else
                out.scale = ReadVec3(d["scale"], Vec3(1, 1, 1));
        }
        if (d.contains("rotation")) out.rotation = d["rotation"].get<float>();
        if (d.contains("components"))
            for (const auto& cd : d["components"]) {
                PreparedNode::Component& c = out.components.emplace_back();
                c.type = cd.value("type", std::string());
                c.description = &cd;
            }
        if (d.contains("children")) {
            for (const auto& cd : d["children"]) {
                PreparedNode::Child& child = out.children.emplace_back();
                if (cd.contains("template")) {
                    child.nested = true;
                    child.templatePath = cd["template"].get<std::string>();
                    // Left empty when absent, because the nested template, and so its name, is
                    // fetched only at build time.
                    if (cd.contains("name")) child.name = cd["name"].get<std::string>();
                } else {
                    child.name = cd.value("name", std::string("GameObject"));
                }
                if (!Prepare(cd, child.node)) return false;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Must keep the same order of steps as BuildFromJson, since a template may be built by either one.
void BuildPrepared(SceneObject& obj, const PreparedNode& n) {
    if (n.active) obj.SetActive(*n.active);
    if (n.position) obj.Node().SetLocalPosition(*n.position);
    if (n.uniformScale) obj.Node().SetLocalScale(*n.uniformScale);
    if (n.scale) obj.Node().SetLocalScale(*n.scale);
    if (n.rotation) obj.Node().SetLocalRotationZ(*n.rotation);
    for (const PreparedNode::Component& c : n.components) {
        // A type that was not found is looked up again at the next build, so registering it later
        // takes effect.
        if (!c.kind) {
            auto it = Factories().find(c.type);
            if (it != Factories().end()) c.kind = &it->second;
        }
        auto component = c.kind ? c.kind->factory() : nullptr;
        // Also covers an unknown kind, so c.kind is not null below.
        if (!component) {
            Log::Error("Template component type '" + c.type + "' is not registered");
            continue;
        }
        // Reads the description again if the type was registered anew: prepared for registration
        // 3, a kind now at 7 makes the two differ. Without this the old kind's configurer would be
        // applied to the new factory's components.
        if (c.preparedFor != c.kind->registration) {
            c.configure = c.kind->preparer ? c.kind->preparer(*c.description) : nullptr;
            c.preparedFor = c.kind->registration;
        }
        if (c.configure)
            c.configure(*component);
        else
            component->Configure(*c.description);
        obj.AddComponentOwned(std::move(component));
    }
    for (const PreparedNode::Child& ch : n.children) {
        if (ch.nested) {
            ObjectTemplate nested = TemplateRegistry::FindOrLoad(ch.templatePath);
            if (!nested) {
                Log::Error("Nested template '" + ch.templatePath + "' is missing");
                continue;
            }
            SceneObject* child = obj.CreateChild(ch.name ? *ch.name : nested.Name());
            nested.Build(*child);
            BuildPrepared(*child, ch.node);
            continue;
        }
        BuildPrepared(*obj.CreateChild(*ch.name), ch.node);
    }
}

}  // namespace

// Copies of a template share this one immutable Impl, so copying is cheap and equality means the
// same Impl, not the same name.
ObjectTemplate::ObjectTemplate(std::string name, Builder builder)
    : _impl(std::make_shared<Impl>(Impl{std::move(name), std::move(builder)})) {}

const std::string& ObjectTemplate::Name() const {
    // The function returns a reference, so a template without an Impl needs a string that outlives
    // the call.
    static const std::string empty;
    return _impl ? _impl->name : empty;
}

void ObjectTemplate::Build(SceneObject& root) const {
    if (_impl && _impl->builder) _impl->builder(root);
}

ObjectTemplate ObjectTemplate::FromJson(const Json& description) {
    const std::string name = description.value("name", std::string("Template"));
    struct Prepared {
        Json description;
        PreparedNode root;
    };
    // The copy goes to its final place on the heap before Prepare runs, because the nodes keep
    // pointers into it. The builder's shared pointer then keeps the JSON and the nodes alive
    // together.
    auto prepared = std::make_shared<Prepared>();
    prepared->description = description;
    if (!Prepare(prepared->description, prepared->root))
        return ObjectTemplate(name, [prepared](SceneObject& root) { BuildFromJson(root, prepared->description); });
    return ObjectTemplate(name, [prepared](SceneObject& root) { BuildPrepared(root, prepared->root); });
}

// A second template of the same name replaces the first in the registry; copies handed out earlier
// keep the old Impl.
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
    // Stored under the path that was asked for, not the name in the JSON, so the next lookup by
    // path finds it. A failed load is not remembered and is tried again next time.
    Templates()[std::string(resourcePath)] = t;
    return t;
}

void TemplateRegistry::Clear() {
    Templates().clear();
}

void ComponentRegistry::Register(std::string_view typeName, Factory factory, Preparer preparer) {
    // Assigning through operator[] overwrites an existing entry in place, so pointers to it stay
    // valid, and the new number tells prepared nodes to read their descriptions again.
    Factories()[std::string(typeName)] = ComponentKind{std::move(factory), std::move(preparer), ++g_registrations};
}

std::unique_ptr<SceneComponent> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::Has(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

}  // namespace Platform
