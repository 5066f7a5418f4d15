// The pop pipeline: every way a piece leaves the board in play goes through one PopContext it pops.
// Owned by the controls subsystem; one component on the core's scene object.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ControlBehaviour.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/OrderedSet.h"
#include "engine/core/PopContext.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

class M3Core;

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class IControl;
class SwapTokensHandler;

class PopTokensHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(PopTokensHandler, Platform::SceneComponent, "Quorvane.Match3.Control.PopTokensHandler")

public:
    /// The pop request; declared with the core, whose token rules read it.
    using PopContext = Control::PopContext;

    Platform::Ref<M3Core> m3Core;
    Platform::Ref<Quorvane::Match3::Board> board;
    Platform::Ref<ControlBehaviour> control;
    Platform::Ref<SwapTokensHandler> swapTokensHandler;

    static inline Platform::Event<PopContext&> PopTokensEvent;
    static inline Platform::Event<PopContext&> PrePopTokensEvent;

    // None when no control component is set; std::bad_cast when the component is not an IControl.
    IControl* Control() const;

    // The pop's sequence; a none handle when the request has no tokens.
    virtual Platform::Sequence PopTokens(std::shared_ptr<PopContext> popContext);
    // Pops every run found among the board's coloured tokens.
    virtual void TryPop();
    // Pops the set as one run when it holds three tokens or more.
    virtual void TryPop(const Utils::CollectionUtils::OrderedSet<AbstractToken*>& set);
    // Fires the next remaining bomb (all of them with skipFinalAnimation), else launches or pops a rainbow.
    virtual void FinalDetonate();

protected:
    void Awake() override;

private:
    M3Core* CoreOf() const;
    Quorvane::Match3::Board* BoardOf() const;
    void HitNeighbours(AbstractToken* token, Utils::CollectionUtils::OrderedSet<AbstractToken*>& neighbours);
};

}  // namespace Quorvane::Match3::Control
