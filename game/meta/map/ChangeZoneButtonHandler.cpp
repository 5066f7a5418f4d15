/*
 * Slides between the map's zones by animating two views at once: the page's current one and a copy
 * of it placed one slide distance away. HandleClick moves the page's index first and prepares the
 * copy, Slide runs the tweens, and FinishSlide hands the copy to the page and refreshes it. The
 * static isMoving is shared by the arrows and the interface toggle as a lock, while _sliding marks
 * the arrow that holds it and so has to release it.
 */
#include "game/meta/map/ChangeZoneButtonHandler.h"

#include "game/meta/map/ZonesUIHandler.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::UI::Map {

void ChangeZoneButtonHandler::Configure(const Platform::Json& d) {
    direction = ReadInt(d, "direction", direction);
    _pagePath = ReadText(d, "zonesUIHandler");
}

void ChangeZoneButtonHandler::Awake() {
    ResolveRef(zonesUIHandler, Object(), _pagePath);
    // The configured path comes first; without a result the nearest page among the parents is
    // used.
    if (!zonesUIHandler)
        zonesUIHandler = Platform::Ref<ZonesUIHandler>(Object().GetComponentInParent<ZonesUIHandler>());
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    // The lambda captures nothing and reads the static flag, so it stays valid after this arrow is
    // destroyed, and a later arrow can set it again without harm.
    App::ShellHooks::IsZoneMoving = [] { return isMoving; };
}

void ChangeZoneButtonHandler::HandleClick() {
    ZonesUIHandler* page = zonesUIHandler.Get();
    // UpdateIndex has to come last, since it changes the page's index: a click during a slide must
    // not reach it.
    if (isMoving || !page || !page->UpdateIndex(direction)) return;
    if (ZoneHandler* shown = page->zoneHandler.Get()) zone = Platform::Ref<ZoneHandler>(shown);
    ZoneHandler* out = zone.Get();
    if (!out) {
        page->UpdateZonePage(false);  // no view to slide: the page still moves to the new zone
        return;
    }
    initValue = out->Node().LocalPosition().x;
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(out->Object(), out->Object().Parent());
    // For the right arrow and a view resting at x 0 the copy starts at 2000 and moves to 0 while
    // the old view goes to -2000; the left arrow mirrors this.
    copy->Node().SetLocalPosition(out->Node().LocalPosition() +
                                  Platform::Vec3{static_cast<float>(direction) * kSlideDistance, 0, 0});
    left = Platform::Ref<ZoneHandler>(copy->GetComponent<ZoneHandler>());
    if (ZoneHandler* in = left.Get()) in->Clear();
    StartRoutine(Slide());
}

Platform::FrameRoutine ChangeZoneButtonHandler::Slide() {
    ZonesUIHandler* page = zonesUIHandler.Get();
    if (Platform::SceneObject* play = page ? page->play.Get() : nullptr) play->SetActive(false);
    isMoving = true;
    _sliding = true;
    if (ZoneHandler* in = left.Get()) {
        AbstractMessageWindow::FadeImmediately(*in);
        AbstractMessageWindow::FadeTransform(*in, kSlideSeconds, 1.0f, false);
        Platform::DOLocalMoveX(in->Node(), initValue, kSlideSeconds);
    }
    if (ZoneHandler* out = zone.Get()) {
        AbstractMessageWindow::FadeTransform(*out, kSlideSeconds, 0.0f, false);
        // Kept in a member so that OnDisable can stop it.
        _outMove = Platform::DOLocalMoveX(out->Node(), initValue - static_cast<float>(direction) * kSlideDistance,
                                          kSlideSeconds);
        co_await Platform::WaitWhile([this] { return _outMove.IsActive() && !_outMove.IsComplete(); });
    }
    FinishSlide();
}

void ChangeZoneButtonHandler::FinishSlide() {
    // Both Slide and OnDisable end here; the flag lets the first one through, so the new view is
    // not destroyed as the old one.
    if (!_sliding) return;
    _sliding = false;
    if (ZoneHandler* out = zone.Get()) Platform::Engine::Instance().Destroy(&out->Object());
    zone = left;
    isMoving = false;
    if (ZonesUIHandler* page = zonesUIHandler.Get()) {
        // The page gets the new view before its update, as the old one has just been destroyed.
        page->zoneHandler = left;
        page->UpdateZonePage(false);
    }
}

// A page switched off mid-slide must not leave every arrow and the menu's paging blocked.
void ChangeZoneButtonHandler::OnDisable() {
    SimpleButtonHandler::OnDisable();
    if (!_sliding) return;
    if (ZoneHandler* in = left.Get()) {
        // The tween is killed before the position is set, or it could move the view away from its
        // resting x again.
        Platform::Engine::Instance().Tweens().Kill(&in->Node());
        in->Node().SetLocalPosition({initValue, in->Node().LocalPosition().y, in->Node().LocalPosition().z});
    }
    _outMove.Kill();
    FinishSlide();
}

// --- HighlightZoneButtonHandler -------------------------------------------------------------------------------------

void HighlightZoneButtonHandler::Configure(const Platform::Json& d) {
    _zoneUIPath = ReadText(d, "zoneUI");
}

void HighlightZoneButtonHandler::Awake() {
    if (!zoneUI) zoneUI = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _zoneUIPath));
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    if (Platform::SceneObject* ui = zoneUI.Get()) ui->SetActive(false);
}

void HighlightZoneButtonHandler::HandleClick() {
    if (ChangeZoneButtonHandler::isMoving) return;
    if (Platform::SceneObject* ui = zoneUI.Get()) ui->SetActive(!ui->ActiveSelf());
}

}  // namespace Mirelock::UI::Map
