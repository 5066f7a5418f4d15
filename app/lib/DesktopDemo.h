// The visible demo: a 9 x 9 board of generated tokens, bombs and rockets with a HUD in Russian, drawn in a
// window when a display exists, or rendered to a PNG without one. Owned by the app; everything it builds lives
// in its own Engine.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/sdl/DesktopBackend.h"

namespace Platform {
class Engine;
}

namespace Mirelock {

struct DesktopDemoOptions {
    bool forceHeadless = false;  // --headless: never open a window
    std::string screenshotPath;  // --screenshot FILE.png: render after `frames` frames, write, exit
    int screenshotWidth = 720;
    int screenshotHeight = 1280;
    int frames = 30;                  // frames before the screenshot, or of a headless run
    int windowFrames = 0;             // with a window: quit after this many frames (0: when closed)
    std::string windowCapturePath;    // with a window: write the last shown frame to this PNG
    std::uint32_t seed = 0;           // token colours
    Platform::DesktopOptions window;  // size and title of the window
    std::ostream* out = nullptr;      // none: standard output
};

// Builds the showcase into the engine's active scene: background, board, HUD labels (one Cyrillic),
// a looping sparkle and a pulsing rainbow token. Tokens fade and pop with a sound when clicked; Escape quits.
void BuildShowcaseScene(Platform::Engine& engine, std::uint32_t seed = 0);

// Opens a window when a display is there (and not forced headless) and runs until it is closed; with a
// screenshot path it renders that many frames, writes the PNG and returns. Returns the process exit code.
int RunDesktopDemo(const DesktopDemoOptions& options);

}  // namespace Mirelock
