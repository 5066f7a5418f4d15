// Base of cells and tokens: the mechanics attached to them by key, in insertion order, with a level indexer.
// Owned by the match-3 core's mechanic framework; a scene component on a pooled board object.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Capabilities.h"
#include "engine/core/IMechanic.h"
#include "engine/core/JsonArgs.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Quorvane::Match3 {

class Board;

class AbstractMechanicsHolder : public Platform::SceneComponent, public IDespawnListener {
    PLATFORM_TYPE(AbstractMechanicsHolder, Platform::SceneComponent, "Quorvane.Match3.Mechanic.AbstractMechanicsHolder")

public:
    using MechanicPtr = std::shared_ptr<IMechanic>;

    AbstractMechanicsHolder();
    ~AbstractMechanicsHolder() override;

    // ---- fields, in declared order ----
    Platform::Event<> UpdateConnectedToolbarEvent;
    Platform::Ref<M3Core> _core;
    Platform::Ref<Board> _board;
    Platform::OrderedMap<std::string, MechanicPtr> _mechanics;
    bool IsForToolbarOnly = false;
    Platform::Event<> UpdateForToolbarTileViewEvent;

    // ---- virtual slots, in order ----
    // Unsubscribes every attached mechanic; they stay attached.
    void OnDespawn() override;
    // No attached mechanic reports a container level.
    virtual bool IsFree() const;
    // Every mechanic, in map order, writes its state into a new record.
    virtual JsonArgs GetArgs() const;
    virtual void RunOnEditorInsert();
    virtual void FillHelpListImpl(HelpData& data);

    // ---- holder operations ----
    M3Core* Core();
    Board* board();

    // holder[key]: 0 without such a mechanic or when it has no integer level.
    int operator[](std::string_view key) const;
    int GetLevel(std::string_view key) const { return (*this)[key]; }
    // holder[key] = value: creates the mechanic through MECH when missing. std::out_of_range naming "key" for a
    // key outside the holder's table.
    void SetLevel(std::string_view key, int value);

    void AddMechanic(const std::string& key, MechanicPtr mechanic);
    // Creates and attaches through MECH when absent.
    IMechanic* GetMechanic(const std::string& key);
    IMechanic* TryGetMechanic(std::string_view key) const;
    bool ContainsMechanic(std::string_view key) const;

    // The first attached mechanic that is a T; std::out_of_range when there is none.
    template <class T>
    T* GetMechanic() const {
        if (T* found = TryGetMechanicByType<T>()) return found;
        throw std::out_of_range("T: no attached mechanic of the type");
    }
    // The mechanic under the key as a T; none for a stored empty entry; std::bad_cast for another type;
    // std::out_of_range naming "key" when the key is absent.
    template <class T>
    T* GetMechanic(std::string_view key) const {
        auto* entry = _mechanics.get(std::string(key));
        if (!entry) throw std::out_of_range("key: " + std::string(key) + " is not attached");
        if (!*entry) return nullptr;
        T* typed = dynamic_cast<T*>(entry->get());
        if (!typed) throw std::bad_cast();
        return typed;
    }
    template <class T>
    T* TryGetMechanicByType() const {
        for (const auto& [key, mechanic] : _mechanics)
            if (T* typed = dynamic_cast<T*>(mechanic.get())) return typed;
        return nullptr;
    }
    template <class T>
    int LazyIntMechanicValue() const {
        T* found = TryGetMechanicByType<T>();
        return found ? found->IntValue() : 0;
    }

    // Clears the mechanic under the key, then detaches it.
    void Remove(std::string_view key);
    // Clears every mechanic, then detaches all.
    void ClearMechanics();
    // Every attached mechanic stops listening; they stay attached.
    void UnsubscribeMechanics();
    bool HasMoreThanOneMechanic() const { return _mechanics.size() > 1; }
    int MechanicsCount() const { return static_cast<int>(_mechanics.size()); }

    // GetArgs, or none when the result is totally empty.
    std::optional<JsonArgs> GetArgsNullable() const;

    void FillHelpList(HelpData& data);
    ICanChangeLevelMechanic* TryGetCanChangeLevelMechanic();
    ICollectableMechanic* TryGetCollectableMechanic();

    void OnUpdateConnectedToolbarEvent();
    void OnUpdateForToolbarTileViewEvent();

protected:
    void OnDestroy() override;
};

}  // namespace Quorvane::Match3
