/*
 * Drives button clicks, the opening and closing of windows, and the tweens that hide or reveal a
 * node. A window's Open wires its buttons and Close removes that wiring, then plays a fade and a
 * shrink together through ShowCloseAnimation. When that sequence ends, the window is hidden first
 * and its alpha and scale are put back afterwards, so the restored look is not seen before the
 * next opening. Callbacks that can fire later hold weak references and check them.
 */
#include "engine/goals_ui/AnimatedView.h"

#include "engine/core/FxUtils.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::AnimatedView {

using Platform::Vec3;

// ---------------------------------------------------------------- buttons

void SimpleButtonHandler::OnEnable() {
    // A touch item assigned beforehand is kept; otherwise the one on the same object is used. With
    // neither, the button stays unsubscribed.
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    Platform::TouchItem* item = uiItem.Get();
    if (!item) return;
    Platform::Ref<SimpleButtonHandler> self(this);
    _clickToken = item->OnClick.Subscribe([self] {
        if (auto* me = self.Get()) me->HandleClick();
    });
    // Remembers which item was subscribed, so OnDisable unsubscribes from that one even if uiItem
    // has been reassigned in between.
    _subscribed = uiItem;
}

void SimpleButtonHandler::OnDisable() {
    if (auto* item = _subscribed.Get()) item->OnClick.Unsubscribe(_clickToken);
    _subscribed.Reset();
    _clickToken = 0;
}

// ---------------------------------------------------------------- animation bundles

Platform::SceneObject* AnimationBundle::Target() const {
    // Null until Tween has run, and again once the object is destroyed. The OnKill methods test it
    // before they touch the raw Transform pointer.
    return _object.Get();
}

Platform::Sequence AnimationBundle::ShowCloseAnimation(const std::vector<std::shared_ptr<AnimationBundle>>& bundles,
                                                       std::function<void()> closeCallback, float duration) {
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    for (const auto& bundle : bundles) {
        // Replaces whatever duration the bundle had, so all parts end together.
        bundle->Duration = duration;
        if (Platform::TweenHandle t = bundle->Tween()) seq.Join(t);
    }
    // The captured shared pointers keep the bundles alive until the sequence ends, so callers may
    // drop theirs at once. The callback precedes the restoring, which lets it hide the node first.
    seq.OnKill([bundles, closeCallback] {
        if (closeCallback) closeCallback();
        for (const auto& bundle : bundles) bundle->OnKill();
    });
    return seq;
}

float FadeInAnimationBundle::KeptAlpha(Platform::SpriteView* view) const {
    auto it = _values.find(view);
    // A view without a recorded alpha counts as fully opaque. With KeepSpriteValues off and
    // nothing recorded, that goes for every sprite.
    return it == _values.end() ? 1.0f : it->second;
}

Platform::TweenHandle FadeInAnimationBundle::DOHide() {
    _object = Platform::Ref<Platform::SceneObject>(&Transform->Object());
    return Utils::FadeUtils::DOFadeTransform(Transform->Object(), 0.0f, Duration);
}

Platform::TweenHandle FadeInAnimationBundle::Tween() {
    Platform::SceneObject& obj = Transform->Object();
    _object = Platform::Ref<Platform::SceneObject>(&obj);
    // Alphas have to be read before the reveal below sets them to 0, or 0 would be recorded as the
    // value to return to.
    if (KeepSpriteValues)
        for (auto* view : obj.GetComponentsInChildren<Platform::SpriteView>())
            _values.insert_or_assign(view, view->Alpha());
    if (!IsBackward) return DOHide();

    auto views = obj.GetComponentsInChildren<Platform::SpriteView>();
    auto texts = obj.GetComponentsInChildren<Platform::TextSprite>();
    for (auto* view : views) Utils::SpriteUtils::SetAlpha(view, 0.0f);
    for (auto* text : texts) Utils::SpriteUtils::SetAlpha(text, 0.0f);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    for (auto* view : views) seq.Join(Platform::DOFade(*view, KeptAlpha(view), Duration));
    // Texts have no recorded alpha and always return to 1.
    for (auto* text : texts) seq.Join(Platform::DOFade(*text, 1.0f, Duration));
    return seq;
}

