/*
 * Keeps goal progress as a linearly searched list of counters per kind and colour; IncTarget and
 * GetValue share Find and so match colours alike.
 */
#include "engine/core/PuzzleValues.h"

#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"

namespace Quorvane::Match3 {

// All is a wildcard only in the query: a counter stored under All is not found when a specific
// colour is asked for.
const PuzzleTarget* PuzzleValues::Find(PuzzleTargetType type, TokenColor tokenColor) const {
    for (const auto& counter : _list)
        if (counter.type == type && (tokenColor == TokenColor::All || counter.tokenColor == tokenColor))
            return &counter;
    return nullptr;
}

void PuzzleValues::IncTarget(PuzzleTargetType type, TokenColor tokenColor, int value) {
    PuzzleTarget* counter = Find(type, tokenColor);
    if (!counter) {
        PuzzleTarget fresh;
        fresh.type = type;
        fresh.tokenColor = tokenColor;
        _list.push_back(fresh);
        // Taken after push_back, which may move the elements.
        counter = &_list.back();
    }
    counter->amount += value;

    // Without a core (a bare counter in tools) there is no goal to cap against and no view to refresh.
    M3Core* core = M3Core::Instance();
    if (!core) return;
    if (core->puzzleTargetHandler) {
        auto goal = core->puzzleTargetHandler->GetPuzzleTargetInstByType(type, tokenColor);
        // With a goal of 10, a counter at 9 raised by 3 reaches 12 and is cut to 10.
        if (goal && goal->amount > 0 && goal->amount < counter->amount) counter->amount = goal->amount;
    }
    core->UpdateTargetsView();
}

int PuzzleValues::GetValue(PuzzleTargetType type, TokenColor tokenColor) const {
    const auto* counter = Find(type, tokenColor);
    return counter ? counter->amount : 0;
}

}  // namespace Quorvane::Match3
