/*
 * Carries the rules shared by pieces on the board: when a piece is free, matchable or removable,
 * how it pops, how it answers a neighbour's pop and how it is loaded and saved. Pop builds a tween
 * sequence whose callbacks later run the overlay gate, the cell's pop event and the removal, or
 * just release the moving mark if the piece stays. The pop context, the moving flag and the top
 * cover at Point steer these decisions. LoadArgs attaches mechanics first, then loads them, then
 * lets the kind read its own args.
 */
#include "engine/core/AbstractToken.h"

#include <stdexcept>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractMechanic.h"
#include "engine/core/Board.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/MECH.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/SimpleToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {
using Platform::Guarded;

using Platform::GridPoint;

// The only keys for which LoadArgs creates a mechanic from a level integer.
const std::array<std::string, 6> AbstractToken::KnownMechanics{"Flasher", "Ice",  "Fixator",
                                                               "Crate",   "Snow", "RubberDuck"};
const std::array<GridPoint, 4> AbstractToken::directions{GridPoint::S, GridPoint::E, GridPoint::N, GridPoint::W};

AbstractToken::AbstractToken() = default;
AbstractToken::~AbstractToken() = default;

// ---- rules ---------------------------------------------------------------------------------------------------

bool AbstractToken::IsFree() const {
    return AbstractMechanicsHolder::IsFree() && !HasBlanket();
}

bool AbstractToken::HasBlanket() const {
    // The cover is looked up by position and not stored on the token, so the answer depends on
    // Point being up to date.
    return BoardMechanics().IsUnderCover(Point);
}

bool AbstractToken::IsMoving() const {
    // A covered token counts as moving even at rest; code that needs the bare flag reads isMoving
    // directly.
    return isMoving || HasBlanket();
}

bool AbstractToken::IsHiddenUnderCoverMechanic() const {
    return (*this)["Crate"] > 0;
}

bool AbstractToken::IsFixed() const {
    return (*this)["Crate"] > 0 || (*this)["Fixator"] > 0 || HasBlanket();
}

bool AbstractToken::CanBeRemovedByThisPop() const {
    // Needs popContext to be set for the current pop, by Pop or AssignPopContext; a tractor
    // removes the token even when it is not free.
    return IsFree() || (popContext && popContext->byTractor);
}

bool AbstractToken::IsReadyForMatching() const {
    // A fixator does not matter here: a token held in place by one can still be part of a match.
    return Color() != TokenColor::All && !isMoving && (*this)["Crate"] == 0 && !HasBlanket();
}

AbstractToken::OrderedSet<GridPoint> AbstractToken::SelectVictims() {
    throw std::logic_error("SelectVictims: not implemented for " + std::string(TypeName()));
}

void AbstractToken::Clear() {
    // Both sequences are stopped before the parts and mechanics go, so none of their steps runs on
    // a half-cleared token.
    _jumpSeq.Kill();
    _popSeq.Kill();
    SetIsSelected(false);
    if (Board* b = board()) b->ClearMovingMark(this, "Clear");
    ResetTokenPosition();
    ClearParts();
    ClearMechanics();
    _isModifiedByInsertTokenCommand = false;
}

void AbstractToken::SetIsSelected(bool value) {
    // There is no test for a change, so the control is told on every call, even when the value
    // stays the same.
    isSelected = value;
    if (M3Core* core = Core())
        if (auto* control = core->Control()) control->OnTokenSelected(Point, value);
    if (value)
        StartSelectionTween();
    else
        StopSelectionTween();
}

// ---- pop and neighbour hit -----------------------------------------------------------------------------------

