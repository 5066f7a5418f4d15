/*
 * Supplies the core, board and control that the pipeline handlers work on. Awake fills only what
 * wiring left unset, and the lookups then fall back from the handler's own references to the
 * running core and its board.
 */
#include "engine/control/PipelineHandler.h"

#include <typeinfo>

#include "engine/core/Board.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

void PipelineHandler::Awake() {
    if (!m3Core) m3Core = Object().GetComponent<M3Core>();
    if (!board) board = Object().GetComponent<Quorvane::Match3::Board>();
    if (!control) control = Object().GetComponent<ControlBehaviour>();
}

IControl* PipelineHandler::Control() const {
    ControlBehaviour* behaviour = control.Get();
    if (!behaviour) return nullptr;
    // ControlBehaviour doesn't derive from IControl, so the rules are found by a run-time cast
    // across to the component's other base.
    auto* rules = dynamic_cast<IControl*>(behaviour);
    if (!rules) throw std::bad_cast();
    return rules;
}

M3Core* PipelineHandler::CoreOf() const {
    return m3Core ? m3Core.Get() : M3Core::Instance();
}

Quorvane::Match3::Board* PipelineHandler::BoardOf() const {
    if (board) return board.Get();
    M3Core* core = CoreOf();
    return core ? core->Board() : nullptr;
}

}  // namespace Quorvane::Match3::Control
