/*
 * Turns a swap into pop contexts: a pair with a rainbow is tried first, then two smart bombs, then
 * the plain runs. Combo checks write the roles onto the bombs before the pair is locked, because
 * the bombs read them when they blast. The control also chooses which bomb a run leaves and how
 * long a blast takes to reach a token. A token that must pop a second time waits in a queue; once
 * its current pop is reported finished, the next fixed update finds its entry and pops its cell
 * again.
 */
#include "engine/control/smart/SmartM3Control.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/control/PopTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "engine/control/smart/RocketBomb.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/control/smart/SmartRocketPackToken.h"
#include "engine/core/Board.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

namespace {

AbstractSmartM3Bomb* AsSmartBomb(AbstractToken* token) {
    return dynamic_cast<AbstractSmartM3Bomb*>(token);
}

// The smart bomb kinds, in the order the rainbow combos are tried.
constexpr std::array<std::string_view, 3> kRainbowComboKinds{"SquareBomb", "RocketBomb", "BoomBomb"};

}  // namespace

// ---- queue entry -----------------------------------------------------------------------------------------------

SmartM3Control::LockedTokenAndHost::LockedTokenAndHost(AbstractToken* host, AbstractToken* locked, GridPoint point)
    : lockedToken(locked), _host(host), _point(point) {}

bool SmartM3Control::LockedTokenAndHost::Contains(const AbstractToken* token) const {
    // A reference whose token is gone reads as null, so the null test keeps a null argument from
    // matching a dead entry.
    return token && lockedToken.Get() == token;
}

// ---- construction and makers -----------------------------------------------------------------------------------

SmartM3Control::SmartM3Control() {
    for (const char* name : {"SquareBomb", "RocketBomb", "BoomBomb", "BoomBombFinal"}) {
        const std::string kind = name;
        // The maker holds only the name and looks the template up when called, so the node need
        // not exist when the control is built.
        _smartTokenMakers.emplace_back(kind, [kind] { return MakeSmartNodeToken(kind); });
    }
}

Platform::ObjectTemplate SmartM3Control::MakeSmartNodeToken(const std::string& name) {
    if (auto* node = SmartM3MechanicNode::Instance()) {
        const Platform::ObjectTemplate* templ = nullptr;
        if (name == "SquareBomb")
            templ = &node->SquareBomb;
        else if (name == "RocketBomb")
            templ = &node->RocketBomb;
        else if (name == "BoomBomb")
            templ = &node->BoomBomb;
        else if (name == "BoomBombFinal")
            templ = &node->BoomBombFinal;
        // A template set on the node wins; with no node or an unset template the registry is
        // asked, for example for Templates/BoomBomb.
        if (templ && templ->IsValid()) return *templ;
    }
    return Platform::TemplateRegistry::FindOrLoad("Templates/" + name);
}

TokenMakerList SmartM3Control::TokenMakers() {
    if (!_allTokenMakers) {
        // Built on the first call and kept, so later changes to either source list do not show.
        // The classic list loses its entries whose names start with BombMatch and gains the smart
        // ones at its end. The call names the base class, since a virtual call would come back
        // here.
        auto makers = std::make_unique<TokenMakerList>(ClassicM3Control::TokenMakers());
        std::erase_if(*makers, [](const auto& entry) { return entry.first.starts_with("BombMatch"); });
        makers->insert(makers->end(), _smartTokenMakers.begin(), _smartTokenMakers.end());
        _allTokenMakers = std::move(makers);
    }
    return *_allTokenMakers;
}

SmartM3Control* SmartM3Control::Active() {
    M3Core* core = M3Core::Instance();
    // Null also when the core runs a control of another kind, so callers must test the result.
    return core ? dynamic_cast<SmartM3Control*>(core->control.Get()) : nullptr;
}

// ---- swap resolution -------------------------------------------------------------------------------------------

void SmartM3Control::LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run, const std::string& log) {
    // Two smart bombs resolve as a combo, which locks its own pair in AddComboContext and ignores
    // the runs.
    if (AsSmartBomb(a) && AsSmartBomb(b)) return;
    // A rainbow swap ignores the runs; locked, they would stay held by no pop (and out of the rainbow's reach).
    if ((a && a->IsRainbow()) || (b && b->IsRainbow())) return;
    Board* brd = board.Get();
    if (!brd) return;
    TokenSet set;
    for (AbstractToken* t : run) set.Add(t);
    brd->Lock(set, log);
}

