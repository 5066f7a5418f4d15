/*
 * Two throwing pieces that differ in what they throw and in what happens after. Hits lower the
 * timer in OnPop, and at 0 the piece joins the core's ReadyToActivateTokens; Activate then calls
 * the base class's LaunchTokens, for which the overrides here choose targets, make the new pieces
 * and finish the flights. The basket then pops itself and is spent, while the duplicator refills
 * its timer and stays. The duplicator's colour drives its sprite, its choice of targets and the
 * colour of what it makes.
 */
#include "engine/pieces/RocketBasket.h"

#include <limits>
#include <memory>
#include <string>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/IControl.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

// GetArgs writes the colour under this key and LoadArgsImpl reads it back, so changing it loses
// the colour in levels already saved.
constexpr const char* kColorKey = "dupColor";

void PlayFall() {
    if (CellMechanicNode* node = CellMechanicNode::Instance()) PieceUtils::Play(node->TokenFall);
}

}  // namespace

// ---- rocket basket ---------------------------------------------------------------------------------------------

void RocketBasket::Clear() {
    ThrowingPiece::Clear();
    _timer = TimerInitValue;
    // A cleared basket must count down again before a pop may remove it.
    _canPop = false;
    UpdateTextView();
}

void RocketBasket::OnPop() {
    // Once set, the pop arriving here is the basket's own from PopSelf; it must not tick the timer
    // or queue the basket again.
    if (_canPop) return;
    --_timer;
    UpdateTextView();
    if (_timer <= 0)
        if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
}

void RocketBasket::Activate() {
    LaunchTokens();
    // Set before PopSelf, because CanBeRemovedByThisPop returns this flag and the basket would
    // otherwise survive its own pop.
    _canPop = true;
    PieceUtils::PopSelf(*this);
}

bool RocketBasket::IsCandidate(const AbstractToken& token) const {
    return Is<SimpleToken>(&token);
}

AbstractToken* RocketBasket::MakeToken(GridPoint point) {
    Board* b = board();
    return b ? b->AddByPoint(point, "BombMatch4") : nullptr;
}

void RocketBasket::OnLanded(AbstractToken* made) {
    PlayFall();
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    if (!made || !b) return;
    // The mark goes before the bomb is set off, since the lookup that follows may ask for a token
    // that is not moving.
    b->ClearMovingMark(made, "NewToken here");
    ActivateBombByDoubleClick(made->Point);
}

void RocketBasket::OnFlightEnded(AbstractToken*, Platform::SceneObject* old) {
    // Nothing more to do here: the basket's bomb was already freed and set off in OnLanded.
    DespawnOld(old);
}

void RocketBasket::ActivateBombByDoubleClick(GridPoint point) {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    if (!b) return;
    // A waiting or running hint is stopped first, as the blast is about to change the board it
    // refers to.
    if (Control::IControl* control = core->Control()) {
        control->StopWaitingForHint();
        control->StopHintAnimation();
    }
    // Once the goals are complete any token not moving will do; before that it must count as
    // interactive.
    const bool complete = core->PuzzleValues() && core->PuzzleValues()->IsComplete;
    AbstractToken* bomb = complete ? b->GetNotMovingToken(point) : b->GetInteractiveToken(point);
    // The cell may be empty or hold another piece by now; only a normal bomb goes off.
    if (!bomb || !bomb->IsNormalBomb()) return;
    // The bomb itself leads the blast, over the points it selects as victims.
    PieceUtils::PopAsBlast(bomb, bomb->SelectVictims(), false);
}

// ---- duplicator ------------------------------------------------------------------------------------------------

void DuplicatorToken::Awake() {
    ThrowingPiece::Awake();
    // Without this child TokenSprite stays null, which UpdateSprite accepts.
    if (Platform::SceneObject* token = Object().FindChild("Scaler/Token"))
        TokenSprite = token->GetComponent<Platform::SpriteView>();
}

JsonArgs DuplicatorToken::GetArgs() const {
    JsonArgs args = ThrowingPiece::GetArgs();
    // Added on top of the base class's arguments, as a plain number.
    args.ints.insert_or_assign(kColorKey, static_cast<int>(_tokenColor));
    return args;
}

