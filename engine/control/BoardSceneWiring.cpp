/*
 * Assigns the references between the parts of a board scene in one pass, creating nothing. The
 * core and the board keep an earlier reference when a part is missing, except for the core's
 * control. The controls and handlers instead take over whatever was passed, including null, so a
 * rewiring call should pass the full set again.
 */
#include "engine/control/BoardSceneWiring.h"

#include "engine/control/ClassicM3Control.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/line/LineControl.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Pool.h"

namespace Quorvane::Match3::Control {

void WireBoardScene(const BoardSceneParts& p) {
    // A static hook, so it is set for the whole program, even when no core is given.
    M3Core::ClearReshufflePresentation = &ShuffleHandler::Clear;
    if (p.board) {
        if (p.root) p.board->root = p.root;
        if (p.gravity) p.board->gravity = p.gravity;
        if (p.pool) p.board->Pool = p.pool;
    }
    if (p.gravity) p.gravity->_core = p.core;
    if (p.targetHandler) p.targetHandler->m3Core = p.core;
    // A control that fits neither cast receives no references here, though the handlers and the
    // core still point to it.
    if (auto* classic = dynamic_cast<ClassicM3Control*>(p.control)) {
        classic->m3Core = p.core;
        classic->board = p.board;
        classic->swapTokensHandler = p.swap;
        classic->popTokensHandler = p.pop;
    }
    if (auto* line = dynamic_cast<LineControl*>(p.control)) {
        line->m3Core = p.core;
        line->board = p.board;
        line->popTokensHandler = p.pop;
    }
    if (p.pop) {
        p.pop->m3Core = p.core;
        p.pop->board = p.board;
        p.pop->control = p.control;
        p.pop->swapTokensHandler = p.swap;
    }
    if (p.swap) {
        p.swap->m3Core = p.core;
        p.swap->board = p.board;
        p.swap->control = p.control;
        p.swap->popTokensHandler = p.pop;
    }
    if (p.shuffle) {
        p.shuffle->m3Core = p.core;
        p.shuffle->board = p.board;
        p.shuffle->control = p.control;
        p.shuffle->popTokensHandler = p.pop;
    }
    if (p.core) {
        if (p.board) p.core->board = p.board;
        if (p.gravity) p.core->Gravity = p.gravity;
        if (p.pool) p.core->Pool = p.pool;
        if (p.targetHandler) p.core->puzzleTargetHandler = p.targetHandler;
        // Assigned without a check, unlike its neighbours: wiring without a control clears the
        // core's current one.
        p.core->control = p.control;
        if (p.swap) p.core->swapTokensHandler = p.swap;
        if (p.pop) p.core->popTokensHandler = p.pop;
        if (p.shuffle) p.core->shuffleHandler = p.shuffle;
    }
}

}  // namespace Quorvane::Match3::Control
