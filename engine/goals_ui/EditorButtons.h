// The level editor's HUD controls: the command buttons (zen mode, save, clear, the second part's add and remove,
// hide interface), the save button's visibility, the colour buttons and the hover tooltip of a panel caption.
// Owned by the goals and board UI subsystem; the HUD template places them, and they act on the editor selection
// when one is registered.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class TextLabel;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3::M3EditorUI {

// Removes the plain tokens from every cell that refills reach, and lets the classic control stop reshuffling a
// board without moves; each tap repeats the removal. Zen mode ends with the core's Clear.
class ZenButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(ZenButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.ZenButtonHandler")

public:
    void HandleClick() override;
};

// Saves the running puzzle's file, then hides itself; refuses (with a message) a second part whose goals do not
// fit its first part's.
class SaveButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(SaveButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.SaveButtonHandler")

public:
    static constexpr const char* kPartGoalsDiffer =
        "Цели части 2 не должны отличаться, либо обе части должны иметь по одной цели";

    void HandleClick() override;
};

// Hides the save button when it starts and after every puzzle load while enabled; the HUD's MarkDirty shows it.
// It sits outside the button, which it switches off.
class SaveButtonVisibilityHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(SaveButtonVisibilityHandler, Platform::SceneComponent,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.SaveButtonVisibilityHandler")

public:
    Platform::Ref<SaveButtonHandler> buttonHandler;

    void Hide();

    // "buttonHandler": path of the button's object below this one.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _buttonPath;
    Platform::EventToken _loadedToken = 0;
};

// Asks, then clears the whole level.
class RemoveAllButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(RemoveAllButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.RemoveAllButtonHandler")

public:
    static constexpr const char* kQuestion = "Очистить уровень?";

    void HandleClick() override;
};

// Asks, then deletes the running second part. Shown only while a second part ("set-12-1") runs; it keeps
// listening to loads while hidden, until destroyed.
class RemovePart2ButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(RemovePart2ButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.RemovePart2ButtonHandler")

public:
    void HandleClick() override;
    // Active exactly when the running puzzle's name has more than two parts at "-".
    void OnPuzzleLoaded();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::EventToken _loadedToken = 0;
};

// Switches to the other part of the running level, or offers to create the second part.
class AddPart2ButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(AddPart2ButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.AddPart2ButtonHandler")

public:
    void HandleClick() override;
};

// Shows and hides the editor's interface root.
class EyeButtonHandler : public AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(EyeButtonHandler, AnimatedView::SimpleButtonHandler,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.EyeButtonHandler")

public:
    Platform::Ref<Platform::SceneObject> uiRoot;

    void HandleClick() override;

    // "uiRoot": path of the interface root from this button's parent (a sibling of the button).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _rootPath;
};

// The page keys as buttons: the selected token's colour (or the cell mechanics' step) up and down.
class ColorChangerUIComponent : public Platform::SceneComponent {
    PLATFORM_TYPE(ColorChangerUIComponent, Platform::SceneComponent,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.ColorChangerUIComponent")

public:
    Platform::Ref<Platform::TouchItem> colorPlusButton;
    Platform::Ref<Platform::TouchItem> colorMinusButton;

    // "colorPlusButton", "colorMinusButton": child paths.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _plusPath;
    std::string _minusPath;
    Platform::EventToken _plusToken = 0;
    Platform::EventToken _minusToken = 0;
    Platform::Ref<Platform::TouchItem> _plusWired;
    Platform::Ref<Platform::TouchItem> _minusWired;
};

}  // namespace Quorvane::Match3::M3EditorUI

namespace Quorvane::Match3::M3EditorUI::Mechanics {

// The Russian caption of a panel caption (the parent's text: a mechanic, token or parameter name) while the
// pointer is over `uiItem`.
class TooltipController : public Platform::SceneComponent {
    PLATFORM_TYPE(TooltipController, Platform::SceneComponent,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.Mechanics.TooltipController")

public:
    static constexpr float kTextY = 128.0f;

    // This object's touch item when none is set.
    Platform::Ref<Platform::TouchItem> uiItem;
    // Made on first hover from the cell node's text template.
    Platform::Ref<Platform::TextLabel> text;

    void OnHover(bool hovered);
    // The caption for the parent's text; empty when the texts have none.
    std::string Caption() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::TextLabel* MakeText();
    Platform::EventToken _hoverToken = 0;
    Platform::Ref<Platform::TouchItem> _wired;
};

}  // namespace Quorvane::Match3::M3EditorUI::Mechanics

namespace Quorvane::Match3::M3EditorUI {
// Lets JSON templates name the editor's HUD controls and help window; safe to call more than once.
void RegisterEditorButtonTypes();
}  // namespace Quorvane::Match3::M3EditorUI
