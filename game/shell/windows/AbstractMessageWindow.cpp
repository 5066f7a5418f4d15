/*
 * Runs a message window from opening to destruction. Opening activates it, wires its buttons, puts
 * it on the shared list of open windows and fills its content; a click closes it and then runs
 * that button's action. Close takes it off the list at once and leaves the fade, shrink and
 * destruction to a routine, which a new Open can still call off. The fades work on materials owned
 * by the window's drawers.
 */
#include "game/shell/windows/AbstractMessageWindow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FxUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

using Platform::Ref;

namespace {

// Windows that opened and have not started closing, oldest first.
std::vector<Ref<AbstractMessageWindow>>& OpenList() {
    static std::vector<Ref<AbstractMessageWindow>> list;
    return list;
}

// The order must match the button array in Awake, since both index _paths.
constexpr const char* kButtonKeys[4] = {"BgButton", "OkButton", "CancelButton", "CloseButton"};

// The renderer's own material: a material shared with other drawers is copied first, so a window's fade never
// reaches drawings outside it.
Platform::DrawMaterial& OwnMaterial(Platform::DrawComponent& renderer) {
    const auto& shared = renderer.SharedMaterial();
    if (shared && shared.use_count() > 1) renderer.SetSharedMaterial(std::make_shared<Platform::DrawMaterial>(*shared));
    return renderer.Material();
}

}  // namespace

void AbstractMessageWindow::Configure(const Platform::Json& d) {
    SimpleView::Configure(d);
    for (int i = 0; i < 4; ++i) _paths[i] = ReadText(d, kButtonKeys[i]);
    disableAnimation = ReadFlag(d, "disableAnimation", disableAnimation);
    disableScaleAnimation = ReadFlag(d, "disableScaleAnimation", disableScaleAnimation);
    x2CloseAnimation = ReadFlag(d, "x2CloseAnimation", x2CloseAnimation);
}

void AbstractMessageWindow::Awake() {
    Ref<Platform::TouchItem>* buttons[4] = {&BgButton, &OkButton, &CancelButton, &CloseButton};
    for (int i = 0; i < 4; ++i) ResolveRef(*buttons[i], Object(), _paths[i]);
}

// Covers a window destroyed without going through Close, which would otherwise leave a dead entry
// on the list.
void AbstractMessageWindow::OnDestroy() {
    Unregister();
}

// ---------------------------------------------------------------- opening

void AbstractMessageWindow::Open() {
    JustOpen();
}

void AbstractMessageWindow::JustOpen() {
    // Cleared first, because a set flag makes CanBeClosedNow refuse and hides the window from
    // OpenWindows.
    isClosedAlready = false;
    if (_closing.IsRunning()) {
        // Opened again while its close was fading it out: the close is called off and the window shown whole.
        StopAllRoutines();
        // The stop above ends the fade routines too, as FadeTransform started them on this window;
        // one left running would keep lowering the alpha restored below.
        _closing = {};
        // Inactive children are included, so a drawer switched off partway through the fade is
        // restored as well.
        for (auto* renderer : Object().GetComponentsInChildren<Platform::DrawComponent>(true)) {
            Platform::DrawMaterial& m = OwnMaterial(*renderer);
            Platform::ColorRgba c = m.Color();
            c.a = 1.0f;
            m.SetColor(c);
        }
    }
    Object().SetActive(true);
    // With scaling disabled, neither this pop-in nor the closing shrink touches the node's scale.
    if (!disableScaleAnimation) _popIn = Quorvane::Match3::Utils::ShakeUtils::ShakeScale(1.0f, Node());
    // Wired once however often it opens: a second Open must not make a click run its action twice.
    UnwireButtons();
    Wire(BgButton, &AbstractMessageWindow::CancelButtonClick);
    Wire(OkButton, &AbstractMessageWindow::OkButtonClick);
    Wire(CloseButton, &AbstractMessageWindow::CancelButtonClick);
    Wire(CancelButton, &AbstractMessageWindow::CancelButtonClick);
    Register();
    // Runs last, so the content code finds the window active, wired and listed.
    InitContent();
}