// The pop is built now and played by the tween engine: the goal and removability are decided here, the overlay
// gate, the cell's pop event and the removal run at the pop moment.
AbstractToken::TweenSequence AbstractToken::Pop(std::shared_ptr<PopContext> context, bool isCreatesBomb, float delay) {
    M3Core* core = Core();
    if (!isMoving && !HasBlanket() && core && core->debugHelper) core->debugHelper->OnNotMovingTokenPopInitCheck(this);
    // Must come before CanBeRemovedByThisPop below, which reads the stored context to recognise a
    // tractor.
    popContext = context;
    if (core && core->goingToJump.Contains(this)) core->RemoveFromJumping(this);
    SetIsSelected(false);
    const Platform::Vec3 scale = Node().LocalScale();
    // Undoes any scaling in x and y left on the node, so the removal tween starts from full size;
    // z is kept.
    Node().SetLocalScale(Platform::Vec3(1, 1, scale.z));
    Node().SetLocalZ(-1);
    const float spc = core ? core->simulationDurationPerCell : 1.0f;
    std::shared_ptr<PuzzleTargetInst> target = GetCollectableTarget();

    _popSeq = Platform::Tweens::NewSequence();
    _popSeq.SetTarget(this);
    if (delay > 0) _popSeq.AppendInterval(delay);
    // The gate is queued first, so overlays lose their layers before the cell hears of the pop and
    // before any removal step.
    _popSeq.AppendCallback(Guarded(this, [this] { PopTokenEventCall(); }));
    // Decided while the sequence is built, before the gate runs. A token whose overlay still
    // reports a container level therefore survives an ordinary pop, even if that pop takes the
    // last layer.
    if (CanBeRemovedByThisPop()) {
        // The context is captured by value, so the cell gets the one from this pop even if
        // popContext is replaced in the meantime.
        _popSeq.AppendCallback(Guarded(this, [this, context] {
            if (Board* b = board())
                if (CellController* cell = b->GetCell(Point)) cell->PopCellEventCall(context.get());
        }));
        RemoveByPopTween(isCreatesBomb, &Node(), spc / 7.0f, target);
    }
    if (!CanBeRemovedByThisPop()) {
        // The short gap places the release of the moving mark after the gate has run.
        _popSeq.AppendInterval(0.001f);
        _popSeq.AppendCallback(Guarded(this, [this] { OnOverlayTookThePop(); }));
    }
    _popSeq.OnKill(Guarded(this, [this] { OnPopSequenceKilled(); }));
    return _popSeq;
}

void AbstractToken::OnOverlayTookThePop() {
    M3Core* core = Core();
    if (!IsMoving() && core && core->debugHelper) core->debugHelper->OnNotMovingTokenPop(this);
    if (Board* b = board()) b->ClearMovingMark(this, "Token.Pop");
}

void AbstractToken::OnPopSequenceKilled() {
    // The sprite goes back to full opacity however the sequence ended, so a token that stays or is
    // reused does not remain faded.
    if (sprite) sprite->SetAlpha(1.0f);
    _popSeq.Reset();
    if (M3Core* core = Core())
        if (auto* control = core->Control()) control->AddJustFinishedPopToken(this);
}

void AbstractToken::PopTokenEventCall() {
    // Overlays are asked in map order, and the first to return false shields those after it and
    // the token's own OnPop. With two covers answering through CoverPop at levels 1 and 2, an
    // ordinary pop brings the first to 0 and stops; the next passes the first and lowers the
    // second to 1. A tractor pop gets true from both and reaches OnPop.
    for (auto& mechanic : _mechanics.values()) {
        auto* overlay = dynamic_cast<AbstractTokenIntMechanic*>(mechanic.get());
        if (overlay && !overlay->OnPop()) return;
    }
    OnPop();
}

void AbstractToken::RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                     std::shared_ptr<PuzzleTargetInst>) {
    _popSeq.AppendCallback(Guarded(this, [this] {
        if (M3Core* core = Core())
            if (auto* sound = core->SoundController()) sound->PlayPop(this);
    }));
    _popSeq.AppendCallback(Guarded(this, [this] { ShopPopFx(); }));
    ShopPopTween(tr, baseDuration);
    // Queued after the tween, because the callback returns the object to the pool and the
    // animation has to finish first.
    _popSeq.AppendCallback(Guarded(this, [this, isCreatesBomb] { OnPopRemovalCallback(isCreatesBomb); }));
}

void AbstractToken::OnPopRemovalCallback(bool isCreatesBomb) {
    M3Core* core = Core();
    // Tested before the removal, which clears the moving mark. A token that is not moving stays on
    // the board and is only reported.
    if (IsMoving()) {
        RemoveFromModelByPop(isCreatesBomb);
        if (core && core->Pool) core->Pool->Despawn(&Object());
    } else if (core && core->debugHelper) {
        core->debugHelper->OnNotMovingTokenRemoveByPop(this);
    }
}

void AbstractToken::RemoveFromModelByPop(bool isCreatesBomb) {
    Board* b = board();
    std::string message = "Token.RemoveFromModelByPop";
    if (isCreatesBomb) message += "(CreateBomb - host)";
    if (b) b->ClearMovingMark(this, message);
    // The bomb host keeps its place in the model, yet its mark is cleared and both events are
    // still raised.
    if (!isCreatesBomb && b) b->RemoveTokenFromModel(this);
    OnRemovedByPopEvent.Raise();
    TokenPoppedEvent.Raise(this);
}

void AbstractToken::BaseOnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    if (IsMoving()) return;
    // The crate is checked first, so a crate of another colour also keeps the snow and event
    // branches from running. A crate of colour All, or one without ICrateCover, accepts any
    // neighbour; a coloured crate needs a popped token of its own colour.
    if ((*this)["Crate"] > 0) {
        auto* crate = dynamic_cast<ICrateCover*>(TryGetMechanic("Crate"));
        const TokenColor crateColor = crate ? crate->CrateColor() : TokenColor::All;
        if (crateColor == TokenColor::All || (popped && crateColor == popped->Color())) victims.Add(this);
    } else if ((*this)["Snow"] > 0) {
        victims.Add(this);
    } else {
        CallOnNeighbourPop();
        if (response.success) victims.Add(this);
    }
    // Runs for every piece that is not moving, whether or not it was added above, so a kind can
    // still add itself or others.
    OnNeighbourPop(popped, victims);
}

