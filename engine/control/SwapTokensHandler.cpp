/*
 * Carries out a swap of two cells, from the request to the pops it causes. The model is swapped at
 * once and scanned for runs, while the movement is queued on a sequence that catches up later. If
 * the rules make no pop contexts, the model is swapped back immediately and a backward leg joins
 * the same sequence; otherwise the contexts are popped once the tokens have landed. Moving marks
 * set before the sequence and cleared on landing tie the two timelines together, and a placeholder
 * used for an empty cell is removed at the very end.
 */
#include "engine/control/SwapTokensHandler.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Scanner.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;

void SwapTokensHandler::Awake() {
    PipelineHandler::Awake();
    if (!popTokensHandler) popTokensHandler = Object().GetComponent<PopTokensHandler>();
}

Platform::Sequence SwapTokensHandler::SwapTokens(GridPoint first, GridPoint second) {
    // The request is recorded and counted before it is checked, so a refused swap counts here too.
    lastSwapFirst = first;
    lastSwapSecond = second;
    ++swapRequests;
    return SwapTokens(std::vector<GridPoint>{first, second});
}

void SwapTokensHandler::FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                                        const M3Core::MyScanResult& resultB, PopContextList& popContexts) {
    // Without rules the list stays empty, and SwapTokens then treats the swap as rejected.
    if (IControl* rules = Control()) rules->FillPopContexts(a, b, resultA, resultB, popContexts);
}

Platform::Sequence SwapTokensHandler::SwapTokens(const std::vector<GridPoint>& points) {
    // Fewer than two points throw; points after the second are ignored. The other refusals below
    // return a none handle, though the hint has already been stopped by then.
    if (points.size() < 2) throw std::out_of_range("points: a swap needs two cells");
    IControl* rules = Control();
    if (rules) {
        rules->StopHintAnimation();
        rules->StopWaitingForHint();
    }
    const GridPoint p0 = points[0];
    const GridPoint p1 = points[1];
    if (p0 == p1) return {};
    Quorvane::Match3::Board* b = BoardOf();
    M3Core* core = CoreOf();
    if (!b || !core) return {};

    AbstractToken* tokenA = b->GetToken(p0);
    AbstractToken* tokenB = b->GetToken(p1);
    // The first cell must hold a token, the second may be empty. A token still in motion refuses
    // the swap.
    if (!tokenA || tokenA->IsMoving() || (tokenB && tokenB->IsMoving())) return {};
    if (!tokenB) {
        // A placeholder lets the token move into the empty cell.
        if (b->IsNoCellOrHidden(p1)) return {};
        tokenB = b->AddByPoint(p1, "EmptyToken");
        if (!tokenB) return {};
    }

    tokenA->KillJump();
    tokenB->KillJump();
    core->ClearSelection();
    // The swap comes before the scans so that each token is scanned in its new cell.
    b->SwapTokensInModel(tokenA, tokenB);
    const std::string id = M3Core::OnGenerateSwapId();

    auto scanSide = [&](AbstractToken* token, const std::string& log) {
        M3Core::MyScanResult run;
        if (M3Scanner* scanner = core->Scanner()) {
            const M3Scanner::ScanResult scan = scanner->ScanFor3(token);
            run.set.assign(scan.set->begin(), scan.set->end());
            run.Shape = static_cast<int>(scan.Shape);
        }
        // A run of three or more is locked as soon as it is found; a set of two is returned
        // unlocked. A is scanned and locked before B is scanned.
        if (run.set.size() >= 3 && rules) rules->LockSwapResult(tokenA, tokenB, run.set, log);
        return run;
    };
    const M3Core::MyScanResult runA = scanSide(tokenA, "SwapTokens LockResultA #" + id);
    const M3Core::MyScanResult runB = scanSide(tokenB, "SwapTokens LockResultB #" + id);

    PopContextList contexts;
    FillPopContexts(tokenA, tokenB, runA, runB, contexts);

    // Tokens that belong to a pop context keep their moving mark when they land, since the pop
    // takes them over. If A is in a context and B is not, only B is released and queued for a pop
    // attempt.
    std::vector<AbstractToken*> locked;
    auto held = [&](AbstractToken* t) {
        for (const auto& c : contexts)
            if (c && c->tokens.Contains(t)) return true;
        return false;
    };
    if (held(tokenA)) locked.push_back(tokenA);
    if (held(tokenB)) locked.push_back(tokenB);

    const std::string legText = "forward #" + id;
    // The marks are set now, not when the leg starts, because the opening callback of a forward
    // leg sets none.
    b->MarkAsMoving(tokenA, "BeforeTween SwapTokensLockA " + legText);
    b->MarkAsMoving(tokenB, "BeforeTween SwapTokensLockB " + legText);
    Platform::Sequence sequence = SwapTokensTween(tokenA, tokenB, locked, true, legText, {}, 0.0f);

    if (contexts.empty()) {
        // The forward leg has already stored its targets, so the model can go back at once without
        // disturbing it. This must precede the backward leg, which reads its targets from the
        // restored points as it is built.
        b->SwapTokensInModel(tokenB, tokenA);
        SwapTokensTween(tokenA, tokenB, locked, false, "backward", sequence, 0.0f);
    } else {
        core->IncStep();
        // The step is counted now, the pops wait for the landing. The callback copies the
        // contexts, keeping them alive until then, and holds the tokens through Ref so that one
        // gone meanwhile arrives as null.
        sequence.AppendCallback([self = Platform::Ref<SwapTokensHandler>(this), contexts,
                                 refA = Platform::Ref<AbstractToken>(tokenA),
                                 refB = Platform::Ref<AbstractToken>(tokenB)] {
            if (self) self->OnSwapAccepted(contexts, refA.Get(), refB.Get());
        });
    }

    // Appended last, so the placeholder stays through the backward leg of a rejected swap and
    // through the pop calls of an accepted one.
    sequence.AppendCallback(
        [self = Platform::Ref<SwapTokensHandler>(this), refB = Platform::Ref<AbstractToken>(tokenB)] {
            if (self) self->RemoveSwapPlaceholder(refB.Get());
        });
    return sequence;
}

