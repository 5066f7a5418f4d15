/*
 * Adapts the classic match-3 control to the battle. It offers tokens carried by cards as makers,
 * names the bomb a matched shape leaves, and turns a swap into pop contexts. FillPopContexts is
 * the centre of a swap: it branches on whether a rainbow takes part, and its helpers append to one
 * shared list, so their order is the order of the contexts. Repeated pops span two queues:
 * popQueue holds waiting entries, justPoppedTokens the tokens that have finished, and
 * OnFixedUpdate brings them together.
 */
#include "game/battle/board/VeskSmartM3Control.h"

#include <algorithm>
#include <array>

#include "engine/control/PopTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/core/Board.h"
#include "engine/core/IBombLockable.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/SimpleToken.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Control::AbstractSmartM3Bomb;
using Quorvane::Match3::Control::IBombLockable;
using Quorvane::Match3::Control::RainbowToken;
using Quorvane::Match3::Control::SmartM3Utils;
using Quorvane::Match3::Control::TokenMakerList;

namespace {

// The bomb kinds a rainbow swap can spread, in the order their rule is tried.
constexpr std::array<std::string_view, 3> kRainbowBombKinds{"SquareBomb", "BombMatch4", "BombMatch5"};

bool IsSmartBomb(const AbstractToken* token) {
    return dynamic_cast<const AbstractSmartM3Bomb*>(token) != nullptr;
}

// The token's kind name as its maker knows it: the object name before "(Clone)".
std::string MakerName(const AbstractToken& token) {
    // "BombMatch4(Clone)" gives "BombMatch4"; a name without a bracket is kept whole, because find
    // then returns npos.
    const std::string& name = token.Object().Name();
    return name.substr(0, name.find('('));
}

}  // namespace

// ---- makers and bombs ---------------------------------------------------------------------------------------------

TokenMakerList VeskSmartM3Control::TokenMakers() {
    // Built on the first call and reused afterwards, so the cards have to be available by then to
    // be in the list.
    if (!allTokenMakers) {
        auto makers = std::make_unique<TokenMakerList>(ClassicM3Control::TokenMakers());
        std::erase_if(*makers, [](const auto& entry) { return entry.first == "GunToken"; });
        if (auto* cards = App::Node::Nodes::Cards())
            for (const Platform::ObjectTemplate& card : cards->TrinketTemplates()) {
                Platform::SceneObject* object = cards->GetTrinketByName(card.Name());
                // Only a card that carries a board token can be placed by a match.
                if (!object || !object->GetComponent<AbstractToken>()) continue;
                const std::string name = card.Name();
                // The name is captured by value because the maker outlives the loop. The card node
                // is looked up again at the call, and an empty template is the answer when it is
                // gone.
                makers->emplace_back(name, [name] {
                    auto* node = App::Node::Nodes::Cards();
                    return node ? node->GetTrinketTemplateByName(name) : Platform::ObjectTemplate();
                });
            }
        allTokenMakers = std::move(makers);
    }
    return *allTokenMakers;
}

// Maps the matched shape to a maker's name. A shape without a case yields an empty string, which
// IsCreatesBomb reads as no bomb.
std::string VeskSmartM3Control::GetBombTokenName(const TokenList& tokens, PopContext& pop) {
    using Shape = M3Scanner::ScanShape;
    std::optional<std::string> name;
    switch (pop.shape) {
        case Shape::Classic:
            name = match4Bonus;
            break;
        case Shape::Square:
            name = squareBonus;
            break;
        case Shape::RainbowLine:
            name = "RainbowToken";
            break;
        case Shape::LTBomb:
            // Four tokens or fewer earn the match-4 bonus, five or more the match-5 bonus.
            name = tokens.size() <= 4 ? match4Bonus : match5Bonus;
            break;
    }
    return name.value_or(std::string());
}

// The battle's own vetoes come first, and the classic rule decides what passes them. Of the
// tokens, just the first is tested for the BoomBomb kind.
bool VeskSmartM3Control::IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) {
    if (disableSpells) return false;
    if (GetBombTokenName(tokens, pop).empty()) return false;
    if (!tokens.empty() && Platform::IsKind(tokens.front(), "BoomBomb")) return false;
    return ClassicM3Control::IsCreatesBomb(pop, tokens, host);
}

