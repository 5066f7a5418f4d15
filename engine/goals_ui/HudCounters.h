// The HUD's one-item counters (moves, rainbow meter, colours, board width and height): one icon and one text each.
// Owned by the goals and board UI subsystem; the HUD creates them and points them at its icon lists.
#pragma once

#include <functional>
#include <string>

#include "engine/goals_ui/MySimpleWrappedItems.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3::UI {

// The editor's reaction to a touch on an editable setting: clear the board selection, take the SelectableUIItem
// below the icon, give it the change action of the picture's responsive element (else `changeAction`) and select
// it (or unselect it when it already was the selected one). Defined with the HUD's editing operations.
void SelectResponsiveSetting(UI2018::LibWrapped::ValueItemIconController* icon, const Platform::ObjectTemplate* picture,
                             std::function<void(int)> changeAction);

// An editable editor setting shown by a wrapped list; a touch selects it for editing.
template <class T>
class AbstractResponsiveSimpleWrappedItems : public MySimpleWrappedItems<T> {
public:
    using Icon = typename MySimpleWrappedItems<T>::Icon;

    // The value-editing action handed to the selected counter (int delta); none leaves the counter read-only.
    std::function<void(int)> changeAction;

    void OnClick(Icon* icon, const Platform::ObjectTemplate* picture, T* /*element*/) override {
        SelectResponsiveSetting(icon, picture, changeAction);
    }
};

// The one element of a one-item counter: its key and the text it shows.
struct ResponsiveSetting {
    std::string key;
    std::string text;
};

// A counter over its own single setting; the icon is made on the first update and refreshed afterwards.
class ResponsiveSimpleWrappedItem : public AbstractResponsiveSimpleWrappedItems<ResponsiveSetting> {
public:
    explicit ResponsiveSimpleWrappedItem(std::string key) { setting.key = std::move(key); }

    ResponsiveSetting setting;

    std::string GetTextByTarget(ResponsiveSetting* element) override { return element->text; }
    // The picture template; none draws the icon without a picture.
    const Platform::ObjectTemplate* GetGOByTarget(ResponsiveSetting*) override { return Picture(); }

    // Stores the text and redraws the item.
    void UpdateValue(const std::string& text);
    const std::string& Key() const { return setting.key; }
    const std::string& Text() const { return setting.text; }
    // The icon's "Sprite" child, where flights aim; none before the first update.
    Platform::SceneObject* SpriteNode() const {
        return GetGOByPuzzleTargetType(const_cast<ResponsiveSetting*>(&setting));
    }

protected:
    virtual const Platform::ObjectTemplate* Picture() const = 0;
};

// Key "Moves", icon EditorMechanicNode.MovesLeftIcon.
class ResponsiveMovesSimpleWrappedItem : public ResponsiveSimpleWrappedItem {
public:
    ResponsiveMovesSimpleWrappedItem() : ResponsiveSimpleWrappedItem("Moves") {}

protected:
    const Platform::ObjectTemplate* Picture() const override;
};

// Key "RainbowToken", icon the rainbow token's template as the token factory makes it.
class ResponsiveRainbowSimpleWrappedItem : public ResponsiveSimpleWrappedItem {
public:
    ResponsiveRainbowSimpleWrappedItem() : ResponsiveSimpleWrappedItem("RainbowToken") {}

protected:
    const Platform::ObjectTemplate* Picture() const override;

private:
    mutable Platform::ObjectTemplate _picture;
};

// Key "Colors", icon EditorMechanicNode.ColorsIcon.
class ResponsiveColorsSimpleWrappedItem : public ResponsiveSimpleWrappedItem {
public:
    ResponsiveColorsSimpleWrappedItem() : ResponsiveSimpleWrappedItem("Colors") {}

protected:
    const Platform::ObjectTemplate* Picture() const override;
};

// Key "Width", icon EditorMechanicNode.WidthIcon; UpdateValue() redraws from the board.
class ResponsiveWidthSimpleWrappedItem : public ResponsiveSimpleWrappedItem {
public:
    ResponsiveWidthSimpleWrappedItem() : ResponsiveSimpleWrappedItem("Width") {}
    using ResponsiveSimpleWrappedItem::UpdateValue;
    void UpdateValue();

protected:
    const Platform::ObjectTemplate* Picture() const override;
};

// Key "Height", icon EditorMechanicNode.HeightIcon; UpdateValue() redraws from the board.
class ResponsiveHeightSimpleWrappedItem : public ResponsiveSimpleWrappedItem {
public:
    ResponsiveHeightSimpleWrappedItem() : ResponsiveSimpleWrappedItem("Height") {}
    using ResponsiveSimpleWrappedItem::UpdateValue;
    void UpdateValue();

protected:
    const Platform::ObjectTemplate* Picture() const override;
};

}  // namespace Quorvane::Match3::UI
