// The headless player's hand for the windows a battle's story opens: a text cloud, a plate, the privacy notice or
// the name input that only a tap closes. Once a window has stood a moment it taps the window's OK (the name input
// keeps its default name), else its background or close button, as a finger would: a press and a release on the
// button's screen point. Focus overlays are left alone: their scenario closes them when the board move is made.
// Owned by the battle player's run; one per run.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/core/Ref.h"

namespace Platform {
class Engine;
class TouchItem;
}  // namespace Platform
namespace Mirelock::UI {
class AbstractMessageWindow;
}

namespace Mirelock {

class StoryWindowTapper {
public:
    /// A window stands this long (simulated seconds) before the tap: past its pop-in, as a reader would.
    static constexpr float kReadSeconds = 1.0f;

    explicit StoryWindowTapper(std::ostream& out, float readSeconds = kReadSeconds)
        : _out(out), _readSeconds(readSeconds) {}

    /// Called after every frame: taps the top window once it has stood long enough; true while a window waits.
    bool AfterFrame(Platform::Engine& engine, float dt);
    /// Simulated seconds that some window has stood without a break: a window no tap closes shows here.
    float WaitingSeconds() const { return _waiting; }
    int taps = 0;

private:
    void Tap(Platform::Engine& engine, UI::AbstractMessageWindow& window);

    std::ostream& _out;
    float _readSeconds;
    Platform::Ref<UI::AbstractMessageWindow> _seen;
    float _standing = 0.0f;
    float _waiting = 0.0f;
    Platform::Ref<Platform::TouchItem> _pressed;  // released on the next frame
};

}  // namespace Mirelock
