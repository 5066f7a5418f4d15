// The desktop backend on SDL2: a portrait window letterboxed to the content's aspect, mouse as touch, wheel,
// keyboard (Escape is the back key), text input, SDL2_ttf text, SDL2_mixer sound. The engine owns it through
// EngineOptions::backend. This header is SDL-free so the app can include it.
#pragma once

#include <memory>
#include <string>

namespace Platform {

class IBackend;

struct DesktopOptions {
    std::string title = "Mirelock";
    int width = 540;  // window size in pixels
    int height = 960;
    // Width / height of the area the game draws in; the rest of the window is black bars. 0 fills the window.
    float contentAspect = 9.0f / 16.0f;
    bool resizable = true;
    bool hidden = false;            // tests: a window that is never shown
    bool softwareRenderer = false;  // SDL's software renderer instead of the accelerated one
    bool vsync = true;
};

// A display is there to open a window on (X11 or Wayland).
bool DisplayAvailable();
// None (logged) when SDL cannot open a window; the caller falls back to headless.
std::unique_ptr<IBackend> CreateDesktopBackend(const DesktopOptions& options = {});

// The next frame the desktop backend presents is also written to `path` as a PNG, exactly as the window shows it
// (bars included). False when `backend` is not the desktop one.
bool RequestWindowCapture(IBackend& backend, const std::string& path);

// Queues window-system events as SDL would deliver them, for tests of the desktop event translation.
// Coordinates are window pixels, y down. Keys are SDL key names ("Escape", "Return", "A").
namespace DesktopEvents {
void MouseMotion(int x, int y);
void MouseButton(int x, int y, int button, bool down);  // 0 left, 1 right, 2 middle
void Wheel(int notchesY);
void Key(const char* keyName, bool down);
void Text(const char* utf8);
void Quit();
}  // namespace DesktopEvents

// Installs the SDL2_image file decoder for TextureImage::LoadFile (PNG and the other formats it reads).
void InstallImageDecoder();
// The decoder plus the software renderer behind RenderTarget for every backend (headless runs get pixels too).
void InstallDesktopImaging();

}  // namespace Platform
