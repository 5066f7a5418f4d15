// Scene singletons: the one component of a kind that code reaches from anywhere ("the core", "the HUD").
// The component lives on a scene object like any other; the static cache only holds a weak handle to it.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// A weak per-type slot: reads none once the component is destroyed (or its engine is gone).
template <typename T>
class SingletonSlot {
public:
    static T* Get() { return Slot().Get(); }
    static void Set(T* instance) { Slot() = Ref<T>(instance); }
    static void Clear() { Slot().Reset(); }

private:
    static Ref<T>& Slot() {
        static Ref<T> slot;
        return slot;
    }
};

// The first T on an active object of the loaded scenes (the active scene first, then the persistent one).
template <typename T>
T* FindInLoadedScenes() {
    return Engine::Exists() ? Engine::Instance().FindObjectOfType<T>(false) : nullptr;
}

// Base of components found in the scene: Instance() is the first T of the loaded scenes, cached until that
// component is destroyed, then searched again; none when there is none. T need not derive from this class.
template <typename T>
class SceneSingleton : public SceneComponent {
public:
    static T* Instance() {
        if (T* cached = SingletonSlot<T>::Get()) return cached;
        T* found = FindInLoadedScenes<T>();
        SingletonSlot<T>::Set(found);
        return found;
    }
    static bool HasInstance() { return Instance() != nullptr; }
};

// The lazy form: the first T of the loaded scenes, else a new object `objectName` carrying a new T (awake
// before this returns). The result is cached like SceneSingleton's.
template <typename T>
T* FindOrCreateSingleton(std::string objectName) {
    if (T* cached = SingletonSlot<T>::Get()) return cached;
    T* found = FindInLoadedScenes<T>();
    if (!found && Engine::Exists())
        found = Engine::Instance().CreateObject(std::move(objectName))->template AddComponent<T>();
    SingletonSlot<T>::Set(found);
    return SingletonSlot<T>::Get();
}

}  // namespace Platform
