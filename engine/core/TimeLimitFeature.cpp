// The time limit starts the clock on the first completed swap of an unfinished puzzle.
#include "engine/core/TimeLimitFeature.h"

#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"

namespace Quorvane::Match3 {

void TimeLimitFeature::OnEnable() {
    _subscription =
        M3Core::SwapCompleteEvent.Subscribe([this](AbstractToken* a, AbstractToken* b) { OnSwapComplete(a, b); });
}

void TimeLimitFeature::OnDisable() {
    M3Core::SwapCompleteEvent.Unsubscribe(_subscription);
    _subscription = 0;
}

void TimeLimitFeature::OnSwapComplete(AbstractToken*, AbstractToken*) {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    if (core->PuzzleValues() && core->PuzzleValues()->IsComplete) return;
    core->isTimeRunning = true;
}

}  // namespace Quorvane::Match3
