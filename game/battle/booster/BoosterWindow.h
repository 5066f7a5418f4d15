// The battle's target picker: a window with the booster's (or skill's) portrait, title and description, a round
// button over each unit it may aim at and a focus shade with a hole over each. A tap on a button runs the routine
// on that unit, then the finishing action (a booster is spent); cancelling runs neither. A component of the window
// template of the windows node; each opening makes its own copy, which destroys itself when closed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
class TouchItem;
}  // namespace Platform

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::UI {

class MessageWindow;
class DynamicButtonHandler;

class BoosterWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(BoosterWindow, Platform::SceneComponent, "Mirelock.UI.BoosterWindow")

public:
    using VeskKnight = Battlefield::Board::Knight::VeskKnight;
    using SkillRoutine = std::function<Platform::FrameRoutine(VeskKnight*)>;

    static inline const char* const kNoTargetsText = "Нет доступных целей";
    static inline const char* const kChooseTargetText = "Выберите цель, чтобы использовать";
    static inline const char* const kParentName = "Bottom";
    static constexpr float kLocalY = 392;
    static constexpr float kButtonRaise = 90;  // from a unit's feet to the button and the hole
    static constexpr float kButtonTowardsViewer = 130;
    static constexpr float kShadowAlpha = 0.75f;
    static constexpr float kFxSeconds = 1.0f;

    Platform::Ref<MessageWindow> messageWindow;
    Platform::Ref<Platform::TouchItem> bodyUIItem;
    Platform::Ref<Platform::TextLabel> lowerTextMesh;
    Platform::Ref<Platform::SceneObject> boosterPortrait;
    Platform::ObjectTemplate fxTemplate;
    std::vector<Platform::Ref<DynamicButtonHandler>> buttons;
    Platform::Ref<MessageWindow> focusWindow;
    std::vector<Platform::Ref<VeskKnight>> knights;
    SkillRoutine skillRoutine;
    std::function<void()> executeAction;

    /// A copy of the windows node's template under the scene's "Bottom" object at local y 392, opened on the units;
    /// none (logged) without a template.
    static BoosterWindow* OpenBoosterWindow(const std::vector<Platform::Ref<VeskKnight>>& units);

    /// Opens with one button and focus hole per unit ("Нет доступных целей" without any); cancelling clears them.
    void Open(const std::vector<Platform::Ref<VeskKnight>>& units);
    /// The buttons and focus go, the effect plays (1 s), the routine runs to its end, then the finishing action.
    /// Runs on the main game node: it reads the window only before its first wait, so it outlives the window.
    Platform::FrameRoutine Execute(Platform::Ref<VeskKnight> unit);
    void ClearButtons();
    void Close();

    BoosterWindow* SetTitle(const std::string& text);
    /// A picture-only copy of a booster card (its large view shown) or of any object under the portrait node.
    BoosterWindow* SetPortrait(const Platform::SceneObject& card);
    BoosterWindow* SetMessage(const std::string& text);
    BoosterWindow* SetLowerText(const std::string& text);
    BoosterWindow* SetSkillRoutine(SkillRoutine routine);
    BoosterWindow* SetFxTemplate(Platform::ObjectTemplate fx);
    BoosterWindow* SetExecuteAction(std::function<void()> action);
    BoosterWindow* SetCancelAction(std::function<void()> action);
    BoosterWindow* SetOkAction(std::function<void()> action);
    BoosterWindow* SetKnights(std::vector<Platform::Ref<VeskKnight>> units);
    BoosterWindow* SetBodyUIItemEnabled(bool enabled);

    // Template fields: "bodyUIItem", "lowerTextMesh", "boosterPortrait" (child paths), "fxTemplate".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void OnButton(Platform::Ref<VeskKnight> unit);
    static Platform::FrameRoutine RunChosen(Platform::Ref<VeskKnight> unit, Platform::ObjectTemplate fx,
                                            SkillRoutine routine, std::function<void()> finish);
    std::string _paths[3];
};

}  // namespace Mirelock::UI