void DuplicatorToken::Clear() {
    ThrowingPiece::Clear();
    _timer = TimerInitValue;
    _tokenColor = TokenColor::Orange;
    UpdateTextView();
    UpdateSprite();
}

void DuplicatorToken::LoadArgsImpl(const JsonArgs& args) {
    // Without the key the current colour stays. The number is clamped before the cast, so the enum
    // gets only 1 to 6: a saved 0 loads as 1 and a 9 as 6, each with a warning.
    if (const int* color = args.ints.get(kColorKey)) {
        _tokenColor = static_cast<TokenColor>(PieceUtils::ClampLoaded(*color, 1, 6, TypeName(), kColorKey));
        UpdateSprite();
    }
}

void DuplicatorToken::OnPop() {
    // No flag is needed as in the basket: this piece is never removed by a pop, and Activate
    // refills the timer.
    --_timer;
    UpdateTextView();
    if (_timer <= 0)
        if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
}

void DuplicatorToken::Activate() {
    LaunchTokens();
    // Refilled after the throw, so the next round of hits starts from the full count.
    _timer = TimerInitValue;
    UpdateTextView();
}

bool DuplicatorToken::IsCandidate(const AbstractToken& token) const {
    // Tokens already in this colour are passed over, as replacing them would change nothing.
    return Is<SimpleToken>(&token) && token.Color() != _tokenColor;
}

AbstractToken* DuplicatorToken::MakeToken(GridPoint point) {
    Board* b = board();
    AbstractToken* made = b ? b->AddByPoint(point, "SimpleToken") : nullptr;
    // The colour is set after the token is added, replacing whatever it got on creation.
    if (auto* plain = dynamic_cast<AbstractColorToken*>(made)) plain->SimplySetColor(_tokenColor);
    return made;
}

void DuplicatorToken::OnLanded(AbstractToken*) {
    // Only the sound; the new token stays marked as moving until OnFlightEnded.
    PlayFall();
}

void DuplicatorToken::OnFlightEnded(AbstractToken* made, Platform::SceneObject* old) {
    // The old object goes back first, so the early return below cannot leave it behind.
    DespawnOld(old);
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    // The new token may have left the board during the flight; one no longer there must not be
    // queued for a match.
    if (!made || !b || !b->ContainsTokenV2(made)) return;
    b->ClearMovingMark(made, "NewToken here");
    // The colour change may complete a run here, and the column may have a fall due, so both
    // checks are requested.
    core->GoingToPopAttempt.Add(made);
    if (core->Gravity) core->Gravity->MarkColumnForFallDown(made->Point.x);
}

void DuplicatorToken::UpdateSprite() {
    if (!TokenSprite) return;
    // The id lookup comes first; when it gives a negative id the picture is found by name, for
    // example "NewTokenOrange".
    const int id = SimpleToken::GetSpriteId(TokenSprite, _tokenColor);
    if (id >= 0)
        TokenSprite->SetSprite(id);
    else
        PieceUtils::ShowSprite(TokenSprite, "NewToken" + std::string(Platform::EnumName(_tokenColor)));
}

void DuplicatorToken::ShiftColor(int shift) {
    // Changes only colour and picture. The refill weights are refreshed by the page handlers, so a
    // direct caller has to do that itself.
    _tokenColor = AbstractColorToken::ShiftColorBy(_tokenColor, shift);
    UpdateSprite();
}

void DuplicatorToken::OnPageUp() {
    ShiftColor(+1);
    // Color() feeds the refill weights, so they are worked out again after each step.
    if (M3Core* core = Core()) core->UpdateColorWeights(false);
}

void DuplicatorToken::OnPageDown() {
    ShiftColor(-1);
    if (M3Core* core = Core()) core->UpdateColorWeights(false);
}

void DuplicatorToken::SetIntValue(int value) {
    // Only the direction counts: going from 0 to 5 moves one colour up, and an equal value moves
    // one down. _intValue therefore remembers the last value given, not the colour.
    if (value > _intValue)
        OnPageUp();
    else
        OnPageDown();
    _intValue = value;
}

int DuplicatorToken::ValuesLimit() const {
    // No upper bound, so the value can keep rising while the colour steps on.
    return std::numeric_limits<int>::max();
}

}  // namespace Quorvane::Match3
