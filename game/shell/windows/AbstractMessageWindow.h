// The base of every game window: opening with a pop-in, the wiring of its buttons, the close guard and the
// graceful close (fade, shrink, destroy) with its callbacks in a fixed order. A component on the window's object;
// the window destroys its own object at the end of the close. Unlike the engine's reused views, a game window is
// made fresh by its opener every time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/windows/IClosableView.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/tween/Tween.h"

namespace Platform {
class DrawComponent;
class SceneNode;
class SceneObject;
class TouchItem;
}  // namespace Platform

namespace Mirelock::UI {

class AbstractMessageWindow : public Quorvane::Match3::AnimatedView::SimpleView, public IClosableView {
    PLATFORM_TYPE(AbstractMessageWindow, Quorvane::Match3::AnimatedView::SimpleView,
                  "Mirelock.UI.AbstractMessageWindow")

public:
    static constexpr float kCloseDuration = 0.45f;
    static constexpr float kClosedScale = 0.8f;

    // Each optional: a window without one has no such button. BgButton is the shade behind the body.
    Platform::Ref<Platform::TouchItem> BgButton;
    Platform::Ref<Platform::TouchItem> OkButton;
    Platform::Ref<Platform::TouchItem> CancelButton;
    Platform::Ref<Platform::TouchItem> CloseButton;

    /// The close guard; none means "always".
    std::function<bool()> canBeClosedNowFunc;
    /// Raised when a close is accepted, before the buttons are unwired. Handlers may destroy objects and start
    /// tweens; a Close from a handler is refused ("quit in progress...").
    Platform::Event<> CloseEvent;
    Platform::Event<>& ViewCloseEvent() override { return CloseEvent; }
    /// From an accepted close until the window is opened again.
    bool isClosedAlready = false;

    bool disableAnimation = false;       // close without fade or shrink
    bool disableScaleAnimation = false;  // no pop-in on open and no shrink on close
    bool x2CloseAnimation = false;       // close twice as fast

    // Virtual operations in slot order.
    /// The guarded graceful close: refused while the guard says no or a close runs; otherwise CloseEvent, the
    /// buttons unwired, DoJustBeforeClosed now, and after the fade and shrink the object destroyed and
    /// DoWhenClosed in that same frame (at least one frame later, so it always follows the click's own action).
    void Close() override;
    /// JustOpen.
    virtual void Open();
    /// Content set-up at the end of every open; nothing here.
    virtual void InitContent() {}
    virtual void DoWhenClosed();
    virtual void DoJustBeforeClosed();
    virtual void OkButtonClickImpl() = 0;
    virtual void CancelButtonClickImpl() = 0;
    virtual void CloseActionImpl() = 0;
    virtual void JustBeforeCloseActionImpl() = 0;

    /// First Close, then the OK action: the action runs even when the guard kept the window open.
    void OkButtonClick();
    /// First Close, then the cancel action (background, close and cancel buttons).
    void CancelButtonClick();
    /// Whether Escape can dismiss it: it has a background, close or cancel button to stand for.
    bool HasCancelPath() const;

    /// Unwires the buttons, DoJustBeforeClosed, deactivates the object (alive, not destroyed), DoWhenClosed. No
    /// guard, no CloseEvent, isClosedAlready untouched: a later Open shows it again.
    void CloseImmediate();
    AbstractMessageWindow* SetCanBeClosedNowFunc(std::function<bool()> guard);
    /// False (logged "quit in progress...") once a close was accepted; else the guard's answer.
    bool CanBeClosedNow() const;
    /// A routine to run on this window: waits until the condition holds, then Close.
    Platform::FrameRoutine CloseOnCondition(std::function<bool()> condition);

    /// Open windows that are not closing, in the order they opened (the back key closes the last).
    static std::vector<AbstractMessageWindow*> OpenWindows();
    static AbstractMessageWindow* TopWindow();

    // --- fades of whole views (one routine per drawing component, owned by `owner`) ---------------------------
    /// Fades the material colour of every drawing component under `owner`'s object (inactive ones too when asked)
    /// to `alpha` over `duration`; duration 0 changes nothing.
    static void FadeTransform(Platform::SceneComponent& owner, float duration, float alpha, bool includeInactive);
    /// One renderer's fade; ends early when the renderer is destroyed.
    static Platform::FrameRoutine FadeRenderer(Platform::Ref<Platform::DrawComponent> renderer, float duration,
                                               float alpha);
    /// Alpha 0 at once on the material of every active drawing component under the node.
    static void FadeImmediately(Platform::SceneObject& node);
    static void FadeImmediately(Platform::SceneComponent& component);
    /// Scales the node linearly from its scale to the uniform `scale`; duration 0 ends at once, unchanged.
    static Platform::FrameRoutine ScaleTransform(Platform::SceneNode& node, float scale, float duration);

    // Template fields: "BgButton", "OkButton", "CancelButton", "CloseButton" (child paths with a TouchItem),
    // "disableAnimation", "disableScaleAnimation", "x2CloseAnimation".
    void Configure(const Platform::Json& description) override;

protected:
    /// isClosedAlready cleared, the object activated, the pop-in (unless disabled), the buttons wired, InitContent.
    void JustOpen();
    void Awake() override;
    void OnDestroy() override;

private:
    struct Wiring {
        Platform::Ref<Platform::TouchItem> item;
        Platform::EventToken token = 0;
    };
    void Wire(const Platform::Ref<Platform::TouchItem>& item, void (AbstractMessageWindow::*click)());
    void UnwireButtons();
    void Register();
    void Unregister();
    Platform::FrameRoutine GracefulClose();

    std::vector<Wiring> _wired;
    Platform::RoutineHandle _closing;
    Platform::Tween _popIn;
    std::string _paths[4];
};

}  // namespace Mirelock::UI
