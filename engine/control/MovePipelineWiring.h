// Connects a board scene's control with the swap, pop and reshuffle components and the core.
// Used by every builder of a board scene (the level scene, the editor, the test scenes).
#pragma once

class M3Core;

namespace Quorvane::Match3 {
class Board;
}

namespace Quorvane::Match3::Control {

class ControlBehaviour;
class PopTokensHandler;
class ShuffleHandler;
class SwapTokensHandler;

struct MovePipelineParts {
    M3Core* core = nullptr;
    Quorvane::Match3::Board* board = nullptr;
    ControlBehaviour* control = nullptr;
    SwapTokensHandler* swap = nullptr;
    PopTokensHandler* pop = nullptr;
    ShuffleHandler* shuffle = nullptr;  // optional
};

// Sets every cross reference among the parts and makes them the core's; a classic-family control also gets
// its own references. Calling it again with another control rewires the pipeline to that control.
void WireMovePipeline(const MovePipelineParts& parts);

}  // namespace Quorvane::Match3::Control
