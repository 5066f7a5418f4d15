// The pop pipeline: every way a piece leaves the board in play goes through one PopContext it pops.
// Owned by the controls subsystem; one component on the core's scene object.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control/PipelineHandler.h"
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

class PopTokensHandler : public PipelineHandler {
    PLATFORM_TYPE(PopTokensHandler, PipelineHandler, "Quorvane.Match3.Control.PopTokensHandler")

public:
    /// The pop request; declared with the core, whose token rules read it.
    using PopContext = Control::PopContext;

    Platform::Ref<SwapTokensHandler> swapTokensHandler;

    // Both events run synchronously inside PopTokens, on the request being built. A handler may read the request,
    // add to its events and change its tokens' state; it must not remove the request's tokens from the board or
    // despawn them, nor call PopTokens itself (the pop holds the token list it already took).

    /// First thing in every PopTokens: also for a request without tokens, and again for each collateral blast a
    /// pop starts (nested inside the outer raise's pop).
    static inline Platform::Event<PopContext&> PopTokensEvent;
    /// Once the tokens hold the request and the start delay and the rainbow rays are queued, before the tokens'
    /// own pops are built. Not raised for a request left without tokens.
    static inline Platform::Event<PopContext&> PrePopTokensEvent;

    /// Runs one request: empty visible cells of its area get placeholders, tokens pop with the control's delays,
    /// the hit neighbours and the collateral bombs join, the bomb is made; the closing callback unlocks the bomb,
    /// charges the rainbow meter, marks the columns to fall and, for a player's move, raises MoveCompletedEvent.
    /// Returns the sequence (the caller may join it); a none handle when the request has no tokens.
    virtual Platform::Sequence PopTokens(std::shared_ptr<PopContext> popContext);
    /// Pops every run found among the board's coloured tokens.
    virtual void TryPop();
    /// Pops the set as one run (locked first) when it holds three tokens or more.
    virtual void TryPop(const Utils::CollectionUtils::OrderedSet<AbstractToken*>& set);
    /// Fires the next remaining bomb (all of them with skipFinalAnimation), else launches or pops a rainbow.
    virtual void FinalDetonate();

protected:
    void Awake() override;

private:
    struct HeldToken;
    struct PopEnd;
    static std::vector<HeldToken> Hold(const std::vector<AbstractToken*>& tokens);

    void HitNeighbours(AbstractToken* token, Utils::CollectionUtils::OrderedSet<AbstractToken*>& neighbours);
    /// The pop's closing callback: unlocks the made bomb, charges the rainbow meter for a bomb host, marks the
    /// popped and hit columns to fall, raises MoveCompletedEvent for a player's pop, and ends the hint wait.
    void OnPopFinished(const PopEnd& end);
};

}  // namespace Quorvane::Match3::Control
