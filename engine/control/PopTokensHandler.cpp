/*
 * Builds and finishes the pops of the board. PopTokens turns a context of points and tokens into
 * one sequence: it pops the tokens, hits their neighbours, creates a bomb if the rules ask for one
 * and calls itself for the bombs caught in the blast. Each such pop ends in its own OnPopFinished,
 * which unlocks the made bomb and marks columns for refilling. TryPop feeds it matches found by
 * the scanner, and FinalDetonate sets off what is left on the board. Callers lock the tokens they
 * pass in.
 */
#include "engine/control/PopTokensHandler.h"

#include <algorithm>
#include <typeinfo>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using TokenSet = Utils::CollectionUtils::OrderedSet<AbstractToken*>;

namespace {

// Pieces two cells wide mark the column to their right as well.
bool SpansTwoColumns(const AbstractToken* token) {
    return Platform::IsKind(token, "TrayToken") || Platform::IsKind(token, "AbstractSack");
}

}  // namespace

// A token pointer held by a callback that runs later, with the cell it stood on when the pop was built.
struct PopTokensHandler::HeldToken {
    Platform::Ref<AbstractToken> ref;
    // Copied because the token's own Point may differ by the time the pop ends.
    GridPoint point;
    bool twoColumns = false;
};

// What the closing callback of a pop needs, taken when the pop is built.
struct PopTokensHandler::PopEnd {
    std::shared_ptr<PopContext> context;
    Platform::Ref<AbstractToken> bomb;
    // The host's kind and price are read early because the host itself may be gone or reused at
    // the end.
    bool hostIsNormalBomb = false;
    int bombPrice = 0;
    std::vector<HeldToken> popped;
    std::vector<HeldToken> hit;
};

std::vector<PopTokensHandler::HeldToken> PopTokensHandler::Hold(const std::vector<AbstractToken*>& tokens) {
    std::vector<HeldToken> held;
    held.reserve(tokens.size());
    // Reads Point from each token, so the list must not contain null.
    for (AbstractToken* t : tokens) held.push_back({Platform::Ref<AbstractToken>(t), t->Point, SpansTwoColumns(t)});
    return held;
}

// ---- the handler ---------------------------------------------------------------------------------------------

void PopTokensHandler::Awake() {
    PipelineHandler::Awake();
    if (!swapTokensHandler) swapTokensHandler = Object().GetComponent<SwapTokensHandler>();
}

