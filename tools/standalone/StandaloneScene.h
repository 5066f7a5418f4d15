// The standalone level scene: the board scene objects with a classic, smart or line control, and the level editor's
// launcher. Owned by the developer tools; the builder destroys the objects it made with itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/goals_ui/BoardSceneObjects.h"

namespace Platform {
class Engine;
}

namespace Quorvane::Match3 {
class IAudioHandler;
class IM3UIController;
struct NewPuzzleJson;
namespace M3EditorUI {
class ToolbarTiles;
}
}  // namespace Quorvane::Match3

namespace Mirelock::Tools {

class EditorSelectionHandler;
class M3Launcher;

// The board control: the swap mode, the smart mode with its squares, rockets and boom bombs, or the line mode.
enum class BoardMode { Classic, Smart, Line };

// "classic" / "smart" / "line"; none for any other text.
std::optional<BoardMode> ParseBoardMode(std::string_view text);
std::string_view BoardModeName(BoardMode mode);
// The level folder each mode reads its shipped levels from ("M3Puzzles", "M3SmartPuzzles", "M3LinePuzzles").
std::string_view LevelFolderOf(BoardMode mode);
// The mode whose level folder this is; none for any other folder.
std::optional<BoardMode> ModeOfFolder(std::string_view folder);

struct StandaloneSceneOptions {
    BoardMode mode = BoardMode::Classic;
    // The staggered gravity variant instead of the plain one.
    bool advancedGravity = false;
    // The real match-3 HUD. Without it the core talks to `display` and `audio` (a silent one when none), and the
    // goals panel counts without showing icons.
    bool hud = true;
    Quorvane::Match3::IM3UIController* display = nullptr;
    Quorvane::Match3::IAudioHandler* audio = nullptr;
    std::vector<std::string> boosters;
    // The level editor on the board: its selection, copy buffer, undo history and board tools.
    bool editor = false;
    // With the editor: its palette of tiles beside the board, which the launcher builds before the first puzzle
    // opens (a scene without it opens the puzzle at once).
    bool palette = false;
    // Runs the launcher's start-up (settings, services, HUD) before the constructor returns; the first level is
    // then opened by the caller. False leaves the start-up to the scene's first frame, as in a loaded scene,
    // where the launcher also opens the puzzle the settings name.
    bool startNow = true;
};

class StandaloneScene : public Quorvane::Match3::UI::BoardSceneObjects {
public:
    // The engine must outlive the scene.
    explicit StandaloneScene(Platform::Engine& engine, StandaloneSceneOptions options = {});
    ~StandaloneScene() override;

    // Opens a shipped level of the control's folder by name, with its second part if it has one; false (logged)
    // when there is no such level.
    bool OpenResource(const std::string& name);
    // Opens a level document that is not a shipped resource (a file given by path).
    void OpenDocument(const std::string& name, std::shared_ptr<Quorvane::Match3::NewPuzzleJson> document);

    BoardMode Mode() const { return _mode; }

    M3Launcher* launcher = nullptr;
    EditorSelectionHandler* editor = nullptr;                       // with the editor option
    Quorvane::Match3::M3EditorUI::ToolbarTiles* palette = nullptr;  // with the palette option

private:
    // The core loads a level's stored colours when the settings say so, and always for a how-to tutorial's level.
    void KeepStoredColoursFor(const std::string& name);

    BoardMode _mode;
    Platform::Ref<Quorvane::Match3::M3EditorUI::ToolbarTiles> _palette;
};

}  // namespace Mirelock::Tools