void VeskSmartM3Control::LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run,
                                        const std::string& log) {
    // Two smart bombs swapped with each other are left unlocked; a single one does not prevent the
    // lock.
    if (IsSmartBomb(a) && IsSmartBomb(b)) return;
    Quorvane::Match3::Board* brd = board.Get();
    if (!brd) return;
    TokenSet set;
    for (AbstractToken* t : run) set.Add(t);
    brd->Lock(set, log);
}

// ---- swaps ----------------------------------------------------------------------------------------------------------

void VeskSmartM3Control::AddRunContexts(const M3Core::MyScanResult& resultA, const M3Core::MyScanResult& resultB,
                                        ContextList& contexts) {
    AddRunContext(resultA, contexts);
    AddRunContext(resultB, contexts);
}

// Without a rainbow the matched runs come first and the bomb blasts follow. With one, the rainbow
// rules come first and the runs last, and the bombs get no blast of their own here.
void VeskSmartM3Control::FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                                         const M3Core::MyScanResult& resultB, ContextList& contexts) {
    const bool rainbow = (a && a->IsRainbow()) || (b && b->IsRainbow());
    if (!rainbow) {
        AddRunContexts(resultA, resultB, contexts);
        // Two bombs swapped together each go off alone: the battle has no two-bomb combinations.
        AddBombBlast(a, contexts);
        AddBombBlast(b, contexts);
        return;
    }
    CheckDoubleRainbow(a, b, contexts);
    // Either of the two may be the bomb, so both role orders are tried; CheckBombAndRainbow
    // returns at once when the roles do not fit.
    for (std::string_view kind : kRainbowBombKinds) {
        CheckBombAndRainbow(a, b, kind, contexts);
        CheckBombAndRainbow(b, a, kind, contexts);
    }
    CheckRainbowAndToken(a, b, contexts);
    AddRunContexts(resultA, resultB, contexts);
}

// Replaces the chosen plain tokens with copies of the swapped bomb, then locks them together with
// the rainbow as one launch. This changes the board itself, not just the list of contexts.
void VeskSmartM3Control::CheckBombAndRainbow(AbstractToken* bomb, AbstractToken* rainbow, std::string_view kind,
                                             ContextList& contexts) {
    Quorvane::Match3::Board* brd = board.Get();
    if (!brd || !Platform::IsKind(bomb, kind) || !rainbow || !rainbow->IsRainbow()) return;
    // Only the resting plain Blue tokens turn, whatever the colours of the bomb and the rainbow.
    std::vector<AbstractToken*> plain;
    // Gathered into a list first, since the replacement below removes and adds board tokens and
    // must not do so while they are being walked.
    for (const auto& [point, token] : brd->Tokens())
        if (dynamic_cast<Quorvane::Match3::SimpleToken*>(token) && !token->IsMoving() &&
            token->Color() == TokenColor::Blue)
            plain.push_back(token);
    TokenSet set;
    // Added before the bombs: the context's colour is later read from index 1, past the rainbow.
    set.Add(rainbow);
    const std::string maker = MakerName(*bomb);
    const TokenColor color = bomb->Color();
    for (AbstractToken* token : plain) {
        StopHintAnimation();
        brd->ClearMovingMark(token, "smart_m3");
        // Copied before the removal, as the new bomb needs the cell after the old token has left
        // it.
        const GridPoint point = token->Point;
        brd->RemoveToken(token);
        if (AbstractToken* made = brd->AddByPoint(point, maker, color)) {
            made->SetColor(color);
            set.Add(made);
        }
    }
    // A swapped bomb that is still moving stays out of the launch, though its copies take part.
    if (!bomb->IsMoving()) set.Add(bomb);
    // With the rainbow alone there is nothing to launch. Past this line the set holds at least two
    // tokens, which reading index 1 below relies on.
    if (set.Count() <= 1) return;
    auto context = std::make_shared<PopContext>();
    context->tokens = brd->Lock(set, "Lock");
    context->isLaunchRainbow = true;
    context->Color = context->tokens[1]->Color();
    context->host = rainbow;
    // A carpet under either swapped cell is enough to mark the whole launch.
    if (SmartM3Utils::HasCarpet(bomb->Point) || SmartM3Utils::HasCarpet(rainbow->Point))
        context->events.Add("has_carpet");
    contexts.push_back(std::move(context));
}