// Gives an empty sequence when there is no context or nothing to pop, so a caller that joins the
// result has to test it first. PopTokensEvent is raised even for a pop that turns out empty.
Platform::Sequence PopTokensHandler::PopTokens(std::shared_ptr<PopContext> popContext) {
    if (!popContext) return {};
    PopTokensEvent.Raise(*popContext);
    Quorvane::Match3::Board* b = BoardOf();
    M3Core* core = CoreOf();
    IControl* rules = Control();

    // Empty visible cells of the area get a placeholder, so that their cell mechanics feel the pop.
    if (b) {
        for (const GridPoint& p : popContext->points) {
            if (b->GetToken(p)) continue;
            CellController* cell = b->GetCell(p);
            if (!cell || !cell->IsVisible()) continue;
            AbstractToken* empty = b->AddByPoint(p, "EmptyToken");
            if (!empty) continue;
            // The placeholder gets the moving mark that the other tokens already carry from the
            // caller's lock.
            b->MarkAsMoving(empty, "PopTokens(), Empty");
            popContext->tokens.Add(empty);
        }
    }
    if (popContext->tokens.Empty()) return {};

    const std::vector<AbstractToken*> list(popContext->tokens.begin(), popContext->tokens.end());
    AbstractToken* host = popContext->host;
    TokenSet neighbours;

    const bool createsBomb = rules && rules->IsCreatesBomb(*popContext, list, host);
    // CanBeRemovedByThisPop takes no context argument, so each token must have its context before
    // the search for the bomb site below.
    for (AbstractToken* t : list) t->AssignPopContext(popContext);

    AbstractToken* bombSite = nullptr;
    if (createsBomb) {
        // The first removable token in set order becomes the site of the new bomb; if none is
        // removable, no bomb is made.
        auto it = std::find_if(list.begin(), list.end(), [](AbstractToken* t) { return t->CanBeRemovedByThisPop(); });
        if (it != list.end()) bombSite = *it;
    }

    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    std::vector<AbstractToken*> collateral;
    if (popContext->delay > 0) sequence.AppendInterval(popContext->delay);
    // The rays are appended, not joined, so the pops below wait until they have ended.
    if (popContext->isLaunchRainbow)
        if (auto* rainbow = dynamic_cast<RainbowToken*>(host))
            sequence.Append(rainbow->LaunchWithRays(popContext->tokens));
    // Everything joined below starts here together.
    sequence.AppendCallback([] {});

    PrePopTokensEvent.Raise(*popContext);

    // A plain match has no host, so outside line mode a bomb within it pops like any other token
    // instead of firing its own blast.
    const bool collateralRule = host || popContext->bySmartRocket;
    const bool lineMode = rules && Platform::IsKind(control.Get(), "LineControl");
    for (AbstractToken* t : list) {
        const bool collateralBomb = (collateralRule && t != host && t->IsBomb() && !t->IsRainbow() && t->IsFree()) ||
                                    (lineMode && t != host && Platform::IsKind(t, "AbstractLineBombToken"));
        if (collateralBomb) {
            collateral.push_back(t);
            // The mark is released because the bomb doesn't pop here; its own blast, built further
            // down, gathers and locks its tokens anew.
            if (b) b->ClearMovingMark(t, "PopTokens(), Collateral");
            continue;
        }
        const float delay = rules ? rules->GetDelayToToken(host, t, popContext.get()) : 0.0f;
        sequence.Join(t->Pop(popContext, t == bombSite, delay));
        if (t->CanBeRemovedByThisPop() && popContext->affectNeighbours && t->CanAffectNeighbours()) {
            HitNeighbours(t, neighbours);
            for (AbstractToken* n : neighbours) n->SetNeighbourDelay(delay);
        }
    }

    // Neighbours are popped after the loop and from a set, so one that touches several popped
    // tokens is hit once. Each starts 0.1 seconds after its stored delay: 0.2 becomes 0.3.
    if (!neighbours.Empty()) {
        Platform::Sequence hits = Platform::Tweens::NewSequence();
        for (AbstractToken* n : neighbours) {
            if (b) b->MarkAsMoving(n, "pop neighbour set");
            hits.Insert(0.0f, n->Pop(popContext, false, n->NeighbourDelay() + 0.1f));
        }
        sequence.Join(hits);
    }

    IBombLockable* bomb = nullptr;
    if (createsBomb && bombSite && rules) bomb = rules->CreateBomb(list, bombSite, collateral, *popContext);

    // The caught bomb is the host of its own blast, so the nested call pops it rather than
    // deferring it again. If A reaches B and B reaches C, the call for B pops B and treats C as
    // the next caught bomb.
    for (AbstractToken* c : collateral) {
        auto blast = std::make_shared<PopContext>();
        blast->host = c;
        blast->points = c->SelectVictims();
        if (core) {
            const std::vector<GridPoint> points(blast->points.begin(), blast->points.end());
            blast->tokens = core->GetBombReadyTokensByPoints(points);
        }
        if (b) b->Lock(blast->tokens, "pop collateral bombs");
        // Chained blasts don't damage pieces beside their area; only the tokens of the first pop
        // can do that.
        blast->affectNeighbours = false;
        blast->delay = rules ? rules->GetDelayToToken(host, c, nullptr) : 0.0f;
        blast->multiplier = popContext->multiplier;
        blast->atk = popContext->atk;
        Platform::Sequence fired = PopTokens(blast);
        // A nested pop with no tokens returns an inactive sequence, which must not be joined.
        if (fired.IsActive()) sequence.Join(fired);
    }

    // Any lockable kind the control makes (match bombs, rainbows, smart bombs) is unlocked when the pop ends.
    PopEnd end{popContext,
               Platform::Ref<AbstractToken>(dynamic_cast<AbstractToken*>(bomb)),
               host && host->IsBomb() && !host->IsRainbow(),
               host ? host->BombPrice() : 0,
               Hold(list),
               Hold(std::vector<AbstractToken*>(neighbours.begin(), neighbours.end()))};
    // The handler is held by a reference that is tested, since the sequence may outlast it.
    sequence.AppendCallback([self = Platform::Ref<PopTokensHandler>(this), end = std::move(end)] {
        if (self) self->OnPopFinished(end);
    });
    return sequence;
}

