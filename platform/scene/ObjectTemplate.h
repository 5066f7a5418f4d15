// Object templates: named factories that build an object tree with its components. Registered in
// code (a builder function) or described in JSON over registered component types.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace Platform {

class SceneObject;
class SceneComponent;

class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject&)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder);

    const std::string& Name() const;
    bool IsValid() const { return _impl != nullptr; }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const ObjectTemplate& o) const { return _impl == o._impl; }
    // Builds the tree into `root` (already named); components are added but not yet awake.
    void Build(SceneObject& root) const;
    const void* Identity() const { return _impl.get(); }

    // A template from a JSON description:
    // {"name":..., "active":true, "position":[x,y,z], "scale":[x,y,z], "rotation":deg,
    //  "components":[{"type":"SpriteView", ...fields}], "children":[{...}]}
    static ObjectTemplate FromJson(const Json& description);

private:
    struct Impl {
        std::string name;
        Builder builder;
    };
    std::shared_ptr<const Impl> _impl;
};

// Named templates, looked up by code and by JSON ("template" references).
class TemplateRegistry {
public:
    static void Register(const ObjectTemplate& t);
    static ObjectTemplate Find(std::string_view name);
    // Loads a template resource (a JSON description under data/resources) when not registered.
    static ObjectTemplate FindOrLoad(std::string_view resourcePath);
    static void Clear();
};

// Component types that JSON templates may name.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<SceneComponent>()>;
    // Applies a description read once to a fresh component of the kind, as its Configure would.
    using Configurer = std::function<void(SceneComponent&)>;
    // Reads a description once for a template that builds the kind many times; none leaves the description to
    // Configure at every build.
    using Preparer = std::function<Configurer(const Json&)>;
    static void Register(std::string_view typeName, Factory factory, Preparer preparer = {});
    template <typename T>
    static void Register() {
        Register(T::StaticType().name, [] { return std::make_unique<T>(); });
    }
    // A kind with `static Configurer T::Prepare(const Json&)`, applied only to the components this factory makes.
    template <typename T>
    static void RegisterPrepared() {
        Register(T::StaticType().name, [] { return std::make_unique<T>(); }, [](const Json& d) { return T::Prepare(d); });
    }
    static std::unique_ptr<SceneComponent> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
};

}  // namespace Platform
