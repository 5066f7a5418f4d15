// Base of the move pipeline's components (swap, pop, reshuffle): the core, the board and the control they work
// on. Owned by the controls subsystem; each handler is one component on the core's object.
#pragma once

#include "engine/core/ControlBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Quorvane::Match3 {
class Board;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class IControl;

class PipelineHandler : public Platform::SceneComponent {
public:
    // Wired by the scene (WireBoardScene); what is unset at wake-up comes from the handler's own object.
    Platform::Ref<M3Core> m3Core;
    Platform::Ref<Quorvane::Match3::Board> board;
    Platform::Ref<ControlBehaviour> control;

    /// None when no control component is set; std::bad_cast when the component is not an IControl.
    IControl* Control() const;

protected:
    /// Takes the core, the board and the control from the own object when they are unset.
    void Awake() override;
    /// The wired core, else the running one.
    M3Core* CoreOf() const;
    /// The wired board, else the core's.
    Quorvane::Match3::Board* BoardOf() const;
};

}  // namespace Quorvane::Match3::Control