void SwapTokensHandler::OnSwapAccepted(const PopContextList& contexts, AbstractToken* a, AbstractToken* b) {
    // Only the first context is the player's: a swap that makes two runs pops both but completes
    // one move. The list must not be empty here.
    if (contexts.front()) contexts.front()->byPlayer = true;
    if (PopTokensHandler* pop = popTokensHandler.Get())
        for (const auto& c : contexts) pop->PopTokens(c);
    M3Core::OnSwapComplete(a, b);
}

void SwapTokensHandler::RemoveSwapPlaceholder(AbstractToken* token) {
    // Runs after every swap; a null or ordinary token ends it here.
    if (!dynamic_cast<EmptyToken*>(token)) return;
    Quorvane::Match3::Board* bd = BoardOf();
    if (!bd) return;
    // The column is read before the token is removed, as it is still needed for the gravity mark
    // at the end.
    const int x = token->Point.x;
    M3Core* c = CoreOf();
    if (c) {
        // The landing may just have queued the placeholder for a pop attempt, so it is taken out
        // of the core's sets before it leaves the board.
        c->GoingToPopAttempt.Remove(token);
        c->goingToJump.Remove(token);
    }
    bd->ClearMovingMark(token, "SwapTokens placeholder");
    bd->RemoveToken(token);
    if (auto* gravity = c ? c->Gravity.Get() : nullptr) gravity->MarkColumnForFallDown(x);
}

