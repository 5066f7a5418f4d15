/*
 * Runs a game in an SDL window: it turns SDL events into Input calls, draws the engine's frame
 * inside a letterboxed viewport and paces the loop. CreateDesktopBackend loads SDL, builds window
 * and renderer and hands both to an SdlBackend, which owns them until its destructor. The viewport
 * is shared state: rendering draws into it and pointer positions are measured from it, so both
 * follow a resize together. The DesktopEvents functions feed the same SDL queue that PollEvents
 * drains, so pushed events take the path of real ones. The image hooks installed here let textures
 * load from files and cameras render without a window.
 */
#include "platform/sdl/DesktopBackend.h"

#include <cstdlib>
#include <cstring>

#include "platform/app/AppHost.h"
#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/TextureImage.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDrawRenderer.h"
#include "platform/sdl/SdlLibraries.h"

namespace Platform {

using SdlLibraries::Sdl;
using SdlLibraries::SdlImage;

namespace {

// Letters, digits and F-keys are mapped by offset, which relies on KeyCode keeping each of these
// runs consecutive and in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. A
// key with no mapping gives None, which PollEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(int(KeyCode::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // The system back button, as on Android, acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the buttons left, middle, right; Input gets left 0, right 1, middle 2. Any other
// button gives -1, and the caller skips the event.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

class SdlBackend final : public IBackend {
public:
    SdlBackend(const DesktopOptions& o, SDL_Window* window, SDL_Renderer* renderer)
        : _options(o), _window(window), _renderer(renderer), _drawer(renderer) {
        // The clock starts here, so the first MeasureFrameDelta counts from construction and not
        // from zero.
        _last = Sdl().GetPerformanceCounter();
        UpdateViewport();
    }

