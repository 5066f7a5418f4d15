// Shared set-up of the SDL tests: no display and no sound card are needed (offscreen video, dummy audio),
// plus small pixel helpers over the rendered pictures.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/backend/Backend.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/TextureImage.h"
#include "platform/sdl/DesktopBackend.h"

namespace PlatformSdlTest {

// Called before any SDL subsystem starts (static initialisation of the test program).
inline bool UseHeadlessSdlDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

// A desktop window that is never shown, drawn by SDL's software renderer without vsync; none when SDL fails.
inline std::unique_ptr<Platform::IBackend> HiddenWindow(int width, int height) {
    Platform::DesktopOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.softwareRenderer = true;
    o.vsync = false;
    return Platform::CreateDesktopBackend(o);
}

inline bool IsBackground(Platform::ColorRgba c) {
    const Platform::ColorRgba bg = Platform::DrawList().background;
    return std::abs(c.r - bg.r) < 0.02f && std::abs(c.g - bg.g) < 0.02f && std::abs(c.b - bg.b) < 0.02f;
}

inline int CountNonBackground(const Platform::TextureImage& image) {
    int n = 0;
    for (const auto& c : image.GetPixels()) n += !IsBackground(c);
    return n;
}

inline bool IsRed(Platform::ColorRgba c) {
    return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
}

}  // namespace PlatformSdlTest
