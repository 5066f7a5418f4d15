// Scripted input for headless runs: events planned for given frames, fed to the engine's Input in time.
// Owned by the test or tool that runs it; destroying the script stops it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/input/Input.h"

namespace Platform {

// Frame 0 is the first frame run after Start(); an action planned for frame k injects its events so that
// they apply at the start of frame k (the usual injection rules then hold, see Input).
class InputScript {
public:
    using Action = std::function<void(Input&)>;

    InputScript();
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    InputScript& At(int frame, Action action);
    /// Mouse press at the pixel in `frame`, release in the next one.
    InputScript& Tap(int frame, Vec2 pixel);
    /// Press at `from` in `frame`, then `steps` frames of even moves to `to`, release the frame after.
    InputScript& Drag(int frame, Vec2 from, Vec2 to, int steps);
    /// Key down in `frame`, up in the next one.
    InputScript& Key(int frame, KeyCode key);
    InputScript& Text(int frame, std::string utf8);

    /// Begins on the running engine (an end-of-frame hook). Calling it again restarts from frame 0.
    void Start();
    void Stop();
    /// Every planned action has been injected.
    bool Done() const;
    /// Frames planned, counting the last one with an action.
    int Length() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace Platform
