// Base of plain-object singletons (the token factory, shuffle controllers, balance tables).
// Owned by the match-3 core utilities; the instance lives for the rest of the run.
#pragma once

#include <memory>

namespace Assets::Quorvane::Common::Utils {

// T derives from SimpleSingleton<T> and has a parameterless constructor.
template <class T>
class SimpleSingleton {
public:
    // Created on first use.
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

    static inline std::unique_ptr<T> instance;

protected:
    SimpleSingleton() = default;
    ~SimpleSingleton() = default;
};

}  // namespace Assets::Quorvane::Common::Utils