void SmartM3Control::FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                                     const M3Core::MyScanResult& resultB, ContextList& contexts) {
    // Each check below tests its own kind of pair and does nothing for others, so they can all be
    // called in turn. The bomb may be on either side of the swap, which is why the kinds are tried
    // both ways round. The run results are not used in this branch.
    if ((a && a->IsRainbow()) || (b && b->IsRainbow())) {
        CheckDoubleRainbow(a, b, contexts);
        for (std::string_view kind : kRainbowComboKinds) {
            CheckTBombAndRainbow(contexts, a, b, kind);
            CheckTBombAndRainbow(contexts, b, a, kind);
        }
        CheckNotBombAndRainbow(a, b, contexts);
        return;
    }
    // Runs are ignored here too: a square bomb swapped with a rocket gives one combo context even
    // if resultA holds a run.
    if (AsSmartBomb(a) && AsSmartBomb(b)) {
        CheckBoomBombAndRocketBomb(a, b, contexts);
        CheckSquareBombAndRocketBomb(a, b, contexts);
        CheckSquareBombAndBoomBomb(a, b, contexts);
        Check2SquareBombs(a, b, contexts);
        Check2RocketBombs(a, b, contexts);
        Check2BoomBombs(a, b, contexts);
        return;
    }
    AddRunContext(resultA, contexts);
    AddRunContext(resultB, contexts);
}

bool SmartM3Control::CheckNotBombAndRainbow(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    if (AsSmartBomb(a) || AsSmartBomb(b)) return false;
    if (!(a && a->IsRainbow()) && !(b && b->IsRainbow())) return false;
    const std::array<std::pair<AbstractToken*, AbstractToken*>, 2> pairings{{{a, b}, {b, a}}};
    // The first side that is a rainbow decides the result; the second pairing matters only when a
    // is not one.
    for (const auto& [side, other] : pairings) {
        if (!side || !side->IsRainbow()) continue;
        // A rainbow meets a bomb (or another rainbow) only through the checks made for that pair.
        if (dynamic_cast<IBombLockable*>(other)) return false;
        auto* rainbow = dynamic_cast<RainbowToken*>(side);
        if (!rainbow) return false;
        return AddRainbowLaunchContext(*rainbow, other, "Lock", contexts);
    }
    return false;
}

void SmartM3Control::CheckTBombAndRainbow(ContextList& contexts, AbstractToken* bombToken, AbstractToken* rainbowToken,
                                          std::string_view kind) {
    auto* rainbow = dynamic_cast<RainbowToken*>(rainbowToken);
    Board* brd = board.Get();
    // The kind, the bomb and the rainbow must all fit, so of the six calls made for one swap those
    // for other kinds or the wrong order end here.
    if (!Platform::IsKind(bombToken, kind) || !AsSmartBomb(bombToken) || !rainbow || !brd) return;
    const TokenColor color = bombToken->Color();

    // Collected first, because the replacements below change the board's token list while it would
    // still be walked. Bombs and moving tokens are left out: a red rocket with seven resting red
    // simple tokens on the board turns those seven into red rockets.
    std::vector<AbstractToken*> plain;
    for (const auto& [point, token] : brd->Tokens())
        if (dynamic_cast<SimpleToken*>(token) && !token->IsMoving() && token->Color() == color) plain.push_back(token);
    const std::string kindName(kind);
    for (AbstractToken* token : plain) {
        StopHintAnimation();
        brd->ClearMovingMark(token, "smart_m3");
        // Copied before the removal, since the new bomb has to go on the same cell.
        const GridPoint point = token->Point;
        brd->RemoveToken(token);
        // A new rocket picks its orientation when the board clears it on placement.
        if (AbstractToken* made = brd->AddByPoint(point, kindName, TokenColor::All)) made->SetColor(color);
    }

    // Chosen after the conversion, so the rainbow selects from a board that already holds the new
    // bombs.
    auto victims = rainbow->SelectRainbowVictims(bombToken);
    // The context takes its colour from the second token, so a launch needs more than one victim.
    if (!victims || victims->Count() <= 1) return;
    if (!bombToken->IsMoving()) victims->Add(bombToken);
    auto context = std::make_shared<PopContext>();
    context->tokens = brd->Lock(*victims, "Lock");
    // Bombs popped with this context read the flag in RainbowLaunchDelay and wait 1 s.
    context->isLaunchRainbow = true;
    context->Color = context->tokens[1]->Color();
    context->host = rainbowToken;
    // A carpet under either of the two swapped tokens marks the whole pop.
    if (SmartM3Utils::HasCarpet(bombToken->Point) || SmartM3Utils::HasCarpet(rainbowToken->Point))
        context->events.Add("has_carpet");
    contexts.push_back(std::move(context));
}

void SmartM3Control::AddComboContext(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    auto context = std::make_shared<PopContext>();
    TokenSet pair;
    pair.Add(a);
    pair.Add(b);
    // Without a board the pair goes in unlocked. The host is a even when b leads the combo.
    context->tokens = board ? board->Lock(pair, "Lock") : pair;
    context->host = a;
    context->byPlayer = true;
    contexts.push_back(std::move(context));
}

