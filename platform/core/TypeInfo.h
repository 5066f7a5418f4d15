// Run-time type names from an explicit registry: every component and record type that code
// looks up by name declares its short and full name with PLATFORM_TYPE.
#pragma once

#include <string_view>

namespace Platform {

struct TypeInfo {
    std::string_view name;      // short class name ("SimpleToken")
    std::string_view fullName;  // namespaced, dotted ("Quorvane.Match3.Token.SimpleToken")
    const TypeInfo* base;       // nullptr at the root

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // Whether this type or one of its bases has the short name: kind tests on classes that live in libraries
    // the caller cannot link.
    bool IsNamed(std::string_view shortName) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t->name == shortName) return true;
        return false;
    }
};

/// Whether the object's class or one of its bases has the short name; false for none. For kind tests on classes
/// that live in libraries the caller cannot link (or that are not built yet).
template <class T>
bool IsKind(const T* object, std::string_view shortName) {
    return object && object->Type().IsNamed(shortName);
}

}  // namespace Platform

// Declares the type's name inside a class derived (directly or not) from a PLATFORM_TYPE root.
#define PLATFORM_TYPE(Class, BaseClass, FullName)                                           \
public:                                                                                     \
    static const ::Platform::TypeInfo& StaticType() {                                       \
        static const ::Platform::TypeInfo info{#Class, FullName, &BaseClass::StaticType()}; \
        return info;                                                                        \
    }                                                                                       \
    const ::Platform::TypeInfo& Type() const override {                                     \
        return StaticType();                                                                \
    }                                                                                       \
                                                                                            \
private:
