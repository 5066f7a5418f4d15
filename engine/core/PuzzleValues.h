// What the player has achieved in the running puzzle: goal counters and the end flags.
// Owned by the match-3 core (goal model); one object per puzzle, held by M3Core.
#pragma once

#include <vector>

#include "engine/core/PuzzleTarget.h"

namespace Quorvane::Match3 {

class PuzzleValues {
public:
    bool IsComplete = false;
    bool IsFailed = false;
    bool AllBombsCleared = false;

    // Adds to the counter of (type, colour), creating it at 0; a live goal with an amount above 0 caps it.
    // Then the goals view is refreshed and the win test runs.
    void IncTarget(PuzzleTargetType type, TokenColor tokenColor, int value);
    // 0 when there is no counter. With All, the first counter of the type whatever its colour.
    int GetValue(PuzzleTargetType type, TokenColor tokenColor) const;
    void SetFailed() { IsFailed = true; }
    bool IsCompleteOrFailed() const { return IsComplete || IsFailed; }

    // The counters in creation order.
    const std::vector<PuzzleTarget>& List() const { return _list; }

private:
    // The first counter of the type with that colour; with All, of any colour.
    const PuzzleTarget* Find(PuzzleTargetType type, TokenColor tokenColor) const;
    PuzzleTarget* Find(PuzzleTargetType type, TokenColor tokenColor) {
        return const_cast<PuzzleTarget*>(static_cast<const PuzzleValues&>(*this).Find(type, tokenColor));
    }

    std::vector<PuzzleTarget> _list;
};

}  // namespace Quorvane::Match3
