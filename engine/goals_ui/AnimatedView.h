// Buttons, the window base and the engine's animated views: pop-in on open, fade-and-shrink on close, and the
// animation parts that restore their node afterwards. Owned by the goals and board UI subsystem.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
class SceneObject;
class SpriteView;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3::AnimatedView {

// Base of every button: while enabled, a click of its touch item calls HandleClick once.
class SimpleButtonHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(SimpleButtonHandler, Platform::SceneComponent, "SimpleButtonHandler")

public:
    Platform::Ref<Platform::TouchItem> uiItem;

    virtual void HandleClick() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _clickToken = 0;
    Platform::Ref<Platform::TouchItem> _subscribed;
};

// Base of every window.
class SimpleView : public Platform::SceneComponent {
    PLATFORM_TYPE(SimpleView, Platform::SceneComponent, "Quorvane.AnimatedView.SimpleView")

public:
    virtual void Close() = 0;

    // Open: the handle still reaches a live view whose own active flag is set. A view destroyed this frame
    // still reads open until the frame ends.
    template <class V>
    static bool IsOpen(const Platform::Ref<V>& instance) {
        V* view = instance.Get();
        return view && view->Object().ActiveSelf();
    }
};

// Animates one aspect of a node and puts it back when the animation ends.
class AnimationBundle {
public:
    explicit AnimationBundle(Platform::SceneNode& transform) : Transform(&transform) {}
    virtual ~AnimationBundle() = default;

    Platform::SceneNode* Transform;
    float Duration = 0.45f;
    bool IsBackward = false;  // false: hide, true: reveal

    virtual Platform::TweenHandle Tween() = 0;
    virtual void OnKill() = 0;

    // All bundles at once over `duration`; on the end (completed or killed) the callback, then each OnKill.
    static Platform::Sequence ShowCloseAnimation(const std::vector<std::shared_ptr<AnimationBundle>>& bundles,
                                                 std::function<void()> closeCallback, float duration);

protected:
    Platform::SceneObject* Target() const;
    Platform::Ref<Platform::SceneObject> _object;
};

class FadeInAnimationBundle : public AnimationBundle {
public:
    using AnimationBundle::AnimationBundle;
    bool KeepSpriteValues = false;
    Platform::OrderedMap<Platform::SpriteView*, float> _values;

    Platform::TweenHandle Tween() override;
    void OnKill() override;
    Platform::TweenHandle DOHide();

private:
    float KeptAlpha(Platform::SpriteView* view) const;
};

class ScaleAnimationBundle : public AnimationBundle {
public:
    using AnimationBundle::AnimationBundle;
    float Scale = 0.8f;

    Platform::TweenHandle Tween() override;
    void OnKill() override;
};

class YOffsetAnimationBundle : public AnimationBundle {
public:
    using AnimationBundle::AnimationBundle;
    Platform::Vec3 vector{0, 0, 0};
    Platform::Vec3 _initPos{0, 0, 0};

    Platform::TweenHandle Tween() override;
    void OnKill() override;
};

// A reusable view: Open shows and wires the buttons, Close unwires at once and hides after the 0.45 s animation.
class AbstractAnimatedView : public SimpleView {
    PLATFORM_TYPE(AbstractAnimatedView, SimpleView, "Quorvane.AnimatedView.AbstractAnimatedView")

public:
    static constexpr float kCloseDuration = 0.45f;

    Platform::Ref<Platform::TouchItem> BgButton;
    Platform::Ref<Platform::TouchItem> OkButton;
    Platform::Ref<Platform::TouchItem> CloseButton;

    void Close() override;
    virtual void Open();
    virtual void InitContent() {}
    virtual void DoWhenClosed() {}
    virtual void DoJustBeforeClosed() {}
    virtual void OkButtonClick();
    virtual void CancelButtonClick();

    void JustOpen();
    void CloseImmediate();

private:
    void Unwire();
    void HideIfAlive();

    struct Wiring {
        Platform::Ref<Platform::TouchItem> item;
        Platform::EventToken token = 0;
    };
    std::vector<Wiring> _wired;
};

}  // namespace Quorvane::Match3::AnimatedView