    ~SdlBackend() override {
        // Sound is shut down first, while SDL is still up. The renderer then goes before the
        // window it draws to.
        _audio.reset();
        Sdl().DestroyRenderer(_renderer);
        Sdl().DestroyWindow(_window);
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsHeadless() const override { return false; }
    std::string Name() const override { return "sdl"; }

    bool PollEvents(Input& input) override {
        // The constructor has no Input to tell, so the first poll passes on the screen size. Later
        // changes arrive through SIZE_CHANGED.
        if (!_sizedInput) {
            input.SetScreenSize(int(_viewport.width), int(_viewport.height));
            _sizedInput = true;
        }
        bool open = true;
        SDL_Event e;
        while (Sdl().PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // The loop goes on after a quit, so events queued behind it are still handled
                    // before false is returned.
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    // SIZE_CHANGED covers resizes by the user and by code. The viewport must be
                    // recomputed first, because the screen size and ToScreen both read it.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        UpdateViewport();
                        input.SetScreenSize(int(_viewport.width), int(_viewport.height));
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // The release of a key or button held now may go to another window, which
                        // would leave it stuck down here.
                        input.InjectReleaseAll();
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        AppHost::SetPaused(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        AppHost::SetPaused(false);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    input.InjectMouseMove(ToScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (int b = MapButton(e.button.button); b >= 0) {
                        // The pointer is moved before the button changes, so a click counts at its
                        // own position even when no motion event came before it.
                        input.InjectMouseMove(ToScreen(e.button.x, e.button.y));
                        input.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    }
                    break;
                case SDL_MOUSEWHEEL: {
                    // With flipped ("natural") scrolling SDL reports reversed amounts; multiplying
                    // by -1 undoes that, so a flipped y of -1 is injected as 1.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    input.InjectScroll(Vec2(float(e.wheel.x) * flip, float(e.wheel.y) * flip));
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Auto-repeat sends more KEYDOWN events while a key is held; only the first
                    // press counts.
                    if (e.key.repeat) break;
                    if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) {
                        if (e.type == SDL_KEYDOWN)
                            input.InjectKeyDown(k);
                        else
                            input.InjectKeyUp(k);
                    }
                    break;
                case SDL_TEXTINPUT:
                    input.InjectText(e.text.text);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions are fractions of the window, so they are scaled to window
                    // pixels before ToScreen: x 0.5 in a window 540 wide is pixel 270.
                    int w = 0, h = 0;
                    Sdl().GetWindowSize(_window, &w, &h);
                    const Vec2 p = ToScreen(int(e.tfinger.x * w), int(e.tfinger.y * h));
                    // SDL's finger id has 64 bits. Keeping the low 31 makes it fit an int without
                    // turning negative, and the same finger keeps the same id from begin to end.
                    const int id = int(e.tfinger.fingerId & 0x7FFFFFFF);
                    if (e.type == SDL_FINGERDOWN) input.InjectTouchBegin(id, p);
                    if (e.type == SDL_FINGERMOTION) input.InjectTouchMove(id, p);
                    if (e.type == SDL_FINGERUP) input.InjectTouchEnd(id, p);
                    break;
                }
                default:
                    break;
            }
        }
        // Runs once per poll, after the queue is empty, so it sees all the events injected above
        // together.
        input.ApplyPending();
        return open;
    }

    // The draw list is stored in _list, so LastDrawList shows what this frame drew until the next
    // Render overwrites it.
    void Render(Engine& engine) override {
        *_list = CollectDrawList(engine);
        const ViewMapping m =
            ViewMapping::For(ViewCamera::Main(), _viewport.x, _viewport.y, _viewport.width, _viewport.height);
        _drawer.Draw(*_list, m);
        // The capture has to come before RenderPresent, since the back buffer's content is
        // undefined once it has been presented.
        if (!_capturePath.empty()) Capture();
        Sdl().RenderPresent(_renderer);
    }

    // A second request before the next Render replaces the first, so only the later path is
    // written.
    void RequestCapture(std::string path) { _capturePath = std::move(path); }

    // Returns the seconds since the previous call, sleeping first if the frame was shorter than
    // the target. At 60 fps the target is 16.67 ms; a frame that took 10 ms leaves 6.67, cut to a
    // 6 ms delay. A rate of 0 or less means no waiting.
    float MeasureFrameDelta() override {
        // Hold the target frame rate when vsync does not.
        const int fps = AppHost::TargetFrameRate();
        const Uint64 freq = Sdl().GetPerformanceFrequency();
        Uint64 now = Sdl().GetPerformanceCounter();
        if (fps > 0) {
            const double target = 1.0 / fps;
            const double spent = double(now - _last) / double(freq);
            if (spent < target) Sdl().Delay(Uint32((target - spent) * 1000.0));
            // The counter is read again so that the time slept is part of the returned delta.
            now = Sdl().GetPerformanceCounter();
        }
        const float dt = float(double(now - _last) / double(freq));
        _last = now;
        return dt;
    }

    IAudioOutput& Audio() override {
        // Created on first use. The device itself opens later, with the first sound.
        if (!_audio) _audio = std::make_unique<SdlAudioOutput>();
        return *_audio;
    }

    // The window's own renderer draws the camera's view into a target texture and reads its pixels back; a
    // renderer without target textures falls back to the software one.
    bool RenderToImage(Engine& engine, const ViewCamera& camera, TextureImage& target) override {
        const int w = target.Width(), h = target.Height();
        SDL_Texture* texture =
            Sdl().RenderTargetSupported(_renderer)
                ? Sdl().CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                : nullptr;
        // Also taken when the renderer supports targets but this texture could not be created, for
        // instance because of its size.
        if (!texture) return RenderCameraImage(engine, camera, target);
        // The target in use is remembered and put back below, so this may be called while
        // something else is being rendered to.
        SDL_Texture* previous = Sdl().GetRenderTarget(_renderer);
        Sdl().SetRenderTarget(_renderer, texture);
        _drawer.Draw(CollectDrawList(engine), ViewMapping::For(camera, 0, 0, float(w), float(h)), {0, 0, 0, 255},
                     &camera);
        // The pixels must be read while the texture is still the target; after the switch back
        // they would come from another surface. A row is w * 4 bytes because ARGB8888 takes 4
        // bytes per pixel.
        const bool read = Sdl().RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                 target.MutableRaw().data(), w * 4) == 0;
        if (!read) Log::Error(std::string("Read-back of a camera image failed: ") + Sdl().GetError());
        Sdl().SetRenderTarget(_renderer, previous);
        Sdl().DestroyTexture(texture);
        target.Apply();
        return read;
    }

    const DrawList* LastDrawList() const override { return _list.get(); }

private:
    void Capture() {
        int w = 0, h = 0;
        // The size of the whole output is used, not the viewport, so the letterbox bars are in the
        // picture.
        Sdl().GetRendererOutputSize(_renderer, &w, &h);
        TextureImage image(w, h);
        if (Sdl().RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.MutableRaw().data(), w * 4) != 0)
            Log::Error(std::string("Window capture failed: ") + Sdl().GetError());
        else
            image.SavePng(_capturePath);
        // Cleared after a failure too, so a request is tried once and not again on each frame.
        _capturePath.clear();
    }

    // Must run after each change of the output size; otherwise drawing and pointer positions keep
    // using the old area.
    void UpdateViewport() {
        int w = 0, h = 0;
        Sdl().GetRendererOutputSize(_renderer, &w, &h);
        _viewport = ViewMapping::LetterboxViewport(w, h, _options.contentAspect);
    }

    // Window pixels (y down) to the game's screen: the letterboxed area, y up from its bottom.
    Vec2 ToScreen(int x, int y) const { return {float(x) - _viewport.x, _viewport.y + _viewport.height - float(y)}; }

