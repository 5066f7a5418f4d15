// The staggered move of the advanced gravity and its deferred match tests.
#include "engine/core/M3GravityAdvanced.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {
constexpr std::string_view kMoveReason = "Gravity.MoveInDirection()";
constexpr float kShrinkPerExtraCell = 0.05f;
}  // namespace

// The time per cell drops by five percent for each cell past the first: one cell takes 0.1496 s,
// while three cells take 0.1496 * 0.9 = 0.13464 s each, about 0.404 s together. The factor reaches
// zero at 21 cells, so distances have to stay below that.
float M3GravityAdvanced::AdvancedTimePerCell(int distance) {
    return distance == 1 ? CellTime : CellTime * (1.0f - kShrinkPerExtraCell * static_cast<float>(distance - 1));
}

void M3GravityAdvanced::MoveInDirection(AbstractToken* token, GridPoint direction, int distance, int order,
                                        bool incTopStack, const TweenAction& tweenAction, bool skipRemoveFromModel) {
    GridPoint from;
    GridPoint to;
    if (!PrepareMove(token, direction, distance, skipRemoveFromModel, from, to)) return;
    M3Core* core = Core();
    Board* board = GetBoard();

    core->simulationDurationPerCell = CellTime;
    const float cellTime = AdvancedTimePerCell(distance);
    const bool down = direction == GravityDirection;
    Platform::EaseKind ease = core->diagEaseFunction;
    if (down) {
        ease = core->easeFunction;
        // A falling token leaves the match queue here; it can come back through
        // QueueLandedMatchTest once it rests, so it isn't tested in mid-fall.
        if (distance > 0) core->GoingToPopAttempt.Remove(token);
    }
    if (token->IsSelected()) token->SetIsSelected(false);
    if (incTopStack) ++TEST_TopStack[to.x];
    board->MarkAsMoving(token, kMoveReason);
    token->OnVisualPositionChangedEvent(false, true, {});
    token->KillJump();

    // A token never starts before the one falling into the cell below its target.
    float delay = 0.0f;
    if (down) {
        AbstractToken* const* ahead = movingTokens.get(to + direction);
        const float aheadDelay = ahead && *ahead ? (*ahead)->testDelay : 0.0f;
        // The wait is the larger of the token's own turn and the wait of the token below: order 1
        // gives 0.05 s, but a lower token waiting 0.15 s raises it to 0.15 s. The lower token has
        // to be moved first, or its entry isn't in the map yet.
        delay = std::max(static_cast<float>(order) * OrderDelay, aheadDelay);
        token->testDelay = delay;
        // A later fall to the same point replaces the entry, which is why the erasing code first
        // checks that the entry still names its own token.
        movingTokens.insert_or_assign(to, token);
    }

    // The callbacks can run after this method has returned, so they hold Refs and test Get()
    // before they use the token or the gravity.
    const Platform::Ref<AbstractToken> tokenRef(token);
    const Platform::Ref<M3GravityAdvanced> self(this);
    const Platform::Vec3* target = TEST_Map.get(to);
    auto tween = Platform::DOLocalMove(token->Node(), target ? *target : board->GetPosition(to),
                                       cellTime * static_cast<float>(distance));
    tween.SetEase(ease).SetDelay(delay).SetId(TweenId());
    tween.OnStart([tokenRef, cellTime] {
        AbstractToken* t = tokenRef.Get();
        if (!t) return;
        if (Platform::SceneObject* picture = t->Object().Child(0))
            Platform::DOScale(picture->Node(), Platform::Vec3(0.9f, 1.15f, 0.0f), cellTime * 0.5f)
                .SetEase(Platform::EaseKind::Linear);
    });
    tween.OnComplete([self, tokenRef, move = FallMove{from, to, direction, incTopStack}] {
        if (M3GravityAdvanced* gravity = self.Get()) gravity->OnAdvancedFallLanded(tokenRef.Get(), move);
    });
    const Platform::TweenHandle handle = tween;
    tween.OnKill([self, tokenRef, handle, to] {
        AbstractToken* t = tokenRef.Get();
        if (!t) return;
        // A tween killed before completion while its token still counts as moving is logged. The
        // map entry and the delay are cleared either way, so no later token waits on a fall that
        // has ended.
        if (!handle.IsComplete() && t->IsMoving()) {
            Platform::Log::Error("Error " + std::to_string(t->id));
            M3Core::printToken("Killed when moving: ", t);
        }
        if (M3GravityAdvanced* gravity = self.Get())
            if (AbstractToken** entry = gravity->movingTokens.get(to); entry && *entry == t)
                gravity->movingTokens.erase(to);
        t->testDelay = 0.0f;
    });
    if (tweenAction) tweenAction(token);
}

void M3GravityAdvanced::OnAdvancedFallLanded(AbstractToken* token, const FallMove& move) {
    if (!token || !GetBoard() || !Core()) return;
    if (Platform::SceneObject* picture = token->Object().Child(0)) picture->Node().SetLocalScale(1.0f);
    // Forgotten before OnFallLanded, so that the landing code no longer finds this token among the
    // falling ones.
    if (AbstractToken** entry = movingTokens.get(move.to); entry && *entry == token) movingTokens.erase(move.to);
    OnFallLanded(token, move);
}

void M3GravityAdvanced::QueueLandedMatchTest(AbstractToken* token, const FallMove& move) {
    M3Core* core = Core();
    Board* board = GetBoard();
    const bool down = move.direction == GravityDirection;
    // The map is keyed by target, so the cell one step back against the fall holds the token about
    // to land on top. Moves in other directions have no follower and are queued at once.
    AbstractToken* const* follower = down ? movingTokens.get(token->Point - move.direction) : nullptr;
    if (follower && *follower && (*follower)->Color() == token->Color()) {
        // The same colour is still falling onto it: that one tests the run when it lands.
        (*follower)->testTokensForLaterCheck.push_back(token);
        return;
    }
    core->GoingToPopAttempt.Add(token);
    std::vector<AbstractToken*> deferred;
    // Swapping empties the token's own list before the waiting tokens are queued, so the same
    // entries aren't queued again at its next landing.
    deferred.swap(token->testTokensForLaterCheck);
    // Entries popped or despawned meanwhile are no longer this board's tokens at their point.
    for (AbstractToken* waiting : deferred)
        if (waiting && waiting != token && board->GetToken(waiting->Point) == waiting)
            core->GoingToPopAttempt.Add(waiting);
}

}  // namespace Quorvane::Match3
