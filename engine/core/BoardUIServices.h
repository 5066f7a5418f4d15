// What the core and the controls open or step on the board's interface beyond its display (IM3UIController): the
// message window, and the HUD's level-editing counters that the editor's plus and minus buttons step. Owned by the
// core; the board UI registers its form at start-up (RegisterBoardUITypes), and until then there is no window to
// open and no counter to step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3 {

class ICollectableMechanic;

/// An open message window with OK and cancel.
class IMessageWindow {
public:
    virtual ~IMessageWindow() = default;
    virtual IMessageWindow* SetOkText(const std::string& text) = 0;
    /// Run once, when OK is pressed.
    virtual IMessageWindow* SetOkAction(std::function<void()> action) = 0;
    /// The empty text hides the cancel button.
    virtual IMessageWindow* SetCancelText(const std::string& text) = 0;
};

/// The how-to tutorials of one control: the classic control makes one when it is created, starts it when a puzzle
/// has loaded and clears it when the control clears.
class IHowToTutorials {
public:
    virtual ~IHowToTutorials() = default;
    virtual void Start() = 0;
    virtual void Clear() = 0;
};

class IBoardUIServices {
public:
    virtual ~IBoardUIServices() = default;
    /// Opens the board's message window with the OK text "OK" and the cancel text "Нет"; none when the scene has
    /// no window template.
    virtual IMessageWindow* OpenMessageWindow(const std::string& message) = 0;

    // The HUD's editing steps; each does nothing when the scene has no HUD.
    virtual void ChangeSteps(int step) = 0;
    virtual void ChangeColors(int step) = 0;
    virtual void ChangeW(int step) = 0;
    virtual void ChangeH(int step) = 0;
    virtual void ChangeColorBonus(int step) = 0;
    virtual void ChangeCollectableValue(ICollectableMechanic* collectable, int step) = 0;

    /// Plays the clip once through the engine's own sound player (its effects channel), as the boosters do.
    virtual void PlayEngineOneShot(const Platform::SoundClip& clip, float volume) = 0;

    /// A tutorial controller for a new control.
    virtual std::unique_ptr<IHowToTutorials> MakeTutorialController() = 0;
    /// Opens the help dialog of a starter ("DoubleClickStep.ShowDoubleClickTutorial"); false, and logged, when the
    /// board UI has no such starter or cannot build the dialog.
    virtual bool ShowHelpDialog(std::string_view starter) = 0;
};

/// The registered board UI, or none.
IBoardUIServices* BoardUIServices();
/// Installs the board UI's services; not owned, must outlive every board scene. None removes them.
void RegisterBoardUIServices(IBoardUIServices* services);

}  // namespace Quorvane::Match3
