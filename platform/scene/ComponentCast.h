// The cast that component searches use: dynamic_cast<T*> of a component, remembered per dynamic type.
// Scene searches test every component of a tree against one type, and a cast across mixed-in interfaces walks
// the class graph each time; a class's layout never changes, so one real cast per class and T is enough.
#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Platform {

template <typename T, typename Component>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        // Where the T part of an object of one class sits, from the component's own address.
        constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
        thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        auto [it, added] = offsets.try_emplace(&typeid(*c), kNotA);
        if (added) {
            T* t = dynamic_cast<T*>(c);
            if (t) it->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
            return t;
        }
        if (it->second == kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
    }
}

}  // namespace Platform
