// Closes its window a while after the window was made, the way a toast goes by itself. A component on a window
// template beside its MessageWindow (the toast's); the close is the window's own guarded, animated one.
#pragma once

#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {

class WindowAutoClose : public Platform::SceneComponent {
    PLATFORM_TYPE(WindowAutoClose, Platform::SceneComponent, "Mirelock.UI.WindowAutoClose")

public:
    float delay = 2.5f;  // seconds

    // Template fields: "delay".
    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;

private:
    Platform::FrameRoutine CloseLater();
};

}  // namespace Mirelock::UI
