// The objects of one board scene: a board with its core, pool, gravity, scanner hook, the given swap-mode control
// with the swap, pop and reshuffle pipelines, the touch area, the sound throttle, the HUD (or a silent display),
// the piggy bank and the cell chooser. Every board scene builds on it: the standalone level scene, the battle, the
// editor and the test scenes. Owned by whoever builds it; it destroys the objects it made with itself unless the
// engine's scene owns them (a scene loaded by name).
#pragma once

#include <functional>
#include <memory>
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
namespace Control {
class BoardUIItemHandler;
class ClassicM3Control;
class PopTokensHandler;
class PuzzleTargetHandler;
class ShuffleHandler;
class SwapTokensHandler;
class TutorialHandler;
}  // namespace Control
namespace UI2018::LibWrapped {
class ValueItemIconsController;
}
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::UI {

class ChooseCellView;
class M3UIController;

struct BoardSceneObjectsOptions {
    /// Adds the scene's board control to the core's object (a classic-family control).
    std::function<Control::ClassicM3Control*(Platform::SceneObject& coreObject)> makeControl;
    /// Adds the scene's goal-flight handler to the core's object; without it the plain one (to the goals panel).
    std::function<Control::PuzzleTargetHandler*(Platform::SceneObject& coreObject)> makeTargetHandler;
    /// The staggered gravity variant instead of the plain one.
    bool advancedGravity = false;
    /// The real match-3 HUD. Without it the core talks to `display` and `audio` (a silent one when none), and the
    /// goals panel counts without showing icons.
    bool hud = true;
    IM3UIController* display = nullptr;
    IAudioHandler* audio = nullptr;
    /// The engine's scene owns the objects (a scene built by name): the destructor leaves them to it.
    bool sceneOwnsObjects = false;
};

class BoardSceneObjects {
public:
    // The engine must outlive the objects. Without makeControl the classic control is used.
    BoardSceneObjects(Platform::Engine& engine, BoardSceneObjectsOptions options);
    virtual ~BoardSceneObjects();
    BoardSceneObjects(const BoardSceneObjects&) = delete;
    BoardSceneObjects& operator=(const BoardSceneObjects&) = delete;

    /// Nothing falls, pops, waits to pop or waits for activation.
    bool IsQuiet() const;
    /// Runs frames until quiet, at most `maxSeconds` of simulated time; false when time ran out.
    bool Settle(float maxSeconds = 10.0f);

    Platform::Engine& Engine() const { return _engine; }
    /// What the core should talk to: the HUD, else the given or silent display and sound output.
    IM3UIController* Display() const;
    IAudioHandler* Audio() const;
    /// The goals panel's list view of the HUD, none without the HUD.
    UI2018::LibWrapped::ValueItemIconsController* GoalsList() const;

    Platform::SceneObject* root = nullptr;       // "M3": the board's objects
    Platform::SceneObject* mechanics = nullptr;  // "M3/MECHANICS": the mechanic nodes
    Platform::SceneObject* coreObject = nullptr;
    M3Core* core = nullptr;
    M3Pool* pool = nullptr;
    Quorvane::Match3::M3Gravity* gravity = nullptr;
    Quorvane::Match3::Board* board = nullptr;
    Control::ClassicM3Control* control = nullptr;
    Control::SwapTokensHandler* swap = nullptr;
    Control::PopTokensHandler* pop = nullptr;
    Control::ShuffleHandler* shuffle = nullptr;
    Control::PuzzleTargetHandler* targetHandler = nullptr;
    Control::TutorialHandler* tutorialHandler = nullptr;  // opens the help dialogs of the few levels with one
    Quorvane::Match3::M3SoundController* sound = nullptr;
    Platform::SoundSource* soundSource = nullptr;
    Platform::TouchItem* touchItem = nullptr;
    Control::BoardUIItemHandler* touch = nullptr;
    M3UIController* hud = nullptr;
    ChooseCellView* chooser = nullptr;
    Quorvane::Match3::PiggyBankController* piggy = nullptr;

protected:
    const BoardSceneObjectsOptions& Options() const { return _options; }

private:
    // The board's touch area covers every cell of the loaded board.
    void FitTouchArea();

    Platform::Engine& _engine;
    BoardSceneObjectsOptions _options;
    std::unique_ptr<IM3UIController> _silentDisplay;
    std::unique_ptr<IAudioHandler> _silentAudio;
    Platform::Ref<M3UIController> _hudRef;
    Platform::EventToken _loadedToken = 0;
};

}  // namespace Quorvane::Match3::UI
