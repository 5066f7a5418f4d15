// Two small touch helpers of the card views and developer menus: a long-press detector (its callback once a press
// has lasted longer than 450 ms, measured on the monotonic clock) and a button whose click runs an action set in
// code. Components on the pressed objects; their owners call the long press's Restart and Stop.
#pragma once

#include <functional>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/scene/SceneComponent.h"
#include "platform/time/Clock.h"

namespace Mirelock::UI {

class LongTouchHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(LongTouchHandler, Platform::SceneComponent, "Mirelock.UI.LongTouchHandler")

public:
    float threshold = 450.0f;  // milliseconds
    Platform::Stopwatch stopwatch;
    std::function<void()> callback;

    void SetCallback(std::function<void()> action) { callback = std::move(action); }
    /// The press began: the stopwatch starts over.
    void Restart() { stopwatch.Restart(); }
    /// The press ended.
    void Stop() { stopwatch.Stop(); }

    // Template fields: "threshold".
    void Configure(const Platform::Json& description) override;

protected:
    /// Once the running stopwatch passes the threshold it stops and the callback runs: once per press.
    void Update() override;
};

class DynamicButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(DynamicButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.DynamicButtonHandler")

public:
    std::function<void()> clickAction;
    void HandleClick() override;

protected:
    /// Takes the touch item of its own object.
    void Awake() override;
};

}  // namespace Mirelock::UI