void AbstractToken::CallOnNeighbourPop() {
    // The response object is reused between calls; without the reset, an earlier success would
    // count again when no subscriber answers.
    response.success = false;
    NeighbourPopEvent.Raise(response);
}

// ---- neighbour queries ---------------------------------------------------------------------------------------

void AbstractToken::ApplyByMainDirections(const std::function<void(AbstractToken*)>& callback) {
    Board* b = board();
    if (!b) return;
    for (const GridPoint& d : directions) {
        AbstractToken* neighbour = b->GetToken(Point + d);
        if (neighbour && !neighbour->isMoving && !neighbour->HasBlanket()) callback(neighbour);
    }
}

std::optional<std::vector<GridPoint>> AbstractToken::GetM3Neighbours() {
    Board* b = board();
    if (!b) return std::nullopt;
    for (const GridPoint& d : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W}) {
        // Only lines starting at Point are found: plain tokens on both sides of it do not count.
        // Point's own token is not examined.
        if (dynamic_cast<SimpleToken*>(b->GetToken(Point + d)) &&
            dynamic_cast<SimpleToken*>(b->GetToken(Point + d * 2)))
            return std::vector<GridPoint>{Point, Point + d, Point + d * 2};
    }
    return std::nullopt;
}

std::vector<M3Scanner::ScannerResult> AbstractToken::GetNeighbourResults() {
    std::vector<M3Scanner::ScannerResult> results;
    Board* b = board();
    if (!b) return results;
    for (const GridPoint& d : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W}) {
        if (!dynamic_cast<SimpleToken*>(b->GetToken(Point + d))) continue;
        M3Scanner::ScannerResult result;
        result.one = Point;
        result.direction = d;
        results.push_back(result);
    }
    return results;
}

// ---- mechanics and editor ------------------------------------------------------------------------------------

ICanUpdateTarget* AbstractToken::TryGetTargetUpdater() const {
    return TryGetMechanicByType<ICanUpdateTarget>();
}

void AbstractToken::OnShiftPlus() {
    for (auto& [key, mechanic] : _mechanics)
        if (mechanic && (*this)[key] > 0) mechanic->OnShiftPlus();
}

void AbstractToken::OnShiftMinus() {
    for (auto& [key, mechanic] : _mechanics)
        if (mechanic && (*this)[key] > 0) mechanic->OnShiftMinus();
}

int AbstractToken::GetIndexOfColor() const {
    return AbstractColorToken::IndexOfColor(Color());
}

void AbstractToken::InitWithFrequencySetting() {
    if (M3Core* core = Core()) {
        JsonIntMap values;
        // Stored under the type name, so all tokens of one kind share a single setting.
        values.insert_or_assign("tFreq", 0);
        core->AddJsonMechanic(std::string(TypeName()), std::make_shared<JsonMechanic>(values));
    }
}

// ---- level document ------------------------------------------------------------------------------------------

void AbstractToken::LoadArgs(const JsonArgs* args) {
    if (!args) return;
    for (const auto& [levelKey, value] : args->ints) {
        // A level of 0 or less attaches nothing. This pass only creates mechanics; their levels
        // are read in the loading pass below.
        if (value <= 0) continue;
        const std::optional<std::string> key = JsonArgs::MechanicKeyOfLevelKey(levelKey);
        if (!key) continue;
        for (const std::string& known : KnownMechanics) {
            if (known != *key) continue;
            AddMechanic(*key, MECH::GetByKey(*key, this));
            break;
        }
    }
    // Keys are collected up front because GetMechanic may insert into the map during loading. Keys
    // found only in mechArgs are added once, and their mechanics are created on first use.
    std::vector<std::string> keys = _mechanics.keys();
    for (const std::string& key : args->mechArgs.keys())
        if (!_mechanics.contains(key)) keys.push_back(key);
    for (const std::string& key : keys)
        if (IMechanic* mechanic = GetMechanic(key)) mechanic->LoadArgs(*args);
    // Last, so the kind's own reading can rely on mechanics that are already attached and loaded.
    LoadArgsImpl(*args);
}

JsonToken AbstractToken::ToJson() const {
    JsonToken record;
    record.x = Point.x;
    record.y = Point.y;
    record.name = std::string(TypeName());
    record.color = static_cast<int>(Color());
    record.args = GetArgsNullable();
    return record;
}

}  // namespace Quorvane::Match3
