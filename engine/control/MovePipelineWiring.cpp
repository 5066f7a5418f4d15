/*
 * Points the control, the core, the board and the handlers at one another, so that each stage of a
 * move can reach the next. An absent part is skipped as a receiver, but the others still store it
 * as none.
 */
#include "engine/control/MovePipelineWiring.h"

#include "engine/control/ClassicM3Control.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3::Control {

void WireMovePipeline(const MovePipelineParts& p) {
    // The cast gives null for no control or for one outside the classic family, which then gets no
    // references here.
    if (auto* classic = dynamic_cast<ClassicM3Control*>(p.control)) {
        classic->m3Core = p.core;
        classic->board = p.board;
        classic->swapTokensHandler = p.swap;
        classic->popTokensHandler = p.pop;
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
        p.shuffle->popTokensHandler = p.pop;
    }
    if (p.core) {
        p.core->control = p.control;
        // An absent handler leaves the core's present one in place, whereas the control above is
        // always replaced, even by none.
        if (p.swap) p.core->swapTokensHandler = p.swap;
        if (p.pop) p.core->popTokensHandler = p.pop;
        if (p.shuffle) p.core->shuffleHandler = p.shuffle;
    }
}

}  // namespace Quorvane::Match3::Control
