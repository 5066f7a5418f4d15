// The game's lazy singleton: a component found in the loaded scenes or created on its own object
// "[<type>]*lazy" on first use; a second copy removes its own object when it wakes. Owned by that object.
#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::App::Node {

template <class T>
class MY_CUSTOM_AbstractLazySingleton : public Platform::SceneComponent {
public:
    /// The live instance, else the first T of the loaded scenes, else a new one (awake before this returns);
    /// none without an engine.
    static T* Instance() {
        if (T* live = Slot().Get()) return live;
        if (!Platform::Engine::Exists()) return nullptr;
        auto& engine = Platform::Engine::Instance();
        if (T* found = engine.FindObjectOfType<T>(true)) {
            Slot() = Platform::Ref<T>(found);
            return found;
        }
        engine.CreateObject("[" + std::string(T::StaticType().name) + "]*lazy")->template AddComponent<T>();
        return Slot().Get();
    }
    static bool HasInstance() { return static_cast<bool>(Slot()); }

protected:
    /// Runs once on the instance that stays, when it wakes.
    virtual void AwakeImpl() {}

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!Slot()) {
            Slot() = Platform::Ref<T>(self);
        } else if (Slot().Get() != self) {
            Platform::Log::Info("Discarding unnecessary " + std::string(T::StaticType().name) + " instance.");
            Platform::Engine::Instance().Destroy(&Object());
            return;
        }
        AwakeImpl();
    }

private:
    static Platform::Ref<T>& Slot() {
        static Platform::Ref<T> slot;
        return slot;
    }
};

}  // namespace Mirelock::App::Node