void SwapTokensHandler::OnSwapLegLanded(AbstractToken* a, AbstractToken* b,
                                        const std::vector<AbstractToken*>& lockedTokens, const std::string& text) {
    Quorvane::Match3::Board* board = BoardOf();
    M3Core* c = CoreOf();
    auto release = [&](AbstractToken* t, const std::string& log) {
        if (!t || !board) return;
        if (std::find(lockedTokens.begin(), lockedTokens.end(), t) != lockedTokens.end()) return;
        board->ClearMovingMark(t, log);
        if (c) c->GoingToPopAttempt.Add(t);
    };
    release(a, "SwapTokensTweenA " + text);
    release(b, "SwapTokensTweenB " + text);
    if (auto* gravity = c ? c->Gravity.Get() : nullptr) {
        // The points are read at landing time. After a rejected swap the model is already
        // restored, so these are the original columns even on the forward leg.
        if (a) gravity->MarkColumnForFallDown(a->Point.x);
        if (b) gravity->MarkColumnForFallDown(b->Point.x);
    }
}

Platform::Sequence SwapTokensHandler::SwapTokensTween(AbstractToken* a, AbstractToken* b,
                                                      const std::vector<AbstractToken*>& lockedTokens, bool isForward,
                                                      const std::string& text, Platform::Sequence hostSeq,
                                                      float duration) {
    M3Core* core = CoreOf();
    Quorvane::Match3::Board* bd = BoardOf();
    if (duration <= 0.0f) duration = core ? core->simulationDurationPerCell : 0.187f;
    // An active host sequence is extended, which puts the backward leg after the forward one;
    // otherwise a new sequence starts. A duration of zero or less means the core's time per cell.
    Platform::Sequence sequence = hostSeq.IsActive() ? hostSeq : Platform::Tweens::NewSequence();
    if (!a || !b || !bd) return sequence;

    Platform::Ref<SwapTokensHandler> self(this);
    Platform::Ref<AbstractToken> refA(a);
    Platform::Ref<AbstractToken> refB(b);

    // Runs when the leg starts, not when it is built. A backward leg marks both tokens again here,
    // because the forward landing has cleared their marks.
    sequence.AppendCallback([self, refA, refB, isForward, text] {
        if (!self || !refA || !refB) return;
        if (!isForward)
            if (Quorvane::Match3::Board* board = self->BoardOf()) {
                board->MarkAsMoving(refA.Get(), "SwapTokensLockA " + text);
                board->MarkAsMoving(refB.Get(), "SwapTokensLockB " + text);
            }
        // A is drawn over B while they cross.
        refA->Node().SetLocalZ(-1);
        refB->Node().SetLocalZ(0);
    });

    // Targets are worked out now, from the points in the model at this moment, so later model
    // changes do not redirect the leg.
    sequence.Append(Platform::DOLocalMove(a->Node(), bd->GetPosition(a->Point), duration));
    sequence.Join(Platform::DOLocalMove(b->Node(), bd->GetPosition(b->Point), duration));
    // Each pulse is two halves joined to the move, so it ends with it: at 0.187 the scale peaks at
    // 0.0935. A swells to 1.2 while B shrinks to 0.8, and both return to 1.
    const float half = duration / 2.0f;
    Platform::Sequence pulseA = Platform::Tweens::NewSequence();
    pulseA.Append(Platform::DOScale(a->Node(), Platform::Vec3(1.2f, 1.2f, 1.0f), half));
    pulseA.Append(Platform::DOScale(a->Node(), Platform::Vec3(1.0f, 1.0f, 1.0f), half));
    sequence.Join(pulseA);
    Platform::Sequence pulseB = Platform::Tweens::NewSequence();
    pulseB.Append(Platform::DOScale(b->Node(), Platform::Vec3(0.8f, 0.8f, 1.0f), half));
    pulseB.Append(Platform::DOScale(b->Node(), Platform::Vec3(1.0f, 1.0f, 1.0f), half));
    sequence.Join(pulseB);

    // The locked tokens are captured as plain pointers; the landing only compares them and does
    // not read through them.
    sequence.AppendCallback([self, refA, refB, lockedTokens, text] {
        if (self) self->OnSwapLegLanded(refA.Get(), refB.Get(), lockedTokens, text);
    });
    // A tiny gap puts whatever is appended next at a later time than the landing callback.
    sequence.AppendInterval(0.0001f);
    return sequence;
}

}  // namespace Quorvane::Match3::Control
