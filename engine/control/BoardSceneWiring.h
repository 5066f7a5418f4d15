// Connects the parts of a board scene: the core with its board, gravity and pool, and the control with the swap,
// pop and reshuffle components. Used by every builder of a board scene (the level scene, the editor, the tests).
#pragma once

class M3Core;
class M3Pool;

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {
class Board;
class M3Gravity;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class ControlBehaviour;
class PopTokensHandler;
class PuzzleTargetHandler;
class ShuffleHandler;
class SwapTokensHandler;

// Parts left none are not wired (a test scene may run without a pop pipeline, say).
struct BoardSceneParts {
    M3Core* core = nullptr;
    Quorvane::Match3::Board* board = nullptr;
    ControlBehaviour* control = nullptr;
    SwapTokensHandler* swap = nullptr;
    PopTokensHandler* pop = nullptr;
    ShuffleHandler* shuffle = nullptr;
    Quorvane::Match3::M3Gravity* gravity = nullptr;
    M3Pool* pool = nullptr;
    PuzzleTargetHandler* targetHandler = nullptr;
    Platform::SceneObject* root = nullptr;  // the board's parent for tokens and cells
};

// Sets every cross reference among the given parts and makes them the core's; a classic-family control also
// gets its own references. Calling it again with another control rewires the pipeline to that control.
void WireBoardScene(const BoardSceneParts& parts);

}  // namespace Quorvane::Match3::Control
