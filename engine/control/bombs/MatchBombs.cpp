/*
 * Works out what the bombs and the rainbow clear, runs their tweens and reports their pops to the
 * goals and the rainbow meter. Clear resets a bomb and plays the pop-in, whose completion starts
 * the idle pulse; disabling stops both. Victim sets put the bomb's own cell or token first, and
 * the rainbow's launch and random pop rely on that order. The rolling ball and the random rainbow
 * change or lock tokens on the board first, then hand the firing to the control or the pop
 * handler.
 */
#include "engine/control/bombs/MatchBombs.h"

#include <initializer_list>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/BoardUIServices.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PiggyBankController.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;
using PointSet = AbstractToken::OrderedSet<GridPoint>;

namespace {

// The pivot, then a `width`-cell row segment grown `reach` cells North and South, then the same column segment
// grown West and East, then the pivot's diagonals out to `diagonal` cells.
PointSet BlastArea(GridPoint p, int halfWidth, int reach, int diagonal) {
    // With halfWidth 1, reach 2 and diagonal 0, the row pass gives 3 x 5 cells and the column pass
    // 5 x 3. They share the middle 3 x 3, so 15 + 15 - 9 = 21 cells remain, a 5 x 5 square without
    // corners. Points are not checked against the board here.
    PointSet set;
    set.Add(p);
    auto addSegment = [&](GridPoint along, GridPoint across) {
        std::vector<GridPoint> segment;
        for (int i = -halfWidth; i <= halfWidth; ++i) segment.push_back(p + along * i);
        for (const GridPoint& q : segment) set.Add(q);
        for (int k = 1; k <= reach; ++k)
            for (const GridPoint& q : segment) {
                set.Add(q + across * k);
                set.Add(q - across * k);
            }
    };
    addSegment(GridPoint::E, GridPoint::N);
    addSegment(GridPoint::N, GridPoint::W);
    for (GridPoint d : {GridPoint::SE, GridPoint::SW, GridPoint::NE, GridPoint::NW})
        for (int k = 1; k <= diagonal; ++k) set.Add(p + d * k);
    return set;
}

}  // namespace

// ---- bomb base -----------------------------------------------------------------------------------------------

void AbstractBomb::Clear() {
    AbstractToken::Clear();
    SetBombLocked(false);
    // The old tweens must end before the new pop-in is stored: their kill callback resets the
    // member and would otherwise drop the new handle.
    StopTweens();
    Platform::SceneNode& node = Node();
    node.SetLocalScale(Vec3(0.6f, 0.6f, 1.0f));
    _startSeq = Platform::Tweens::NewSequence();
    _startSeq.Append(Platform::DOScale(node, Vec3(1.2f, 1.2f, 1.0f), 0.15f));
    _startSeq.Append(Platform::DOScale(node, Vec3(1.0f, 1.0f, 1.0f), 0.1f));
    // The callbacks may run after the bomb is gone, so they hold a Ref and test it instead of
    // capturing this.
    Platform::Ref<AbstractBomb> self(this);
    _startSeq.OnKill([self] {
        if (AbstractBomb* bomb = self.Get()) bomb->_startSeq.Reset();
    });
    _startSeq.OnComplete([self] {
        if (AbstractBomb* bomb = self.Get(); bomb && bomb->IsInteractive()) bomb->StartTween();
    });
}

void AbstractBomb::StartTween() {
    Platform::SceneNode& node = Node();
    // Done before the free test, so a bomb that may not pulse still ends at normal size.
    node.SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    if (!IsFree()) return;
    if (_fxSeq.IsActive()) _fxSeq.Kill();
    _fxSeq = Platform::Tweens::NewSequence();
    // One loop takes 1.9 s: 0.95 s growing and tilting, then 0.95 s back. It ends at the scale and
    // angle it returns to, so the endless repeat shows no jump.
    _fxSeq.Append(Platform::DOScale(node, Vec3(1.1f, 1.1f, 1.0f), 0.95f));
    _fxSeq.Join(Platform::DOLocalRotate(node, 5.0f, 0.95f));
    _fxSeq.Append(Platform::DOScale(node, Vec3(1.0f, 1.0f, 1.0f), 0.95f));
    _fxSeq.Join(Platform::DOLocalRotate(node, 0.0f, 0.95f));
    _fxSeq.SetLoops(-1);
    Platform::Ref<AbstractBomb> self(this);
    _fxSeq.OnKill([self] {
        if (AbstractBomb* bomb = self.Get()) bomb->_fxSeq.Reset();
    });
}

