// The swap pipeline: swaps two tokens in the model, scans both sides, asks the control for the pops, animates
// the swap and either pops or swaps back. Owned by the controls subsystem; one component on the core's object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/control/PipelineHandler.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/core/ISwapTokensHandler.h"
#include "engine/core/M3Core.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class IControl;

class SwapTokensHandler : public PipelineHandler, public ISwapTokensHandler {
    PLATFORM_TYPE(SwapTokensHandler, PipelineHandler, "Quorvane.Match3.Control.SwapTokensHandler")

public:
    using PopContextList = std::vector<std::shared_ptr<PopContext>>;

    Platform::Ref<PopTokensHandler> popTokensHandler;

    // points[0] is the pressed cell, points[1] its partner; std::out_of_range with fewer than two. A none
    // handle when nothing was swapped.
    virtual Platform::Sequence SwapTokens(const std::vector<Platform::GridPoint>& points);
    // The core's tap-then-tap selection; remembers the request and swaps.
    Platform::Sequence SwapTokens(Platform::GridPoint first, Platform::GridPoint second) override;

    void FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                         const M3Core::MyScanResult& resultB, PopContextList& popContexts);

    // One leg of a swap appended to hostSeq (none: a new sequence); duration <= 0 means the core's per-cell time.
    Platform::Sequence SwapTokensTween(AbstractToken* a, AbstractToken* b,
                                       const std::vector<AbstractToken*>& lockedTokens, bool isForward,
                                       const std::string& text, Platform::Sequence hostSeq, float duration);

    // The last request of the two-point form (the core's tests read them).
    Platform::GridPoint lastSwapFirst;
    Platform::GridPoint lastSwapSecond;
    int swapRequests = 0;

protected:
    void Awake() override;

private:
    /// The swap made pops: the first is the player's, all start, then SwapCompleteEvent.
    void OnSwapAccepted(const PopContextList& contexts, AbstractToken* a, AbstractToken* b);
    /// The end of a swap into an empty cell: the placeholder goes and its column falls.
    void RemoveSwapPlaceholder(AbstractToken* token);
    /// The end of one leg: the tokens no pop holds are freed and queued for a match test; both columns fall.
    void OnSwapLegLanded(AbstractToken* a, AbstractToken* b, const std::vector<AbstractToken*>& lockedTokens,
                         const std::string& text);
};

}  // namespace Quorvane::Match3::Control
