/*
 * Takes a sack from hit to hit and runs its burst when a pop removes it. Bursts share one static
 * Stack: the first Boom to find it empty runs the loop, while a sack set off during that loop only
 * adds itself and returns. This keeps a chain of sacks from recursing.
 */
#include "engine/pieces/AbstractSack.h"

#include <algorithm>

#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/M3Core.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

void AbstractSack::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Treasures, true, true, false);
}

void AbstractSack::Clear() {
    MultiCellToken::Clear();
    Stack.clear();
    InitLevel();
}

bool AbstractSack::CanBeRemovedByThisPop() const {
    return _level <= 1 && IsNewFreeHit();
}

void AbstractSack::OnHit(const std::shared_ptr<PopContext>&) {
    // Hits lower the level 3, 2, 1, 0 and it stays at 0; the view is redrawn before
    // OnLevelDecreased runs.
    SetSackLevel(std::max(_level - 1, 0));
    OnLevelDecreased();
}

// The patterns of neighbouring cells overlap, and the set keeps each point once, at its first
// place. A block at (4,7) is walked as (4,7), (4,8), (5,7), (5,8).
std::vector<GridPoint> AbstractSack::BlastArea() const {
    OrderedSet<GridPoint> area;
    for (int x = Point.x; x < Point.x + _size.x; ++x)
        for (int y = Point.y; y < Point.y + _size.y; ++y)
            for (const GridPoint& p : Control::BombMatch5::GetVictimsByPivot({x, y})) area.Add(p);
    return {area.begin(), area.end()};
}

void AbstractSack::OnRemovedByPop() {
    Boom();
}

void AbstractSack::Boom() {
    // Has to be read before the push, which makes the stack non-empty in any case.
    const bool running = !Stack.empty();
    Stack.push_back(Platform::Ref<AbstractSack>(this));
    if (running) return;
    // The running sack's burst may make others wait; they follow, the last stacked first.
    while (!Stack.empty()) {
        AbstractSack* sack = Stack.back().Get();
        if (sack) {
            Platform::Log::Info("BOOOM!");
            sack->BoomImpl();
        }
        // Searched for again because BoomImpl may have stacked others above this sack, or a Clear
        // may have emptied the stack. If A sets off B and then C, A is taken out here, C runs next
        // and B last.
        auto it = std::find(Stack.begin(), Stack.end(), Platform::Ref<AbstractSack>(sack));
        if (it != Stack.end()) Stack.erase(it);
    }
}

}  // namespace Quorvane::Match3