void SmartM3Control::CheckMixedCombo(AbstractToken* a, AbstractToken* b, std::string_view leader,
                                     std::string_view partner, ContextList& contexts) {
    // The kind decides who leads, not the order of the swap. With a rocket as a and a square bomb
    // as b, first is b and second is a: the square bomb records the rocket, and the rocket gets
    // charges 0.
    AbstractSmartM3Bomb* first = AsSmartBomb(Platform::IsKind(a, leader) ? a : b);
    AbstractSmartM3Bomb* second = AsSmartBomb(first == a ? b : a);
    if (!first || !second || !Platform::IsKind(first, leader) || !Platform::IsKind(second, partner)) return;
    first->SetComboWith(second);
    // With charges 0 a rocket clears no line, and a boom bomb takes only its own cell and leaves
    // no second blast, so the leader alone makes the combo's effect.
    second->SetCharges(0, first);
    AddComboContext(a, b, contexts);
}

void SmartM3Control::CheckSameKindCombo(AbstractToken* a, AbstractToken* b, std::string_view kind, int charges,
                                        ContextList& contexts) {
    AbstractSmartM3Bomb* first = AsSmartBomb(a);
    AbstractSmartM3Bomb* second = AsSmartBomb(b);
    if (!first || !second || !Platform::IsKind(a, kind) || !Platform::IsKind(b, kind)) return;
    // Here a leads, as both are of one kind. Two rockets give a charges 2 and so a cross through
    // its cell; two boom bombs give it the 5x5 square, 25 cells.
    first->SetCharges(charges, second);
    second->SetCharges(0, first);
    AddComboContext(a, b, contexts);
}

void SmartM3Control::CheckBoomBombAndRocketBomb(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    // Whichever was pressed leads: a rocket leading clears three lines, a boom bomb leading adds its cell.
    AbstractSmartM3Bomb* first = AsSmartBomb(a);
    AbstractSmartM3Bomb* second = AsSmartBomb(b);
    // Both orders are accepted and the roles stay as swapped; CheckMixedCombo would hand the lead
    // to one fixed kind.
    const bool pair = (Platform::IsKind(a, "BoomBomb") && Platform::IsKind(b, "RocketBomb")) ||
                      (Platform::IsKind(a, "RocketBomb") && Platform::IsKind(b, "BoomBomb"));
    if (!pair || !first || !second) return;
    first->SetComboWith(second);
    second->SetCharges(0, first);
    AddComboContext(a, b, contexts);
}

void SmartM3Control::CheckSquareBombAndRocketBomb(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    CheckMixedCombo(a, b, "SquareBomb", "RocketBomb", contexts);
}

void SmartM3Control::CheckSquareBombAndBoomBomb(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    CheckMixedCombo(a, b, "SquareBomb", "BoomBomb", contexts);
}

void SmartM3Control::Check2SquareBombs(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    CheckSameKindCombo(a, b, "SquareBomb", 3, contexts);
}

void SmartM3Control::Check2RocketBombs(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    CheckSameKindCombo(a, b, "RocketBomb", 2, contexts);
}

void SmartM3Control::Check2BoomBombs(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    CheckSameKindCombo(a, b, "BoomBomb", 2, contexts);
}

// ---- bomb choice and delays ------------------------------------------------------------------------------------

IBombLockable* SmartM3Control::CreateBomb(const TokenList& matchTokens, AbstractToken* bombHost,
                                          const TokenList& collateralBombs, PopContext& pop) {
    // Done before the classic CreateBomb runs, so an EmptyToken does not hold the cell meant for
    // the bomb. The host itself is left alone when it stands there.
    if (Board* brd = board.Get(); brd && bombHost) {
        AbstractToken* there = brd->GetToken(bombHost->Point);
        // The placeholder still pops with its blast; it only gives up the cell.
        if (there && there != bombHost && dynamic_cast<EmptyToken*>(there)) brd->RemoveTokenFromModel(there);
    }
    return ClassicM3Control::CreateBomb(matchTokens, bombHost, collateralBombs, pop);
}

std::string SmartM3Control::GetBombTokenName(const TokenList&, PopContext& pop) {
    // The shape found by the scan decides, not the number of tokens; a classic run gives a rocket.
    switch (pop.shape) {
        case M3Scanner::ScanShape::Square:
            return "SquareBomb";
        case M3Scanner::ScanShape::RainbowLine:
            return "RainbowToken";
        case M3Scanner::ScanShape::LTBomb:
            return "BoomBomb";
        case M3Scanner::ScanShape::Classic:
            break;
    }
    return "RocketBomb";
}

