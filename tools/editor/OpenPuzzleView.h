// The level editor's small window in which the designer types the name of a level to open, and the blinking text
// cursor in it. Owned by the level editor tools; the window is made from the window node's template for each
// opening and destroys itself once closed.
#pragma once

#include <optional>
#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class TextInputField;
class TextSprite;
class TouchItem;
}  // namespace Platform

namespace Mirelock::Tools {

class OpenPuzzleView : public Quorvane::Match3::AnimatedView::AbstractAnimatedView {
    PLATFORM_TYPE(OpenPuzzleView, Quorvane::Match3::AnimatedView::AbstractAnimatedView,
                  "Quorvane.Match3.M3EditorUI.OpenPuzzleView")

public:
    static constexpr float kFocusDelay = 0.5f;
    /// The designer's own prefix: typed alone, it opens the first of the designer's levels in the folder.
    static constexpr const char* kPersonalPrefix = "qx";

    // ---- fields set by the template ----
    Platform::Ref<Platform::TextInputField> textInput;
    Platform::Ref<Platform::TouchItem> openPuzzleButton;

    void Open() override;
    /// Gives the keyboard to the input after a short delay, so the key that opened the window is not typed.
    void FocusOnInput();
    /// Opens the level the input names and closes; "qx" alone with no such level found keeps the window open.
    void OpenPuzzle();
    void DoWhenClosed() override;

    /// The level name the typed text opens: the text itself, or for "qx" alone the first "qx-" level file of the
    /// level root's "M3Puzzles" folder, as its one- or two-part name. None (logged) when "qx" finds none.
    static std::optional<std::string> PuzzleNameFor(const std::string& typed);
    /// Open-puzzle windows now shown.
    static int OpenCount() { return _openCount; }

    // "textInput", "openPuzzleButton": child paths of the input field and the open button.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CloseOnce();

    static inline int _openCount = 0;
    std::string _inputPath;
    std::string _buttonPath;
    Platform::EventToken _openToken = 0;
    Platform::Ref<Platform::TouchItem> _wiredButton;
    Platform::Sequence _focus;
    bool _closing = false;
};

// The blinking text cursor: half a second shown, half a second hidden, for as long as it is enabled.
class CursorController : public Platform::SceneComponent {
    PLATFORM_TYPE(CursorController, Platform::SceneComponent, "Quorvane.Match3.M3EditorUI.CursorController")

public:
    static constexpr float kHalfPeriod = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Sequence _blink;
};

/// Registers the component types of the editor's window templates.
void RegisterEditorWindowTypes();

}  // namespace Mirelock::Tools