void FadeInAnimationBundle::OnKill() {
    if (IsBackward) return;
    Platform::SceneObject* obj = Target();
    if (!obj) return;
    // Inactive children are included because the close callback may already have hidden the
    // object, as it does for a window.
    for (auto* view : obj->GetComponentsInChildren<Platform::SpriteView>(true))
        Utils::SpriteUtils::SetAlpha(view, KeptAlpha(view));
    for (auto* text : obj->GetComponentsInChildren<Platform::TextSprite>(true))
        Utils::SpriteUtils::SetAlpha(text, 1.0f);
    for (auto* label : obj->GetComponentsInChildren<Platform::TextLabel>(true)) label->SetAlpha(1.0f);
}

Platform::TweenHandle ScaleAnimationBundle::Tween() {
    _object = Platform::Ref<Platform::SceneObject>(&Transform->Object());
    // Shrinks from the current scale, for example from 1 to 0.8 in x and y. A reveal jumps to 0.8
    // first and grows back to 1.
    if (!IsBackward) return Platform::DOScale(*Transform, Vec3(Scale, Scale, 1.0f), Duration);
    Transform->SetLocalScale(Vec3(Scale, Scale, 1.0f));
    return Platform::DOScale(*Transform, Vec3(1, 1, 1), Duration);
}

void ScaleAnimationBundle::OnKill() {
    if (IsBackward || !Target()) return;
    // Restores to 1 on every axis, not to the scale the node had before the tween.
    Transform->SetLocalScale(Vec3(1, 1, 1));
}

Platform::TweenHandle YOffsetAnimationBundle::Tween() {
    _object = Platform::Ref<Platform::SceneObject>(&Transform->Object());
    // Read anew on each run as the resting place. With _initPos at y 5 and a vector of y -2,
    // hiding moves from 5 to 3, while a reveal starts at 3 and ends at 5.
    _initPos = Transform->LocalPosition();
    if (!IsBackward) return Platform::DOLocalMove(*Transform, _initPos + vector, Duration);
    Transform->SetLocalPosition(_initPos + vector);
    return Platform::DOLocalMove(*Transform, _initPos, Duration);
}

void YOffsetAnimationBundle::OnKill() {
    // Applies in both directions, so a reveal killed halfway still lands on its resting place.
    if (Target()) Transform->SetLocalPosition(_initPos);
}

// ---------------------------------------------------------------- animated view

void AbstractAnimatedView::Open() {
    JustOpen();
}

void AbstractAnimatedView::JustOpen() {
    Object().SetActive(true);
    Utils::ShakeUtils::ShakeScale(1.0f, Node());
    Platform::Ref<AbstractAnimatedView> self(this);
    auto wire = [this](const Platform::Ref<Platform::TouchItem>& button, std::function<void()> handler) {
        // Buttons that are not set are skipped. The item is stored beside its token because Unwire
        // needs both.
        if (Platform::TouchItem* item = button.Get())
            _wired.push_back({button, item->OnClick.Subscribe(std::move(handler))});
    };
    auto cancel = [self] {
        if (auto* me = self.Get()) me->CancelButtonClick();
    };
    wire(BgButton, cancel);
    wire(OkButton, [self] {
        if (auto* me = self.Get()) me->OkButtonClick();
    });
    wire(CloseButton, cancel);
    // Runs last, when the view is already active and its buttons respond.
    InitContent();
}

void AbstractAnimatedView::OkButtonClick() {
    Close();
}
void AbstractAnimatedView::CancelButtonClick() {
    Close();
}

void AbstractAnimatedView::Unwire() {
    for (auto& w : _wired)
        if (Platform::TouchItem* item = w.item.Get()) item->OnClick.Unsubscribe(w.token);
    _wired.clear();
}

void AbstractAnimatedView::HideIfAlive() {
    Object().SetActive(false);
    DoWhenClosed();
}

void AbstractAnimatedView::Close() {
    // Comes first so that a second click during the fade cannot start another close.
    Unwire();
    DoJustBeforeClosed();
    auto fade = std::make_shared<FadeInAnimationBundle>(Node());
    // Every sprite therefore returns to alpha 1 after closing, even one that was translucent
    // before.
    fade->KeepSpriteValues = false;
    auto scale = std::make_shared<ScaleAnimationBundle>(Node());
    scale->Scale = 0.8f;
    Platform::Ref<AbstractAnimatedView> self(this);
    AnimationBundle::ShowCloseAnimation(
        {fade, scale},
        [self] {
            if (auto* me = self.Get()) me->HideIfAlive();
        },
        kCloseDuration);
}

void AbstractAnimatedView::CloseImmediate() {
    // Same hooks in the same order as Close, but DoWhenClosed has run by the time this returns.
    Unwire();
    DoJustBeforeClosed();
    HideIfAlive();
}

}  // namespace Quorvane::Match3::AnimatedView
