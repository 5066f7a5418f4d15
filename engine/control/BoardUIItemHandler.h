// Turns the board's touch area into the active control's press, drag and release, and routes the editor's
// wall drawing to its divider tool. Owned by the controls subsystem; one component on the board's touch object.
#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Quorvane::Match3::Control {

class ITouchControl;

class BoardUIItemHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(BoardUIItemHandler, Platform::SceneComponent, "Quorvane.Match3.Control.BoardUIItemHandler")

public:
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<M3Core> m3Core;
    bool _isDrag = false;
    // The editor's board tools; the editor installs them (none on a device).
    std::shared_ptr<ITouchControl> _editorTreasureControl;
    std::shared_ptr<ITouchControl> _editorDividersControl;

    // Raised by the editor's input while the wall tool draws.
    static inline Platform::Event<> DrawDividerEvent;

    void Down();
    void Release();
    void DrawDivider();
    void OnPress(ITouchControl* control, bool isDown);
    bool IsDrag() const { return _isDrag; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ITouchControl* ActiveControl() const;
    Platform::EventToken _pressToken{};
    Platform::EventToken _releaseToken{};
    Platform::EventToken _drawToken{};
    Platform::Ref<Platform::TouchItem> _subscribedItem;
};

}  // namespace Quorvane::Match3::Control