void PopTokensHandler::OnPopFinished(const PopEnd& end) {
    if (auto* made = dynamic_cast<IBombLockable*>(end.bomb.Get())) made->SetBombLocked(false);
    M3Core* c = CoreOf();
    IControl* r = Control();
    const bool goalsComplete = c && c->PuzzleValues() && c->PuzzleValues()->IsComplete;
    // Runs for each chained blast too: bombs priced 2 and 3 that go off together add 5 to the
    // rainbow value. Nothing is added once the goals are complete.
    if (end.hostIsNormalBomb && c && !goalsComplete) {
        c->currentRainbowValue += end.bombPrice;
        if (r) r->UpdateRainbowView();
    }
    Quorvane::Match3::M3Gravity* gravity = c ? c->Gravity.Get() : nullptr;
    Quorvane::Match3::Board* bd = BoardOf();
    const int width = bd ? bd->Width() : 0;
    auto markAt = [&](GridPoint p, bool twoColumns) {
        gravity->MarkColumnForFallDown(p.x);
        // The clamp keeps the second column on the board: at width 8, a piece at x = 7 gives 8,
        // which becomes 7 and marks the same column again.
        if (twoColumns) gravity->MarkColumnForFallDown(std::clamp(p.x + 1, 0, std::max(0, width - 1)));
    };
    // The cell a token left is always refilled; a pooled token may already serve elsewhere under the same handle,
    // and a token still on the board marks where it stands now.
    auto mark = [&](const HeldToken& h) {
        // markAt uses gravity unchecked, so this test has to come before it.
        if (!gravity) return;
        markAt(h.point, h.twoColumns);
        if (h.ref && bd && bd->GetToken(h.ref->Point) == h.ref.Get() && h.ref->Point.x != h.point.x)
            markAt(h.ref->Point, h.twoColumns);
    };
    for (const HeldToken& h : end.popped) mark(h);
    for (const HeldToken& h : end.hit) mark(h);
    // Chained blasts get fresh contexts that don't copy byPlayer, so the move is reported by the
    // pop the player started.
    if (end.context->byPlayer) M3Core::OnMoveCompleted();
    if (r) {
        r->StopWaitingForHint();
        r->ResetCheck();
    }
}