void AbstractBomb::StopTweens() {
    // Copies: a kill resets the member through its callback.
    if (TweenSequence start = _startSeq; start.IsActive()) start.Kill();
    if (TweenSequence pulse = _fxSeq; pulse.IsActive()) pulse.Kill();
    _startSeq.Reset();
    _fxSeq.Reset();
}

void AbstractBomb::SetBombLocked(bool value) {
    // Stored before the node test, so the lock counts even when there is no mechanic node to
    // supply the overlay.
    isBombLocked = value;
    auto* node = CellMechanicNode::Instance();
    if (!node) return;
    UpdateTokenPartView(parts, value, "bombLock", &Object(), node->BombLock, SimplyRemovePart, nullptr, -0.2f);
}

void AbstractBomb::OnPop() {
    ChargeRainbowBonus();
}

void AbstractBomb::ChargeRainbowBonus() {
    if (!IsFree()) return;
    M3Core* core = Core();
    Board* b = board();
    if (!core || !b) return;
    CellController* cell = b->GetCell(Point);
    const Vec3 from = cell ? cell->Node().Position() : Node().Position();
    PuzzleValues* values = core->PuzzleValues();
    // Once the level is complete or failed, a pop is worth one piggy-bank point whatever the
    // bomb's price, and the rainbow meter gets nothing.
    if (values && values->IsCompleteOrFailed()) {
        if (auto* piggy = core->PiggyBankController.Get()) piggy->Increment(from, 1, {});
        return;
    }
    auto* classic = dynamic_cast<ClassicM3Control*>(core->Control());
    auto* node = ClassicM3MechanicNode::Instance();
    // The price is the number of spheres asked for, so a BombMatch6 sends 3 and a kind priced at
    // zero sends none.
    if (!classic || !node || BombPrice() <= 0) return;
    Utils::FxUtils::CreateCoins(node->CrystalEnergySphere, from, classic->GetRainbowBonusTarget(), BombPrice(), false,
                                false);
}

void AbstractBomb::OnEnable() {
    AbstractToken::OnEnable();
    if (!CountedGoal()) return;
    // The handler captures a bare this, so OnDisable has to unsubscribe it. It also asks for the
    // goal again without a test: an override that returns a goal on enabling must keep returning
    // one.
    _removedByPop = OnRemovedByPopEvent.Subscribe([this] {
        if (!IsFree()) return;
        M3Core* core = Core();
        if (PuzzleValues* values = core ? core->PuzzleValues() : nullptr)
            values->IncTarget(*CountedGoal(), TokenColor::All, 1);
    });
}

void AbstractBomb::OnDisable() {
    // A pooled bomb must not keep pulsing.
    StopTweens();
    if (_removedByPop) OnRemovedByPopEvent.Unsubscribe(_removedByPop);
    _removedByPop = {};
    AbstractToken::OnDisable();
}

// ---- match bombs ---------------------------------------------------------------------------------------------

PointSet BombMatch4::SelectVictims() {
    // A plus of five cells: the bomb's own and its four side neighbours, with no diagonals.
    PointSet set;
    set.Add(Point);
    for (const GridPoint& d : _neighbourDirections) set.Add(Point + d);
    return set;
}

PointSet BombMatch5::GetVictimsByPivot(GridPoint pivot) {
    return BlastArea(pivot, 1, 2, 0);
}

PointSet BombMatch6::SelectVictims() {
    // Two 3 x 7 bars crossing in a 3 x 3 middle give 33 cells. The first diagonal step is already
    // inside, the second adds four: 37.
    return BlastArea(Point, 1, 3, 2);
}

PointSet BombMatch7::SelectVictims() {
    // Two 5 x 9 bars sharing a 5 x 5 middle give 65 cells, and the third diagonal step adds four
    // more: 69.
    return BlastArea(Point, 2, 4, 3);
}

PointSet BombMatch4Ball::SelectVictims() {
    PointSet set;
    set.Add(Point);
    for (const GridPoint& d : _neighbourDirections) set.Add(Point + d);
    return set;
}

void BombMatch4Ball::OnPop() {
    // The base pop charges the meter. The goal is counted below because this kind leaves
    // CountedGoal empty; overriding that as well would count a pop twice.
    AbstractBomb::OnPop();
    if (!IsFree()) return;
    M3Core* core = Core();
    if (PuzzleValues* values = core ? core->PuzzleValues() : nullptr)
        values->IncTarget(PuzzleTargetType::BombsMatch4, TokenColor::All, 1);
}

