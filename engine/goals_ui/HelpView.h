// The level editor's help window: a picture of what the copy buffer holds and the hot keys its piece and mechanics
// understand, and the HUD button that opens it. Owned by the goals and board UI subsystem; a window is made for
// each opening and destroys itself when closed.
#pragma once

#include <optional>
#include <string>

#include "engine/core/HelpData.h"
#include "engine/core/JsonArgs.h"
#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {
class AbstractMechanicsHolder;
}

namespace Quorvane::Match3::M3EditorUI {

// One line of the help: a key chord and what it does.
class HelpItem : public Items::Common::ItemController {
    PLATFORM_TYPE(HelpItem, Items::Common::ItemController, "Quorvane.Match3.M3EditorUI.HelpItem")

public:
    Platform::Ref<Platform::TextLabel> buttonsText;
    Platform::Ref<Platform::TextLabel> commandText;

    void Init(const std::string& buttons, const std::string& command);

    // "buttonsText", "commandText": child paths.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _buttonsPath;
    std::string _commandPath;
};

class HelpItems : public Items::Common::ItemsController<HelpItem> {
    PLATFORM_TYPE(HelpItems, Platform::SceneComponent, "Quorvane.Match3.M3EditorUI.HelpItems")
};

class HelpView : public AnimatedView::AbstractAnimatedView {
    PLATFORM_TYPE(HelpView, AnimatedView::AbstractAnimatedView, "Quorvane.Match3.M3EditorUI.HelpView")

public:
    static constexpr Platform::GridPoint kOffBoard{99, 99};

    Platform::Ref<Platform::SceneObject> clipboard;
    Platform::Ref<HelpItems> items;
    Platform::Ref<Platform::TextLabel> title;

    using AbstractAnimatedView::Open;
    // The cell record when there is one, else the token record; with neither the list stays empty.
    void Open(const NewJsonCell* cell, const JsonToken* token);
    void SetToClipboard(const NewJsonCell& cell);
    void SetToClipboard(const JsonToken& token);
    // One line per entry of the holder's help, in order, and its title.
    void AddHelpItems(AbstractMechanicsHolder& holder);
    void DoWhenClosed() override;

    // Child paths: "clipboard", "items", "title", "CloseButton", "BgButton".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    // Clears the picture place; false without one.
    bool ClearClipboard();
    void PlaceOnClipboard(Platform::SceneObject& picture);
    std::string _paths[5];
};

// Opens the help for the editor's copy buffer.
class HelpButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(HelpButtonHandler, AnimatedView::SimpleButtonHandler, "Quorvane.Match3.M3EditorUI.HelpButtonHandler")

public:
    void HandleClick() override;
};

}  // namespace Quorvane::Match3::M3EditorUI
