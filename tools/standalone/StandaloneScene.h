// The standalone level scene: a board with its core, gravity, scanner, classic or smart control, touch area, HUD,
// sound throttle and launcher. Owned by the developer tools; the builder destroys the objects it made with itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class M3Core;
class M3Pool;

namespace Platform {
class Engine;
class SceneObject;
class SoundSource;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3 {
class Board;
class IAudioHandler;
class IM3UIController;
class M3Gravity;
class M3SoundController;
class PiggyBankController;
struct NewPuzzleJson;
namespace Control {
class BoardUIItemHandler;
class ClassicM3Control;
class PopTokensHandler;
class PuzzleTargetHandler;
class ShuffleHandler;
class SwapTokensHandler;
class TutorialHandler;
}  // namespace Control
namespace UI {
class ChooseCellView;
class M3UIController;
}  // namespace UI
}  // namespace Quorvane::Match3

namespace Mirelock::Tools {

class M3Launcher;

// The board control: the swap mode, or the smart mode with its squares, rockets and boom bombs.
enum class BoardMode { Classic, Smart };

// "classic" / "smart"; none for any other text.
std::optional<BoardMode> ParseBoardMode(std::string_view text);
std::string_view BoardModeName(BoardMode mode);
// The level folder each mode reads its shipped levels from ("M3Puzzles", "M3SmartPuzzles").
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
    // Runs the launcher's start-up (settings, services, HUD) before the constructor returns; the first level is
    // then opened by the caller. False leaves the start-up to the scene's first frame, as in a loaded scene,
    // where the launcher also opens the puzzle the settings name.
    bool startNow = true;
};

class StandaloneScene {
public:
    // The engine must outlive the scene.
    explicit StandaloneScene(Platform::Engine& engine, StandaloneSceneOptions options = {});
    ~StandaloneScene();
    StandaloneScene(const StandaloneScene&) = delete;
    StandaloneScene& operator=(const StandaloneScene&) = delete;

    // Opens a shipped level of the control's folder by name, with its second part if it has one; false (logged)
    // when there is no such level.
    bool OpenResource(const std::string& name);
    // Opens a level document that is not a shipped resource (a file given by path).
    void OpenDocument(const std::string& name, std::shared_ptr<Quorvane::Match3::NewPuzzleJson> document);

    // Nothing falls, pops, waits to pop or waits for activation.
    bool IsQuiet() const;
    // Runs frames until quiet, at most `maxSeconds` of simulated time; false when time ran out.
    bool Settle(float maxSeconds = 10.0f);

    BoardMode Mode() const { return _options.mode; }
    Platform::Engine& Engine() const { return _engine; }

    Platform::SceneObject* root = nullptr;       // "M3": the board's objects
    Platform::SceneObject* mechanics = nullptr;  // "M3/MECHANICS": the mechanic nodes
    Platform::SceneObject* coreObject = nullptr;
    M3Core* core = nullptr;
    M3Pool* pool = nullptr;
    Quorvane::Match3::M3Gravity* gravity = nullptr;
    Quorvane::Match3::Board* board = nullptr;
    Quorvane::Match3::Control::ClassicM3Control* control = nullptr;
    Quorvane::Match3::Control::SwapTokensHandler* swap = nullptr;
    Quorvane::Match3::Control::PopTokensHandler* pop = nullptr;
    Quorvane::Match3::Control::ShuffleHandler* shuffle = nullptr;
    Quorvane::Match3::Control::PuzzleTargetHandler* targetHandler = nullptr;
    Quorvane::Match3::Control::TutorialHandler* tutorialHandler = nullptr;
    Quorvane::Match3::M3SoundController* sound = nullptr;
    Platform::SoundSource* soundSource = nullptr;
    Platform::TouchItem* touchItem = nullptr;
    Quorvane::Match3::Control::BoardUIItemHandler* touch = nullptr;
    Quorvane::Match3::UI::M3UIController* hud = nullptr;
    Quorvane::Match3::UI::ChooseCellView* chooser = nullptr;
    Quorvane::Match3::PiggyBankController* piggy = nullptr;
    M3Launcher* launcher = nullptr;

private:
    // The board's touch area covers every cell of the loaded board.
    void FitTouchArea();
    // The core loads a level's stored colours when the settings say so, and always for a how-to tutorial's level.
    void KeepStoredColoursFor(const std::string& name);

    Platform::Engine& _engine;
    StandaloneSceneOptions _options;
    std::unique_ptr<Quorvane::Match3::IM3UIController> _silentDisplay;
    std::unique_ptr<Quorvane::Match3::IAudioHandler> _silentAudio;
    Platform::Ref<Quorvane::Match3::UI::M3UIController> _hudRef;
    Platform::EventToken _loadedToken = 0;
};

}  // namespace Mirelock::Tools
