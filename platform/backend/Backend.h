// The window, renderer, input and audio behind the engine. Headless records; SDL draws.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class Engine;
class Input;
class IAudioOutput;
class RecordingAudioOutput;
class TextureImage;
class ViewCamera;
struct DrawList;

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

    // Where sounds go. The default plays nothing and keeps no useful record (one shared silent output).
    virtual IAudioOutput& Audio();
    // Draws the scenes as `camera` sees them into `target` (the image's size is the pixel size). By default the
    // installed image renderer does it; without one the image is filled with the background colour (false).
    virtual bool RenderToImage(Engine& engine, const ViewCamera& camera, TextureImage& target);

    // A pixel renderer for backends that have none of their own (the desktop library installs its software one).
    using ImageRenderer = std::function<bool(Engine&, const ViewCamera&, TextureImage&)>;
    static void SetImageRenderer(ImageRenderer renderer);
    // The draw list of the last rendered frame, when the backend keeps one.
    virtual const DrawList* LastDrawList() const { return nullptr; }
};

// No window; time advances only when asked and input is injected by tests. Keeps a record of every sound
// request, and the last frame's draw list once recording is on, so tests can assert what is shown and heard.
class HeadlessBackend : public IBackend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    bool IsHeadless() const override { return true; }
    bool PollEvents(Input&) override { return true; }
    void Render(Engine& engine) override;
    std::string Name() const override { return "headless"; }
    long long FramesRendered() const { return _framesRendered; }

    IAudioOutput& Audio() override;
    const DrawList* LastDrawList() const override { return _last.get(); }
    // The last rendered frame (empty before the first).
    const DrawList& LastFrame() const { return *_last; }
    RecordingAudioOutput& Sounds() { return *_audio; }
    // Off by default: nobody looks at a headless frame, and collecting it costs more than the game itself.
    // Tests that read LastFrame switch it on; screenshots collect their own list.
    bool RecordsDrawing() const { return _recordDrawing; }
    void SetRecordDrawing(bool record) { _recordDrawing = record; }

private:
    long long _framesRendered = 0;
    bool _recordDrawing = false;
    std::unique_ptr<DrawList> _last;
    std::unique_ptr<RecordingAudioOutput> _audio;
};

}  // namespace Platform
