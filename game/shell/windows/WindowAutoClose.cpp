#include "game/shell/windows/WindowAutoClose.h"

#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

void WindowAutoClose::Configure(const Platform::Json& d) {
    delay = ReadNumber(d, "delay", delay);
}

void WindowAutoClose::Start() {
    StartRoutine(CloseLater());
}

Platform::FrameRoutine WindowAutoClose::CloseLater() {
    co_await Platform::WaitSeconds(delay);
    // Closed meanwhile by a tap: the second close is refused and logged as such, nothing else happens.
    if (auto* window = Object().GetComponent<AbstractMessageWindow>(); window && !window->isClosedAlready)
        window->Close();
}

}  // namespace Mirelock::UI
