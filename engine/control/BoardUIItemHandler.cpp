/*
 * Passes touches on the board to a control as grid cells. Press and release arrive as events and
 * share OnPress, while dragging is polled in Update as long as _isDrag is set. The pointer's
 * position is read from the core at that moment, not from the event.
 */
#include "engine/control/BoardUIItemHandler.h"

#include "engine/core/Board.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

// Looked up on each use, so a newly wired control receives the very next event.
ITouchControl* BoardUIItemHandler::ActiveControl() const {
    M3Core* core = m3Core.Get();
    return core ? core->Control() : nullptr;
}

void BoardUIItemHandler::OnEnable() {
    if (!uiItem) uiItem = Object().GetComponent<Platform::TouchItem>();
    if (Platform::TouchItem* item = uiItem.Get()) {
        // The tokens belong to this item, so it is remembered apart from uiItem, which may be
        // reassigned before OnDisable unsubscribes.
        _subscribedItem = item;
        _pressToken = item->OnPress.Subscribe([this] { Down(); });
        _releaseToken = item->OnRelease.Subscribe([this] { Release(); });
    }
    _drawToken = DrawDividerEvent.Subscribe([this] { DrawDivider(); });
}

void BoardUIItemHandler::OnDisable() {
    if (Platform::TouchItem* item = _subscribedItem.Get()) {
        item->OnPress.Unsubscribe(_pressToken);
        item->OnRelease.Unsubscribe(_releaseToken);
    }
    _subscribedItem.Reset();
    DrawDividerEvent.Unsubscribe(_drawToken);
}

void BoardUIItemHandler::Down() {
    // Raised for each press, even one that OnPress then drops because it hit no cell.
    if (M3Core* core = m3Core.Get()) core->CallOnDownEvent();
    OnPress(ActiveControl(), true);
}

void BoardUIItemHandler::Release() {
    OnPress(ActiveControl(), false);
}

void BoardUIItemHandler::DrawDivider() {
    OnPress(_editorDividersControl.get(), true);
}

void BoardUIItemHandler::OnPress(ITouchControl* control, bool isDown) {
    M3Core* core = m3Core.Get();
    if (!core || !core->rectGrid() || !control || core->map().Width() == 0) return;
    // A wall press is the right button's, which the touch area never sees let go: a drag started by it would go
    // on to the active control after the button is up and swap tokens nobody pressed.
    if (control != _editorDividersControl.get()) _isDrag = isDown;
    const Platform::Vec3 world = core->GetWorldPosition();
    const Platform::GridPoint cell = core->MousePoint();
    if (isDown) {
        Quorvane::Match3::Board* board = core->Board();
        // Only presses are filtered by cell. A release is passed on wherever it happens, so a
        // control must accept OnUp without an earlier OnDown.
        if (!board || board->IsNoCellOrHidden(cell)) return;
        control->OnDown(cell, world);
    } else {
        control->OnUp(cell, world);
    }
}

void BoardUIItemHandler::Update() {
    M3Core* core = m3Core.Get();
    if (!core || !core->rectGrid() || !_isDrag) return;
    Quorvane::Match3::Board* board = core->Board();
    if (!board || !board->root) return;
    // Sent on each update during a drag, even if the pointer is still in the same cell.
    if (ITouchControl* control = ActiveControl()) control->OnDrag(core->MousePoint());
}

}  // namespace Quorvane::Match3::Control
