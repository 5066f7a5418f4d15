// Item lists: one template, item components laid out in a line or a grid of lines in the list's local space.
// Owned by the goals and board UI subsystem; the base of nearly every list of the interface.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
class LayoutBox;
class ScrollArea;
}  // namespace Platform

namespace Quorvane::Match3::Items::Common {

enum class ItemsLayout : int { Horizontal = 0, Vertical = 1 };
enum class ItemsAlignment : int { Left = 0, Center = 1 };
enum class ItemsDirection : int { Default = 0, Inverse = 1 };

// What a list's pool must offer; the lists instantiate and destroy their items when there is none.
class IPool {
public:
    virtual ~IPool() = default;
    virtual Platform::SceneObject* Spawn(const Platform::ObjectTemplate& templ) = 0;
    virtual void Despawn(Platform::SceneObject* instance) = 0;
};

// Base of every list item: its size is its layout rectangle's.
class ItemController : public Platform::SceneComponent {
    PLATFORM_TYPE(ItemController, Platform::SceneComponent, "Items.Common.ItemController")

public:
    Platform::Vec2 ItemSize() const;
    float GetMainSize(ItemsLayout layout) const;
    float GetNewLineSize(ItemsLayout layout) const;

    // The layout rectangle of the template's root, measured once per call on a detached, sleeping copy.
    static Platform::Vec2 MeasureTemplate(const Platform::ObjectTemplate& templ);

private:
    Platform::LayoutBox* Layout() const;
    mutable Platform::Ref<Platform::LayoutBox> _layout;
};

// Moves a node to a local position with a 1 s tween of the default ease.
class SmoothAnimator {
public:
    void SetLocalPosition(Platform::SceneNode& node, const Platform::Vec3& target) const;
};

// Layout fields and the uniform-step geometry both list kinds share.
struct ItemsLayoutRules {
    ItemsLayout Layout = ItemsLayout::Horizontal;
    ItemsAlignment Alignment = ItemsAlignment::Left;
    ItemsDirection Direction = ItemsDirection::Default;
    int Rows = 0;
    int Columns = 0;

    int LineSize() const { return Layout == ItemsLayout::Horizontal ? Columns : Rows; }
    Platform::Vec3 LayoutVector() const {
        return Layout == ItemsLayout::Horizontal ? Platform::Vec3(1, 0, 0) : Platform::Vec3(0, -1, 0);
    }
    Platform::Vec3 NewLineVector() const {
        return Layout == ItemsLayout::Horizontal ? Platform::Vec3(0, -1, 0) : Platform::Vec3(1, 0, 0);
    }
    float StepSign() const { return Direction == ItemsDirection::Inverse ? -1.0f : 1.0f; }

    // Index i of a grid of uniform steps; `lineStart` is the offset of every line along the layout vector.
    Platform::Vec3 UniformPosition(int index, float mainSize, float newLineSize, float lineStart) const;
};

// Reads the designer fields of a list from its JSON template: "item" (template name), "layout", "alignment",
// "direction" (names or numbers), "rows", "columns".
void ConfigureLayout(const Platform::Json& description, ItemsLayoutRules& rules, Platform::ObjectTemplate& item);

template <class T>
class ItemsControllerBase : public Platform::SceneComponent, public ItemsLayoutRules {
public:
    Platform::ObjectTemplate Item;
    Platform::Ref<Platform::ScrollArea> ScrollableArea;

    // The live items in display order (an item destroyed from outside drops out here but keeps its slot).
    std::vector<T*> Items() const {
        std::vector<T*> out;
        for (const auto& ref : _items)
            if (T* item = ref.Get()) out.push_back(item);
        return out;
    }
    int Count() const { return static_cast<int>(_items.size()); }

    virtual IPool* GetPool() { return nullptr; }

    T* AddOne(const Platform::ObjectTemplate* templ = nullptr) {
        Platform::SceneObject* obj = nullptr;
        if (IPool* pool = GetPool())
            obj = pool->Spawn(Item);
        else
            obj = Platform::Engine::Instance().Instantiate(templ && *templ ? *templ : Item);
        return AddInstance(obj ? obj->template GetComponent<T>() : nullptr);
    }

    T* AddInstance(T* instance) {
        if (!instance) return nullptr;
        instance->Object().SetParent(&this->Object(), false);
        _items.emplace_back(instance);
        instance->Node().SetLocalScale(Platform::Vec3(1, 1, 1));
        instance->Node().SetLocalPosition(GetPositionByIndex(static_cast<int>(_items.size()) - 1));
        if (Alignment == ItemsAlignment::Center) UpdateAllPositions();
        RemeasureScrollArea();
        return instance;
    }

    void Remove(T* item, bool keepPositions = false, const SmoothAnimator* smoothAnimator = nullptr) {
        // Compared by address only: the item may already be gone.
        auto it =
            std::find_if(_items.begin(), _items.end(), [item](const auto& ref) { return ref.Unchecked() == item; });
        T* live = it != _items.end() ? it->Get() : nullptr;
        if (it != _items.end()) _items.erase(it);
        DestroyObj(live);
        if (!keepPositions) UpdateAllPositions(smoothAnimator);
    }