AbstractToken::TweenSequence BombMatch4Ball::Run(GridPoint direction) {
    TweenSequence sequence = Platform::Tweens::NewSequence();
    Board* b = board();
    // Without a board the sequence comes back empty, with no firing at its end.
    if (!b) return sequence;
    // A piece covering a block of cells stops the ball: moving one of its cells would tear the block apart.
    while (AbstractToken* next = b->GetToken(Point + direction)) {
        if (Platform::IsKind(next, "BoomBoxPart") || Platform::IsKind(next, "MultiCellToken")) break;
        // The swap moves Point one cell on, which is what advances the loop. A ball at x = 2
        // rolling east past tokens at 3 and 4 makes two swaps, takes 0.3 s and fires at 4. The
        // model therefore holds the final layout before the first tween plays.
        b->SwapTokensInModel(this, next);
        Platform::Sequence swap = Platform::Tweens::NewSequence();
        // Both targets are read right after this swap, so each leg keeps its own cells even though
        // later swaps move the ball on.
        swap.Append(Platform::DOLocalMove(Node(), b->GetPosition(Point), 0.15f));
        swap.Join(Platform::DOLocalMove(next->Node(), b->GetPosition(next->Point), 0.15f));
        sequence.Append(swap);
    }
    Platform::Ref<BombMatch4Ball> self(this);
    // The firing cell is read when the roll ends, and only a ClassicM3Control fires the ball.
    sequence.AppendCallback([self] {
        BombMatch4Ball* ball = self.Get();
        M3Core* core = ball ? ball->Core() : nullptr;
        if (auto* classic = core ? dynamic_cast<ClassicM3Control*>(core->Control()) : nullptr)
            classic->ActivateBombByDoubleClick(ball->Point);
    });
    return sequence;
}

// ---- rainbow -------------------------------------------------------------------------------------------------

std::optional<AbstractToken::OrderedSet<AbstractToken*>> RainbowToken::SelectRainbowVictims(
    AbstractToken* token) const {
    if (!token) return std::nullopt;
    const bool cone = Platform::IsKind(token, "ConeToken");
    // A colourless token offers nothing to match, except a cone, which is matched by kind instead
    // of colour.
    if (token->Color() == TokenColor::All && !cone) return std::nullopt;
    Board* b = const_cast<RainbowToken*>(this)->board();
    if (!b) return std::nullopt;
    OrderedSet<AbstractToken*> victims;
    victims.Add(const_cast<RainbowToken*>(this));
    const TokenColor color = token->Color();
    for (const auto& [point, t] : b->Tokens()) {
        if (!t || t == this) continue;
        const bool taken = cone ? Platform::IsKind(t, "ConeToken") && !t->IsMoving() && !t->IsHiddenUnderCoverMechanic()
                                : t->IsReadyForMatching() && t->Color() == color;
        // The token met gets no special place: it must pass the same test as the others, so the
        // result may hold the rainbow alone.
        if (taken) victims.Add(t);
    }
    return victims;
}

AbstractToken::OrderedSet<GridPoint> RainbowToken::SelectDoubleRainbowVictims() const {
    OrderedSet<GridPoint> points;
    // Added up front so that it leads the set, and so that it is there even without a board.
    points.Add(Point);
    Board* b = const_cast<RainbowToken*>(this)->board();
    if (!b) return points;
    for (const auto& [point, cell] : b->Cells())
        if (cell && cell->IsVisible()) points.Add(point);
    return points;
}

