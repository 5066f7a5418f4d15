// The window, renderer, input and audio behind the engine. Headless records; SDL draws.
#pragma once

#include <string>

namespace Platform {

class Engine;
class Input;

class IBackend {
public:
    virtual ~IBackend() = default;
    virtual bool IsHeadless() const = 0;
    // Reads pending window/input events into `input`; returns false when the window was closed.
    virtual bool PollEvents(Input& input) = 0;
    // Draws the engine's scenes for this frame.
    virtual void Render(Engine& engine) = 0;
    // Seconds since the previous call (desktop); headless returns a negative value to mean "use the fixed delta".
    virtual float MeasureFrameDelta() { return -1.0f; }
    virtual std::string Name() const = 0;
};

// No window; time advances only when asked and input is injected by tests.
class HeadlessBackend : public IBackend {
public:
    bool IsHeadless() const override { return true; }
    bool PollEvents(Input&) override { return true; }
    void Render(Engine&) override { ++_framesRendered; }
    std::string Name() const override { return "headless"; }
    long long FramesRendered() const { return _framesRendered; }

private:
    long long _framesRendered = 0;
};

}  // namespace Platform