bool SmartM3Control::IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) {
    // A run led by a boom bomb makes its bomb later, in BoomBomb::OnRemovedByPop. That method
    // calls the classic version of this test by name, because this one would refuse the run.
    if (!tokens.empty() && Platform::IsKind(tokens.front(), "BoomBomb")) return false;
    return ClassicM3Control::IsCreatesBomb(pop, tokens, host);
}

float SmartM3Control::GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) {
    if (!from || !to) return 0.0f;
    // The order of the tests matters: no_delay beats everything, and a double rainbow uses its
    // slower-growing delay whatever the host is. For tokens 3 cells apart that is 0.15 s, against
    // 0.3 s for an ordinary blast.
    if (pop && pop->events.Contains("no_delay")) return 0.0f;
    if (pop && pop->isDoubleRainbow)
        return 0.05f * static_cast<float>(Platform::ManhattanDistance(from->Point, to->Point));
    // With useTargetPoint the distance is counted from the pop's own point, so the host need not
    // stand where the blast happens.
    const GridPoint origin = pop && pop->useTargetPoint ? pop->targetPoint : from->Point;
    // Smart bombs count as blast hosts because they are lockable. A rainbow is lockable too, so
    // that test has to exclude it.
    const bool blastHost = from->IsNormalBomb() || Platform::IsKind(from, "GunToken") ||
                           Platform::IsKind(from, "ColoredTractorToken") ||
                           (dynamic_cast<IBombLockable*>(from) && !dynamic_cast<RainbowToken*>(from));
    return blastHost ? 0.1f * static_cast<float>(Platform::ManhattanDistance(origin, to->Point)) : 0.0f;
}

// ---- steps, activation and second pops -------------------------------------------------------------------------

void SmartM3Control::OnIncStep() {
    // The control joins the same list as BoomBombFinal, so its activation waits for the core's
    // activation pass instead of running here.
    if (M3Core* core = m3Core.Get()) core->ReadyToActivateTokens.Add(this);
}

void SmartM3Control::AddJustFinishedPopToken(AbstractToken* token) {
    // Only noted here; the second pop is tried in OnFixedUpdate, outside the pop that reports.
    if (token) _justPoppedTokens.Add(token);
}

void SmartM3Control::AddTokenToPopQueue(LockedTokenAndHost entry) {
    _popQueue.push_back(std::move(entry));
}

void SmartM3Control::OnFixedUpdate() {
    // The base goes first, so a token reported during its update is retried in this same step.
    ClassicM3Control::OnFixedUpdate();
    if (_justPoppedTokens.Empty()) return;
    // Pops started below may finish (and report back) before the loop ends; those wait for the next step.
    TokenSet finished;
    // The swap leaves the member set empty, so new reports can be added while this loop walks its
    // own copy.
    finished.swap(_justPoppedTokens);
    for (AbstractToken* token : finished) TryPopAgain(token);
}

void SmartM3Control::TryPopAgain(AbstractToken* token) {
    // Most finished tokens may have no entry and end here. One finish uses up one entry, the
    // oldest for that token; a second entry waits for the next finish.
    auto it = std::find_if(_popQueue.begin(), _popQueue.end(),
                           [token](const LockedTokenAndHost& entry) { return entry.Contains(token); });
    if (it == _popQueue.end()) return;
    // Copied and erased before the pop, since the pop may add to the queue. The entry is also used
    // up when the cell no longer holds the token.
    const LockedTokenAndHost entry = *it;
    _popQueue.erase(it);
    Board* brd = board.Get();
    // Compared before use: the token may have left the board (and the pool) since its pop ended.
    if (!brd || brd->GetToken(entry.Point()) != token) return;
    SmartM3Utils::PopAgainAt(entry.Host(), entry.Point());
}

// ---- landing jump ----------------------------------------------------------------------------------------------

void SmartM3Control::ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) {
    // An object without a first child gets no jump, and the sequence stays untouched.
    if (!node || !jump || !node->Object().Child(0)) return;
    SmartM3Utils::SquashJump(*node, *jump);
    Platform::Ref<Platform::SceneObject> owner(&node->Object());
    // The sequence is the caller's and is reached through a plain pointer, so it is reset only
    // while the node's object still exists.
    jump->AppendCallback([owner, jump] {
        if (owner) jump->Reset();
    });
}

// ---- registration ----------------------------------------------------------------------------------------------

void RegisterSmartComponentTypes() {
    Platform::ComponentRegistry::Register<SmartM3Control>();
    Platform::ComponentRegistry::Register<RocketBomb>();
    RegisterSmartBombComponentTypes();
}

}  // namespace Quorvane::Match3::Control
