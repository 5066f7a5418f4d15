// Wrapped item lists: one icon (text value, checked mark, picture, click) per element of a model collection,
// kept in step by UpdateItems. Owned by the goals and board UI subsystem.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class TextSprite;
}

namespace Quorvane::Match3::UI2018::LibWrapped {

// One icon: its text, checked objects and click callback.
class ValueItemIconController : public Items::Common::ItemController {
    PLATFORM_TYPE(ValueItemIconController, Items::Common::ItemController,
                  "Quorvane.Match3.UI2018.LibWrapped.ValueItemIconController")

public:
    bool isChecked = false;
    Platform::Ref<Platform::TextSprite> textMesh;
    Platform::Ref<Platform::SceneObject> visibleWhenChecked;
    Platform::Ref<Platform::SceneObject> hiddenWhenChecked;
    std::function<void(ValueItemIconController*)> OnClick;

    std::string Value() const;
    void SetValue(const std::string& value);
    bool IsChecked() const { return isChecked; }
    void SetIsChecked(bool value);
    void HandleClick();

    // "textMesh", "visibleWhenChecked", "hiddenWhenChecked": child paths, resolved on first use.
    void Configure(const Platform::Json& description) override;

private:
    void Resolve();
    std::string _textPath;
    std::string _visiblePath;
    std::string _hiddenPath;
};

class ValueItemIconsController : public Items::Common::ItemsController<ValueItemIconController> {
    PLATFORM_TYPE(ValueItemIconsController, Platform::SceneComponent,
                  "Quorvane.Match3.UI2018.LibWrapped.ValueItemIconsController")
};

// Something a button can forward its click to when it is not an icon's.
class CanHandleClick {
public:
    virtual ~CanHandleClick() = default;
    virtual void HandleClick() = 0;
};

class ValueItemButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(ValueItemButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.UI2018.LibWrapped.ValueItemButtonHandler")

public:
    Platform::Ref<ValueItemIconController> valueItemIconController;
    void HandleClick() override;

protected:
    // A template cannot point at its own icon, so an unset reference takes the icon on the same object.
    void Awake() override;
};

// Elements are identified by address; the list never owns them.
template <class T>
class SimpleLibWrappedItems {
public:
    // The icons may outlive the list; their clicks must not reach it afterwards.
    virtual ~SimpleLibWrappedItems() {
        for (auto& [element, icon] : _itemBindings)
            if (ValueItemIconController* live = icon.Get()) live->OnClick = nullptr;
    }

    Platform::OrderedMap<T*, Platform::Ref<ValueItemIconController>> _itemBindings;
    Platform::Ref<ValueItemIconsController> itemsController;

    virtual std::string GetTextByTarget(T* element) = 0;
    virtual const Platform::ObjectTemplate* GetGOByTarget(T* element) = 0;
    virtual bool IsChecked(T* /*element*/) { return false; }
    virtual void OnClick(ValueItemIconController* /*icon*/, const Platform::ObjectTemplate* /*picture*/,
                         T* /*element*/) {}
    virtual void SetPicture(ValueItemIconController* /*icon*/, const Platform::ObjectTemplate* /*picture*/) {}

    virtual void UpdateItem(T* element) {
        auto it = _itemBindings.find(element);
        if (it != _itemBindings.end()) {
            // An icon destroyed from outside is left alone.
            if (ValueItemIconController* icon = it->second.Get()) {
                icon->SetValue(GetTextByTarget(element));
                icon->SetIsChecked(IsChecked(element));
            }
            return;
        }
        ValueItemIconsController* list = itemsController.Get();
        if (!list) return;
        ValueItemIconController* icon = list->AddOne();
        if (!icon) return;
        icon->SetValue(GetTextByTarget(element));
        icon->OnClick = [this, element](ValueItemIconController* clicked) {
            OnClick(clicked, GetGOByTarget(element), element);
        };
        icon->SetIsChecked(IsChecked(element));
        SetPicture(icon, GetGOByTarget(element));
        _itemBindings.insert_or_assign(element, Platform::Ref<ValueItemIconController>(icon));
    }

    virtual void Clear() {
        _itemBindings.clear();
        if (auto* list = itemsController.Get()) list->Clear();
    }

    void UpdateItems(const std::vector<T*>& collection) {
        CleanRemovedItems(collection);
        for (T* element : collection) UpdateItem(element);
    }

    template <class Ptr>
    void UpdateItems(const std::vector<Ptr>& collection) {
        std::vector<T*> raw;
        raw.reserve(collection.size());
        for (const auto& p : collection) raw.push_back(&*p);
        UpdateItems(raw);
    }

    ValueItemIconController* IconOf(T* element) const {
        auto it = _itemBindings.find(element);
        return it == _itemBindings.end() ? nullptr : it->second.Get();
    }

protected:
    void CleanRemovedItems(const std::vector<T*>& collection) {
        std::vector<T*> gone;
        for (auto& [element, icon] : _itemBindings) {
            if (std::find(collection.begin(), collection.end(), element) != collection.end()) continue;
            gone.push_back(element);
            if (auto* list = itemsController.Get()) {
                if (ValueItemIconController* live = icon.Get())
                    list->Remove(live);
                else
                    list->Remove(icon.Unchecked());
            }
        }
        for (T* element : gone) _itemBindings.erase(element);
    }
};

}  // namespace Quorvane::Match3::UI2018::LibWrapped

namespace Quorvane::Match3::UI {

// Wrapped lists whose icons show a still copy of the element's picture template.
template <class T>
class MySimpleWrappedItems : public UI2018::LibWrapped::SimpleLibWrappedItems<T> {
public:
    using Icon = UI2018::LibWrapped::ValueItemIconController;
    static constexpr float kPictureScale = 0.6f;

    void SetPicture(Icon* icon, const Platform::ObjectTemplate* picture) override {
        if (icon) PlacePicture(icon->Object(), picture, kPictureScale);
    }

    // The "Sprite" child of the element's icon, where collected pieces fly to; none when unbound.
    Platform::SceneObject* GetGOByPuzzleTargetType(T* element) const {
        Icon* icon = this->IconOf(element);
        return icon ? icon->Object().FindChild("Sprite") : nullptr;
    }

private:
    static void PlacePicture(Platform::SceneObject& item, const Platform::ObjectTemplate* picture, float scale);
};

void PlaceWrappedPicture(Platform::SceneObject& item, const Platform::ObjectTemplate* picture, float scale);

template <class T>
void MySimpleWrappedItems<T>::PlacePicture(Platform::SceneObject& item, const Platform::ObjectTemplate* picture,
                                           float scale) {
    PlaceWrappedPicture(item, picture, scale);
}

}  // namespace Quorvane::Match3::UI