AbstractToken::TweenSequence RainbowToken::LaunchWithRays(const OrderedSet<AbstractToken*>& tokens) {
    // Raised at once, while the sound and the rays wait for the sequence to play.
    OnRainbowLaunch();
    M3Core* core = Core();
    const float cellTime = core ? core->simulationDurationPerCell : 0.187f;
    TweenSequence sequence = Platform::Tweens::NewSequence();
    Platform::Ref<RainbowToken> self(this);
    sequence.AppendCallback([self] {
        RainbowToken* rainbow = self.Get();
        M3Core* c = rainbow ? rainbow->Core() : nullptr;
        auto* sound = c ? c->SoundController() : nullptr;
        auto* node = ClassicM3MechanicNode::Instance();
        if (sound && node) sound->Play(node->RainbowFxSound, 1.0f);
    });
    if (tokens.Empty()) return sequence;
    AbstractToken* source = tokens[0];
    const Platform::Ref<AbstractToken> sourceRef(source);
    // At the default cell time of 0.187 this is 1.3, and the closing pause is 1.0. Halving the
    // cell time halves both, so the effect keeps pace with the simulation.
    const float rayTime = cellTime / 0.187f * 1.3f;
    // Index 0 is the source, so a set of one draws no ray but still gets the pause.
    for (int i = 1; i < static_cast<int>(tokens.Count()); ++i) {
        AbstractToken* target = tokens[i];
        // Rays are drawn over the board, so both ends come forward.
        for (AbstractToken* t : {source, target}) {
            Vec3 p = t->Node().LocalPosition();
            p.z = -5.0f;
            t->Node().SetLocalPosition(p);
        }
        // No interval separates these callbacks, so the rays start together. Positions are read at
        // that moment, and a ray is skipped if either end has gone.
        sequence.AppendCallback([sourceRef, targetRef = Platform::Ref<AbstractToken>(target), rayTime] {
            AbstractToken* from = sourceRef.Get();
            AbstractToken* to = targetRef.Get();
            if (from && to)
                Utils::VFX::DrawPlasmaLine(from->Node().LocalPosition(), to->Node().LocalPosition(), rayTime);
        });
    }
    sequence.AppendInterval(cellTime / 0.187f);
    return sequence;
}

void RainbowToken::RainbowRandomPop() {
    Board* b = board();
    M3Core* core = Core();
    if (!b || !core) return;
    std::vector<AbstractToken*> plain;
    for (const auto& [point, t] : b->Tokens())
        if (dynamic_cast<SimpleToken*>(t)) plain.push_back(t);
    // With no plain token there is no colour to go off on; the rainbow stays.
    if (plain.empty()) return;
    // The draw is over tokens, not colours, so common colours come up more often: with 6 red and 2
    // blue tokens, red has three chances in four.
    const int index = Platform::Random::Range(0, static_cast<int>(plain.size()));
    AbstractToken* pick = plain[static_cast<std::size_t>(index)];
    auto victims = SelectRainbowVictims(pick);
    // One victim means the rainbow alone. Leaving here keeps it unlocked and guarantees that index
    // 1 exists below.
    if (!victims || victims->Count() <= 1) return;
    auto context = std::make_shared<PopContext>();
    context->tokens = b->Lock(*victims, "Lock");
    context->isLaunchRainbow = true;
    context->Color = (*victims)[1]->Color();
    context->host = this;
    if (PopTokensHandler* pop = core->popTokensHandler.Get()) pop->PopTokens(context);
}

IResponsiveUIElement::ChangeValueAction RainbowToken::GetChangeValueAction() {
    // Captures nothing and finds the UI when called, so the action does not depend on this token
    // staying alive.
    return [](int step) {
        if (IBoardUIServices* ui = BoardUIServices()) ui->ChangeColorBonus(step);
    };
}

int RainbowToken::GetNeighboursCount() const {
    Board* b = const_cast<RainbowToken*>(this)->board();
    if (!b) return 0;
    int count = 0;
    // Diagonals do not count. CanExplode needs just one hit here, so a rainbow with no free
    // coloured side neighbour cannot explode.
    for (GridPoint d : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W}) {
        const AbstractToken* t = b->GetToken(Point + d);
        if (t && t->IsFree() && t->Color() != TokenColor::All) ++count;
    }
    return count;
}

bool RainbowToken::CanMatchWith(const AbstractToken* token) {
    // A bomb passes whatever its colour; other tokens need a real one. Null is refused first.
    return token && token->IsInteractive() && (token->IsBomb() || token->Color() != TokenColor::All);
}

void RegisterBombComponentTypes() {
    // Lists the concrete kinds and leaves out the shared base; a new bomb kind needs its own line
    // here.
    Platform::ComponentRegistry::Register<BombMatch4>();
    Platform::ComponentRegistry::Register<BombMatch5>();
    Platform::ComponentRegistry::Register<BombMatch6>();
    Platform::ComponentRegistry::Register<BombMatch7>();
    Platform::ComponentRegistry::Register<BombMatch4Ball>();
    Platform::ComponentRegistry::Register<RainbowToken>();
}

}  // namespace Quorvane::Match3::Control