    void DestroyObj(T* item) {
        if (!item) return;
        if (IPool* pool = GetPool())
            pool->Despawn(&item->Object());
        else
            Platform::Engine::Instance().Destroy(&item->Object());
    }

    void Clear(const std::function<void(T*)>& customDestroy = {}) {
        for (const auto& ref : _items) {
            T* item = ref.Get();
            if (!item) continue;
            if (customDestroy)
                customDestroy(item);
            else
                DestroyObj(item);
        }
        _items.clear();
    }

    void UpdateAllPositions(const SmoothAnimator* smoothAnimator = nullptr) {
        for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
            T* item = _items[i].Get();
            if (!item) continue;
            const Platform::Vec3 position = GetPositionByIndex(i);
            if (smoothAnimator)
                smoothAnimator->SetLocalPosition(item->Node(), position);
            else
                item->Node().SetLocalPosition(position);
        }
    }

    Platform::Vec3 GetPositionByIndex(int index) {
        switch (Alignment) {
            case ItemsAlignment::Left:
                return GetPositionByIndexLeftAligned(index);
            case ItemsAlignment::Center:
                return GetPositionByIndexCenterAligned(index);
        }
        throw std::out_of_range("Alignment");
    }

    float MainSize() {
        if (Item) return MainOf(TemplateSize());
        return MaxOverItems([this](const T* item) { return item->GetMainSize(Layout); });
    }
    float NewLineSize() {
        if (Item) return NewLineOf(TemplateSize());
        return MaxOverItems([this](const T* item) { return item->GetNewLineSize(Layout); });
    }

    virtual float GetTotalMainSize() = 0;

    void Configure(const Platform::Json& description) override {
        Platform::SceneComponent::Configure(description);
        ConfigureLayout(description, *this, Item);
    }

protected:
    virtual Platform::Vec3 GetPositionByIndexLeftAligned(int index) = 0;
    Platform::Vec3 GetPositionByIndexCenterAligned(int index) {
        return UniformPosition(index, MainSize(), NewLineSize(), -GetTotalMainSize() / 2.0f);
    }

    float MainOf(Platform::Vec2 size) const { return Layout == ItemsLayout::Horizontal ? size.x : size.y; }
    float NewLineOf(Platform::Vec2 size) const { return Layout == ItemsLayout::Horizontal ? size.y : size.x; }

    std::vector<Platform::Ref<T>> _items;

private:
    Platform::Vec2 TemplateSize() {
        if (!_templateSize || _measuredTemplate != Item.Identity()) {
            _templateSize = ItemController::MeasureTemplate(Item);
            _measuredTemplate = Item.Identity();
        }
        return *_templateSize;
    }

    template <class F>
    float MaxOverItems(F size) const {
        std::optional<float> best;
        for (const auto& ref : _items)
            if (const T* item = ref.Get()) best = best ? std::max(*best, size(item)) : size(item);
        if (!best) throw std::logic_error("an item list without template or items has no item size");
        return *best;
    }

    void RemeasureScrollArea();

    std::optional<Platform::Vec2> _templateSize;
    const void* _measuredTemplate = nullptr;
};

// Items of one size: a grid of lines of `LineSize` items (one endless line when it is 0 or less).
template <class T>
class ItemsController : public ItemsControllerBase<T> {
public:
    float GetTotalMainSize() override {
        int n = static_cast<int>(this->_items.size());
        if (this->LineSize() > 0) n = std::min(n, this->LineSize());
        return this->MainSize() * static_cast<float>(n);
    }

protected:
    Platform::Vec3 GetPositionByIndexLeftAligned(int index) override {
        return this->UniformPosition(index, this->MainSize(), this->NewLineSize(), 0.0f);
    }
};

// Items of different sizes in one line; the centred form keeps the uniform rule with this list's total.
template <class T>
class AdaptiveItemsController : public ItemsControllerBase<T> {
public:
    float GetItemMainSize(const T* item) const { return this->MainOf(item->ItemSize()); }

    float GetTotalMainSize() override {
        float total = 0;
        for (const auto& ref : this->_items)
            if (const T* item = ref.Get()) total += GetItemMainSize(item);
        return total;
    }

protected:
    Platform::Vec3 GetPositionByIndexLeftAligned(int index) override {
        float along = 0;
        for (int i = 0; i < index && i < static_cast<int>(this->_items.size()); ++i)
            if (const T* item = this->_items[i].Get()) along += GetItemMainSize(item);
        return this->LayoutVector() * (this->StepSign() * along);
    }
};

void RemeasureScrollArea(Platform::ScrollArea* area);

template <class T>
void ItemsControllerBase<T>::RemeasureScrollArea() {
    if (ScrollableArea) Common::RemeasureScrollArea(ScrollableArea.Get());
}

}  // namespace Quorvane::Match3::Items::Common