// Handles a rainbow swapped with an ordinary token. Smart bombs and lockable partners are turned
// away, so this rule adds no launch for them.
void VeskSmartM3Control::CheckRainbowAndToken(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    if (IsSmartBomb(a) || IsSmartBomb(b)) return;
    // When both are rainbows, the first one is taken as the rainbow and the second as its partner.
    AbstractToken* rainbow = a && a->IsRainbow() ? a : (b && b->IsRainbow() ? b : nullptr);
    if (!rainbow) return;
    AbstractToken* partner = rainbow == a ? b : a;
    if (dynamic_cast<IBombLockable*>(partner)) return;
    if (auto* r = dynamic_cast<RainbowToken*>(rainbow)) AddRainbowLaunchContext(*r, partner, "Lock", contexts);
}

// ---- delays, steps and second pops ----------------------------------------------------------------------------------

float VeskSmartM3Control::GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) {
    // Delays grow with the distance in grid steps. For a token three columns and two rows away, 5
    // steps, a double rainbow waits 0.25 s, a blast 0.5 s, and other pops do not wait.
    if (!from || !to) return 0.0f;
    if (pop && pop->isDoubleRainbow)
        return static_cast<float>(Platform::ManhattanDistance(from->Point, to->Point)) * 0.05f;
    // A pop with its own target point spreads from there instead of from the host; the double
    // rainbow above has already returned and ignores it.
    const GridPoint start = pop && pop->useTargetPoint ? pop->targetPoint : from->Point;
    const bool blastHost = from->IsNormalBomb() || Platform::IsKind(from, "GunToken") ||
                           Platform::IsKind(from, "ColoredTractorToken") ||
                           (dynamic_cast<IBombLockable*>(from) && !from->IsRainbow());
    return blastHost ? static_cast<float>(Platform::ManhattanDistance(start, to->Point)) * 0.1f : 0.0f;
}

void VeskSmartM3Control::OnIncStep() {
    if (M3Core* core = m3Core.Get()) core->ReadyToActivateTokens.Add(this);
}

// Just notes the token; the second pop is looked for in OnFixedUpdate, not inside the pop that
// reports here.
void VeskSmartM3Control::AddJustFinishedPopToken(AbstractToken* token) {
    if (token) justPoppedTokens.Add(token);
}

// The entry waits until a token it contains is reported as finished.
void VeskSmartM3Control::AddTokenToPopQueue(LockedTokenAndHost entry) {
    popQueue.push_back(std::move(entry));
}

void VeskSmartM3Control::OnFixedUpdate() {
    ClassicM3Control::OnFixedUpdate();
    if (justPoppedTokens.Empty()) return;
    // Pops started below may finish (and report back) before the loop ends; those wait for the next step.
    TokenSet finished;
    // The swap leaves the member empty to take new reports, while the loop walks a local set that
    // they cannot change.
    finished.swap(justPoppedTokens);
    for (AbstractToken* token : finished) TryPopAgain(token);
}

// Uses up one entry per report: the first that contains the token. Further entries for the same
// token wait for a later report.
void VeskSmartM3Control::TryPopAgain(AbstractToken* token) {
    auto it = std::find_if(popQueue.begin(), popQueue.end(),
                           [token](const LockedTokenAndHost& entry) { return entry.Contains(token); });
    if (it == popQueue.end()) return;
    // Copied because the erase ends the life of the queue's entry. Erasing before the pop also
    // keeps that pop from finding the same entry again.
    const LockedTokenAndHost entry = *it;
    popQueue.erase(it);
    Quorvane::Match3::Board* brd = board.Get();
    // The entry is dropped, not queued again, when its cell no longer holds this token.
    if (!brd || brd->GetToken(entry.Point) != token) return;
    SmartM3Utils::PopAgainAt(entry.Host.Get(), entry.Point);
}

// Does nothing unless both the node and the sequence are given.
void VeskSmartM3Control::ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) {
    if (node && jump) SmartM3Utils::SquashJump(*node, *jump);
}

}  // namespace Mirelock::Battlefield