    DesktopOptions _options;
    SDL_Window* _window;
    SDL_Renderer* _renderer;
    SdlDrawRenderer _drawer;
    std::unique_ptr<SdlAudioOutput> _audio;
    std::unique_ptr<DrawList> _list = std::make_unique<DrawList>();
    // The letterboxed area in pixels, with y as its top edge, measured downwards.
    Rect _viewport;
    // Performance counter value at the end of the last MeasureFrameDelta, in ticks and not
    // seconds.
    Uint64 _last = 0;
    bool _sizedInput = false;
    // Empty means that no capture is waiting.
    std::string _capturePath;
};

}  // namespace

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (v && *v) return true;
    }
    return false;
}

// The decoder returns null when the library, the file or the conversion fails, and frees the
// surfaces it made on the way.
void InstallImageDecoder() {
    TextureImage::SetDecoder([](const std::string& path) -> std::shared_ptr<TextureImage> {
        EnsureSdlTextAndImages();
        if (!SdlLibraries::LoadImage()) return nullptr;
        SDL_Surface* loaded = SdlImage().Load(path.c_str());
        if (!loaded) return nullptr;
        // Files decode to many pixel formats. Converting to ARGB8888 gives the 4 bytes per pixel
        // that the copy below relies on; the result is a separate surface, so the loaded one can
        // go at once.
        SDL_Surface* argb = Sdl().ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        Sdl().FreeSurface(loaded);
        if (!argb) return nullptr;
        auto image = std::make_shared<TextureImage>(argb->w, argb->h);
        auto& raw = image->MutableRaw();
        // Rows are copied one by one because a surface row may be padded: its pitch can exceed w *
        // 4, while the image's rows are packed.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(raw.data() + std::size_t(y) * argb->w,
                        static_cast<const Uint8*>(argb->pixels) + std::size_t(y) * argb->pitch,
                        std::size_t(argb->w) * 4);
        Sdl().FreeSurface(argb);
        image->Apply();
        return image;
    });
}

bool RequestWindowCapture(IBackend& backend, const std::string& path) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    if (!sdl) return false;
    sdl->RequestCapture(path);
    return true;
}

namespace DesktopEvents {
namespace {
// SDL copies the event into its queue, so the caller's local may go away. Only a negative result
// is an error; 0 means an event filter dropped it.
void Push(SDL_Event& e) {
    if (!SdlLibraries::LoadCore()) return;
    if (Sdl().PushEvent(&e) < 0) Log::WarningOnce(std::string("SDL event queue refused an event: ") + Sdl().GetError());
}
}  // namespace

void MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

void MouseButton(int x, int y, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    // The reverse of MapButton. Any number other than 1 or 2 is sent as the left button.
    e.button.button = button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

void Wheel(int notchesY) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notchesY;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}

void Key(const char* keyName, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // An unknown name gives SDLK_UNKNOWN, which MapKey turns into None, so the event has no
    // effect. The zeroed event has repeat 0 and therefore passes the auto-repeat check.
    e.key.keysym.sym = Sdl().GetKeyFromName(keyName);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a small fixed buffer; longer text is cut to fit and still ends with a zero.
    Sdl().Strlcpy(e.text.text, utf8, sizeof(e.text.text));
    Push(e);
}

void Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
}

}  // namespace DesktopEvents

// Needs no window, since both hooks work on surfaces in memory.
void InstallDesktopImaging() {
    InstallImageDecoder();
    IBackend::SetImageRenderer([](Engine& engine, const ViewCamera& camera, TextureImage& target) {
        return RenderCameraImage(engine, camera, target);
    });
}

// Each failure undoes the steps that succeeded before it, newest first, and returns null.
std::unique_ptr<IBackend> CreateDesktopBackend(const DesktopOptions& o) {
    if (!SdlLibraries::LoadCore()) return nullptr;
    // Touch screens send touches only; the mouse stays the mouse (Input turns it into touch 0).
    Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Asks for linear filtering. SDL reads this hint when a texture is created, so it has to be
    // set before any texture is made.
    Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL video failed to start: ") + Sdl().GetError());
        return nullptr;
    }
    Uint32 flags = o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window =
        Sdl().CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) {
        Log::Error(std::string("SDL window failed: ") + Sdl().GetError());
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 rflags = o.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    // Vsync is requested only from the accelerated renderer; with the software one,
    // MeasureFrameDelta alone holds the frame rate.
    if (o.vsync && !o.softwareRenderer) rflags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = Sdl().CreateRenderer(window, -1, rflags);
    // Without a usable accelerated driver the game still starts, on the software renderer. If that
    // was asked for in the first place, a second try would be the same call.
    if (!renderer && !o.softwareRenderer) renderer = Sdl().CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("SDL renderer failed: ") + Sdl().GetError());
        Sdl().DestroyWindow(window);
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    InstallDesktopImaging();
    // SDL_TEXTINPUT events arrive only while text input is switched on.
    Sdl().StartTextInput();
    // From here the backend owns the window and renderer and destroys them.
    return std::make_unique<SdlBackend>(o, window, renderer);
}

}  // namespace Platform
