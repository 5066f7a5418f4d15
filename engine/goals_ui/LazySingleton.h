// Application-level components: the archetype base, the lazy singleton that creates itself on first use, and the
// older persistent singleton where the newest copy wins. Owned by the goals and board UI subsystem.
#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/core/OrderedMap.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSingleton.h"

namespace Quorvane::Match3::UI2018 {

class MonoAchetype : public Platform::SceneComponent {
    PLATFORM_TYPE(MonoAchetype, Platform::SceneComponent, "Quorvane.Match3.UI2018.MonoAchetype")

public:
    // Registry by scene-object name; only instances with a Path register.
    static Platform::OrderedMap<std::string, Platform::Ref<MonoAchetype>>& CachedInstances();

    std::string Path;
    int ZOrder = 0;

    void CacheInstance();
    virtual bool OnBackButton() { return false; }
};

// T is the concrete subclass. The first component of T wins; any later one removes its own object.
template <class T>
class AbstractLazySingleton : public MonoAchetype {
public:
    static T* Instance() {
        if (!Slot()) {
            // Adding the component wakes it at once, so Setup has run before this returns.
            Platform::SceneObject* obj =
                Platform::Engine::Instance().CreateObject("[" + std::string(T::StaticType().name) + "]*lazy");
            obj->AddComponent<T>();
        }
        T* instance = Slot().Get();
        if (instance) instance->OnCreated();
        return instance;
    }

    static bool HasInstance() { return static_cast<bool>(Slot()); }

    virtual void Setup() {}
    virtual void OnCreated() {}

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!Slot()) {
            Slot() = Platform::Ref<T>(self);
        } else if (Slot().Get() != self) {
            Platform::Engine::Instance().Destroy(&Object());
            return;
        }
        Setup();
    }

private:
    static Platform::Ref<T>& Slot() {
        static Platform::Ref<T> instance;
        return instance;
    }
};

// Survives scene loads; the newest copy wins and removes older ones. Nothing derives from it in the game.
template <class T>
class PersistentHumbleSingleton : public Platform::SceneComponent {
public:
    float InitializationTime = 0.0f;

    static T* I() {
        if (!Slot()) {
            if (T* found = Platform::FindInLoadedScenes<T>()) {
                Slot() = Platform::Ref<T>(found);
                found->Init();
            }
        }
        if (!Slot()) {
            Platform::SceneObject* obj =
                Platform::Engine::Instance().CreateObject(std::string(T::StaticType().fullName));
            obj->DontDestroyOnLoad();
            T* created = obj->AddComponent<T>();
            if (!Slot()) {
                Slot() = Platform::Ref<T>(created);
                created->Init();
            }
        }
        return Slot().Get();
    }

    virtual void Init() {}

protected:
    void Awake() override {
        InitializationTime = Platform::FrameClock::Time();
        Object().DontDestroyOnLoad();
        auto& engine = Platform::Engine::Instance();
        for (Platform::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
            for (T* other : scene->template FindObjectsOfType<T>(true)) {
                if (other == this || other->InitializationTime >= InitializationTime) continue;
                engine.Destroy(&other->Object());
                Platform::Log::Info("Destroyed copy of " + std::string(T::StaticType().fullName));
            }
        }
        if (!Slot()) {
            Slot() = Platform::Ref<T>(static_cast<T*>(this));
            Init();
        }
    }

private:
    static Platform::Ref<T>& Slot() {
        static Platform::Ref<T> instance;
        return instance;
    }
};

}  // namespace Quorvane::Match3::UI2018