void PopTokensHandler::HitNeighbours(AbstractToken* token, TokenSet& neighbours) {
    Quorvane::Match3::Board* b = BoardOf();
    M3Core* core = CoreOf();
    if (!b || !core) return;
    IControl* rules = Control();
    static const std::vector<GridPoint> fallback{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    const std::vector<GridPoint>& directions = core->neighbourDirections.empty() ? fallback : core->neighbourDirections;
    for (const GridPoint& d : directions) {
        if (rules && !rules->CanAffectOnPop(token->Point, d)) continue;
        // The neighbour gets the set and decides for itself what to add; this method adds nothing
        // directly.
        if (AbstractToken* neighbour = b->GetToken(token->Point + d)) neighbour->BaseOnNeighbourPop(token, neighbours);
    }
}

void PopTokensHandler::TryPop() {
    Quorvane::Match3::Board* b = BoardOf();
    M3Core* core = CoreOf();
    if (!b || !core || !core->Scanner()) return;
    std::vector<AbstractToken*> colored;
    // Only coloured tokens are offered to the scanner, so other pieces can't be part of a run.
    for (const auto& [point, token] : b->Tokens())
        if (dynamic_cast<AbstractColorToken*>(token)) colored.push_back(token);
    // All runs come back as one set, so two separate runs of three pop together as six tokens in
    // one context.
    const TokenSet runs = core->Scanner()->ScanFor3(colored);
    TryPop(runs);
}

void PopTokensHandler::TryPop(const TokenSet& set) {
    // Editor diagnostics only: the first token already moving is logged, and the pop goes ahead
    // regardless.
    if (M3Core::IsEditor()) {
        for (AbstractToken* t : set) {
            if (!t->IsMoving()) continue;
            Platform::Log::Warning("W T F? ");
            Platform::Log::Warning(std::string(t->TypeName()) + ": " + t->Point.ToString() + " :" +
                                   std::to_string(t->id));
            break;
        }
    }
    // Fewer than three tokens can't be a match; this also ends the call when the scan found
    // nothing.
    if (set.Count() < 3) return;
    auto context = std::make_shared<PopContext>();
    context->tokens = set;
    if (Quorvane::Match3::Board* b = BoardOf()) b->Lock(context->tokens, "try pop match3 set");
    PopTokens(context);
}

// Takes one step of the final clearing per call: ready bombs go first, and a rainbow is used only
// when no such bomb is left. With skipFinalAnimation, the ready bombs are all tried in the same
// call.
void PopTokensHandler::FinalDetonate() {
    Quorvane::Match3::Board* b = BoardOf();
    M3Core* core = CoreOf();
    if (!b || !core) return;
    auto isReadyBomb = [](AbstractToken* t) {
        return t && t->IsBomb() && !t->IsRainbow() && t->IsFree() && !Platform::IsKind(t, "GunToken");
    };

    AbstractToken* first = nullptr;
    for (const auto& [point, token] : b->Tokens())
        if (isReadyBomb(token)) {
            first = token;
            break;
        }
    if (first) {
        auto* classic = dynamic_cast<ClassicM3Control*>(control.Get());
        // Bombs are set off through the classic control, so with another control nothing happens
        // while a ready bomb remains.
        if (!classic) return;
        if (core->skipFinalAnimation) {
            // The cells are collected before the first activation, because popping changes the
            // token map being walked. A bomb already caught by an earlier blast is looked up and
            // tested again by ActivateBombByDoubleClick.
            std::vector<GridPoint> cells;
            for (const auto& [point, token] : b->Tokens())
                if (!token->IsMoving() && isReadyBomb(token)) cells.push_back(point);
            for (const GridPoint& p : cells) classic->ActivateBombByDoubleClick(p);
        } else {
            classic->ActivateBombByDoubleClick(first->Point);
        }
        return;
    }

    AbstractToken* rainbow = nullptr;
    for (const auto& [point, token] : b->Tokens())
        if (token && token->IsRainbow()) {
            rainbow = token;
            break;
        }
    auto* launcher = dynamic_cast<RainbowToken*>(rainbow);
    if (!launcher) return;
    static const std::vector<GridPoint> fallback{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    const std::vector<GridPoint>& directions = core->neighbourDirections.empty() ? fallback : core->neighbourDirections;
    for (const GridPoint& d : directions) {
        AbstractToken* partner = b->GetToken(launcher->Point + d);
        // The partner is null for an empty cell, so CanMatchWith has to accept null and refuse it;
        // the partner is used unchecked after this line.
        if (!RainbowToken::CanMatchWith(partner)) continue;
        // The first suitable neighbour in direction order is taken, and the pair goes through the
        // ordinary swap.
        if (SwapTokensHandler* swap = swapTokensHandler.Get()) swap->SwapTokens({launcher->Point, partner->Point});
        return;
    }
    // Reached when no neighbour suits the rainbow, which then fires without a partner.
    launcher->RainbowRandomPop();
}

}  // namespace Quorvane::Match3::Control