void AbstractMessageWindow::Wire(const Ref<Platform::TouchItem>& item, void (AbstractMessageWindow::*click)()) {
    Platform::TouchItem* touch = item.Get();
    if (!touch) return;
    // The handler holds a reference it checks on each click, not a bare this, because the touch
    // item may outlive the window.
    Ref<AbstractMessageWindow> self(this);
    const Platform::EventToken token = touch->OnClick.Subscribe([self, click] {
        if (AbstractMessageWindow* me = self.Get()) (me->*click)();
    });
    // The token is kept with its item, as both are needed to unsubscribe later.
    _wired.push_back({item, token});
}

void AbstractMessageWindow::UnwireButtons() {
    for (auto& w : _wired)
        if (Platform::TouchItem* touch = w.item.Get()) touch->OnClick.Unsubscribe(w.token);
    _wired.clear();
}

void AbstractMessageWindow::Register() {
    auto& list = OpenList();
    // Removing the window before appending it avoids duplicates and moves a reopened one to the
    // top: with A, B listed, opening A again gives B, A. Dead entries go in the same pass.
    std::erase_if(list, [this](const Ref<AbstractMessageWindow>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
}

void AbstractMessageWindow::Unregister() {
    std::erase_if(OpenList(), [this](const Ref<AbstractMessageWindow>& r) { return !r || r.Unchecked() == this; });
}

std::vector<AbstractMessageWindow*> AbstractMessageWindow::OpenWindows() {
    std::vector<AbstractMessageWindow*> out;
    // A window hidden by an inactive parent stays on the list but is left out of the result, so it
    // can reappear in its old place.
    for (const auto& ref : OpenList())
        if (AbstractMessageWindow* w = ref.Get(); w && w->Object().ActiveInHierarchy() && !w->isClosedAlready)
            out.push_back(w);
    return out;
}

AbstractMessageWindow* AbstractMessageWindow::TopWindow() {
    auto open = OpenWindows();
    return open.empty() ? nullptr : open.back();
}

// ---------------------------------------------------------------- clicks and closing

void AbstractMessageWindow::OkButtonClick() {
    // Close only starts the closing, so the action below runs while the window still exists. It
    // also runs when Close was refused.
    Close();
    OkButtonClickImpl();
}

void AbstractMessageWindow::CancelButtonClick() {
    Close();
    CancelButtonClickImpl();
}

bool AbstractMessageWindow::HasCancelPath() const {
    return BgButton || CancelButton || CloseButton;
}

AbstractMessageWindow* AbstractMessageWindow::SetCanBeClosedNowFunc(std::function<bool()> guard) {
    canBeClosedNowFunc = std::move(guard);
    return this;
}

bool AbstractMessageWindow::CanBeClosedNow() const {
    // Checked before the guard, so the guard is not asked again during a close.
    if (isClosedAlready) {
        Platform::Log::Info("quit in progress...");
        return false;
    }
    return canBeClosedNowFunc ? canBeClosedNowFunc() : true;
}

void AbstractMessageWindow::Close() {
    if (!CanBeClosedNow()) return;
    // Listeners are told while the window is still wired and listed.
    CloseEvent.Raise();
    // Unwired before the fade starts, so clicks on the disappearing window do nothing.
    UnwireButtons();
    isClosedAlready = true;
    Unregister();
    // This hook runs at once, before any fading; DoWhenClosed follows only at the end of the
    // routine.
    DoJustBeforeClosed();
    // A close during the pop-in shrinks from where the pop-in got to.
    _popIn.Kill();
    // The handle is what lets JustOpen recognise a close in progress and cancel it.
    _closing = StartRoutine(GracefulClose());
}

void AbstractMessageWindow::DoJustBeforeClosed() {
    JustBeforeCloseActionImpl();
}

void AbstractMessageWindow::DoWhenClosed() {
    CloseActionImpl();
}

Platform::FrameRoutine AbstractMessageWindow::GracefulClose() {
    // A duration of 0 skips fade and shrink alike, and halving it leaves it 0.
    float d = disableAnimation ? 0.0f : kCloseDuration;
    if (x2CloseAnimation) d *= 0.5f;
    // This returns immediately; the wait or the shrink below lasts equally long, so the fades run
    // alongside it.
    FadeTransform(*this, d, 0.0f, false);
    if (disableScaleAnimation || d <= 0.0f)
        co_await Platform::WaitSeconds(d);  // 0 still waits a frame
    else
        co_await ScaleTransform(Node(), kClosedScale, d);
    // Still here: a window destroyed meanwhile ended this routine with it, and its close action never runs.
    Platform::Engine::Instance().Destroy(&Object());
    // Destruction waits for the end of the frame, so the close action can still use the window
    // here.
    DoWhenClosed();
}

Platform::FrameRoutine AbstractMessageWindow::CloseOnCondition(std::function<bool()> condition) {
    co_await Platform::WaitUntil(std::move(condition));
    // The usual guard still applies, and a refused close is not tried again.
    Close();
}

// Skips the guard, CloseEvent and the animation, and hides the window instead of destroying it, so
// it can be opened again.
void AbstractMessageWindow::CloseImmediate() {
    UnwireButtons();
    Unregister();
    DoJustBeforeClosed();
    // The hook just called may have destroyed the window, in which case nothing more may be
    // touched.
    if (!IsAlive()) return;
    Object().SetActive(false);
    DoWhenClosed();
}

// ---------------------------------------------------------------- fades and scaling

void AbstractMessageWindow::FadeTransform(Platform::SceneComponent& owner, float duration, float alpha,
                                          bool includeInactive) {
    // One routine per drawer, all on the owner, so stopping the owner's routines stops every fade.
    for (auto* renderer : owner.Object().GetComponentsInChildren<Platform::DrawComponent>(includeInactive))
        owner.StartRoutine(FadeRenderer(Ref<Platform::DrawComponent>(renderer), duration, alpha));
}

Platform::FrameRoutine AbstractMessageWindow::FadeRenderer(Ref<Platform::DrawComponent> renderer, float duration,
                                                           float alpha) {
    Platform::DrawComponent* r = renderer.Get();
    if (!r || !r->Material().HasProperty("_Color")) co_return;
    // The material is made the drawer's own before the first write; the loop can then write
    // through Material() directly.
    const Platform::ColorRgba first = OwnMaterial(*r).Color();
    Platform::ColorRgba target = first;
    target.a = alpha;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Time is added before the write, so the first step already moves: a duration of 1 with
        // 0.25 frames gives 0.25, 0.5, 0.75, 1. A duration of 0 leaves the colour as it was.
        elapsed += Platform::FrameClock::DeltaTime();
        Platform::DrawComponent* live = renderer.Get();
        if (!live) co_return;
        live->Material().SetColor(Platform::Lerp(first, target, elapsed / duration));
        co_await Platform::WaitNextFrame();
    }
}

void AbstractMessageWindow::FadeImmediately(Platform::SceneObject& node) {
    // Only active children are cleared; drawers whose material has no "_Color" are passed over.
    for (auto* renderer : node.GetComponentsInChildren<Platform::DrawComponent>(false)) {
        Platform::DrawMaterial& m = OwnMaterial(*renderer);
        if (!m.HasProperty("_Color")) continue;
        Platform::ColorRgba c = m.Color();
        c.a = 0.0f;
        m.SetColor(c);
    }
}

void AbstractMessageWindow::FadeImmediately(Platform::SceneComponent& component) {
    FadeImmediately(component.Object());
}

Platform::FrameRoutine AbstractMessageWindow::ScaleTransform(Platform::SceneNode& node, float scale, float duration) {
    // The node reference could dangle across a wait, so the object is held by a checked reference
    // and its node fetched anew each frame.
    const Ref<Platform::SceneObject> object(&node.Object());
    const Platform::Vec3 first = node.LocalScale();
    const Platform::Vec3 target(scale, scale, scale);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Platform::FrameClock::DeltaTime();
        Platform::SceneObject* live = object.Get();
        if (!live) co_return;
        // Clamping makes the last step land on the target: with a duration of 0.2 and 0.15 frames
        // the ratios are 0.75, then 1.5 cut to 1.
        live->Node().SetLocalScale(Platform::Lerp(first, target, Platform::Clamp01(elapsed / duration)));
        co_await Platform::WaitNextFrame();
    }
}

}  // namespace Mirelock::UI
