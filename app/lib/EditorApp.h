// What `mirelock --editor` does: opens the standalone level scene with the level editor and its palette on a
// level, in a window, or renders one picture of it. Owned by the app.
#pragma once

#include <functional>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"

namespace Platform {
class Engine;
}
namespace Mirelock::Tools {
class StandaloneScene;
}

namespace Mirelock {

// The window's and the picture's size: the palette sits beside the board, so the editor is landscape.
inline constexpr int kEditorWidth = 1920;
inline constexpr int kEditorHeight = 1080;

// The level the editor opens: --level, else the settings' PuzzleName ("set-63" without a settings file).
std::string EditorLevelName(const CommandLineOptions& options);

// Called after each frame of a windowed run; false ends the run (tests drive the window through it).
using EditorFrameHook = std::function<bool(Platform::Engine&, Tools::StandaloneScene&)>;

// Runs the editor; exit code 0 when the window closed or the picture was written, 2 for bad input or no window
// to show it in, 1 for other errors.
int RunEditorApp(const CommandLineOptions& options, AppStreams streams = {}, const EditorFrameHook& afterFrame = {});

}  // namespace Mirelock
