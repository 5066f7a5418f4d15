// The collection and settings pages' vertical lists: sections of different heights (PackPageItem, each with a node
// that holds its content) and title rows (PackTitleItem), stacked by PackPageItems. Components on the list object
// and on the section and title templates.
#pragma once

#include <string>

#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Mirelock::UI::PackUI {

class PackPageItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(PackPageItem, Quorvane::Match3::Items::Common::ItemController, "Mirelock.UI.PackUI.PackPageItem")

public:
    /// Found on first use: the node "ChestSlot_Waiting" under the first grandchild, else the first grandchild
    /// itself, else this object.
    Platform::SceneObject* ContentRoot();
    /// Moves the component's node under the content root, at local position zero and scale one.
    void SetContent(Platform::SceneComponent& component);
    /// Destroys at once every child of the content root, and a stray "New Sprite" under the first grandchild.
    void Clear();

private:
    Platform::Ref<Platform::SceneObject> _contentRoot;
};

class PackTitleItem : public PackPageItem {
    PLATFORM_TYPE(PackTitleItem, PackPageItem, "Mirelock.UI.PackUI.PackTitleItem")

public:
    Platform::Ref<Platform::TextLabel> textMesh;

    void SetTitle(const std::string& text);
    std::string Title() const;

    // Template fields: "textMesh" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _textPath;
};

class PackPageItems : public Quorvane::Match3::Items::Common::AdaptiveItemsController<PackPageItem> {
    PLATFORM_TYPE(PackPageItems, Platform::SceneComponent, "Mirelock.UI.PackUI.PackPageItems")

public:
    /// Destroys every child object at once and forgets the items.
    void DestroyAllNow();
    /// A copy of the section template appended; none (the copy destroyed) when it has no PackPageItem.
    PackPageItem* Append(const Platform::ObjectTemplate& section);
    /// A title row (the windows node's packTitleItem) with the text, appended; none without that template.
    PackTitleItem* InsertTitle(const std::string& text);
};

}  // namespace Mirelock::UI::PackUI
