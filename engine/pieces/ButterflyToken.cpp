/*
 * Lifts balloons through the board one cell per move and replaces them from below. When a move
 * completes, the node queues the balloons and then itself for activation; a balloon's activation
 * swaps it upward or lets it escape, and the node's tries to add a new one. A popped balloon flies
 * to the goal only while that goal is unmet, and otherwise pops like its base class. The goal's
 * amount, the collected value and the balloons on the board together decide whether another is
 * added.
 */
#include "engine/pieces/ButterflyToken.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/control/PopTokensHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/FlightTweens.h"
#include "engine/core/IControl.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

constexpr const char* kColorKey = "color";
constexpr float kMidValue = 7.5f;

// Looks the core up when the flight completes instead of capturing it, since the core or its
// display may be gone by then.
void TellBalloonGone() {
    M3Core* core = M3Core::Instance();
    if (IM3UIController* display = core ? core->UIController() : nullptr) display->OnButterflyGone();
}

void ResetPulse(const Platform::Ref<Platform::SpriteView>& held) {
    if (Platform::SpriteView* view = held.Get()) view->Node().SetLocalScale(Platform::Vec3(1, 1, 1));
}

std::vector<ButterflyToken*> Balloons(Board& board) {
    std::vector<ButterflyToken*> balloons;
    for (const auto& [p, token] : board.Tokens())
        if (auto* balloon = As<ButterflyToken>(token)) balloons.push_back(balloon);
    return balloons;
}

// Returns the goal even when its amount is already reached; GetCollectableTarget is the lookup
// that leaves out met goals.
std::shared_ptr<PuzzleTargetInst> BalloonGoal() {
    M3Core* core = M3Core::Instance();
    if (!core) return nullptr;
    for (const auto& goal : core->targets)
        if (goal && goal->Type() == PuzzleTargetType::Butterfly) return goal;
    return nullptr;
}

int CollectedSoFar() {
    M3Core* core = M3Core::Instance();
    return core && core->PuzzleValues() ? core->PuzzleValues()->GetValue(PuzzleTargetType::Butterfly, TokenColor::All)
                                        : 0;
}

}  // namespace

// ---- the balloon -----------------------------------------------------------------------------------------------

void ButterflyToken::Init() {
    AbstractColorToken::Init();
    ButterflyMechanicNode::Instance();
}

JsonArgs ButterflyToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(kColorKey, static_cast<int>(Color()));
    return args;
}

void ButterflyToken::Clear() {
    AbstractColorToken::Clear();
    // A reused balloon gets a fresh random colour here; LoadArgsImpl replaces it only when the
    // level data names one.
    SetColor(RandomColor());
}

void ButterflyToken::LoadArgsImpl(const JsonArgs& args) {
    if (const int* color = args.ints.get(kColorKey))
        SetColor(static_cast<TokenColor>(PieceUtils::ClampLoaded(*color, 1, 6, TypeName(), kColorKey)));
}

void ButterflyToken::UpdateSpriteColor() {
    PieceUtils::ShowSprite(sprite, "Ballon_" + std::string(Platform::EnumName(Color())));
}

std::shared_ptr<PuzzleTargetInst> ButterflyToken::GetCollectableTarget() {
    M3Core* core = Core();
    if (!core) return nullptr;
    // With an amount of 5, the goal is returned at 4 collected but not at 5.
    for (const auto& goal : core->targets)
        if (goal && goal->Type() == PuzzleTargetType::Butterfly && CollectedSoFar() < goal->amount) return goal;
    return nullptr;
}

void ButterflyToken::RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                      std::shared_ptr<PuzzleTargetInst> collectableTarget) {
    // Without an open goal the base class handles the removal, and nothing is counted.
    if (!collectableTarget) return AbstractColorToken::RemoveByPopTween(isCreatesBomb, tr, baseDuration, nullptr);
    // The board model lets go of the balloon before the flight starts, so its cell doesn't wait
    // for the animation. The goal is credited at the start too, not on landing.
    RemoveFromModelByPop(isCreatesBomb);
    PieceUtils::PlaySavedSound();
    PieceUtils::Count(PuzzleTargetType::Butterfly);
    const Platform::Vec3 target = PieceUtils::FlightTarget(PuzzleTargetType::Butterfly);
    Platform::Ref<Platform::SceneObject> held(&Object());
    Platform::Tween flight =
        Utils::FlightTweens::DOBalloonPath(Node(), target, kMidValue).OnKill([held] { PieceUtils::DespawnHeld(held.Get()); });
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(flight);
    if (sprite) {
        // The pulse takes its timing from the flight: a 2 s flight grows the sprite for 1 s and
        // shrinks it for 1 s. Join runs it beside the flight, where Append would start it only
        // after landing.
        const float half = flight.Duration() / 2.0f;
        Platform::Ref<Platform::SpriteView> view(sprite);
        Platform::Sequence pulse = Platform::Tweens::NewSequence();
        pulse
            .Append(Platform::DOScale(sprite->Node(), Platform::Vec3(1.5f, 1.5f, 1), half)
                        .SetEase(Platform::EaseKind::InFlash))
            .Append(
                Platform::DOScale(sprite->Node(), Platform::Vec3(1, 1, 1), half).SetEase(Platform::EaseKind::OutFlash))
            .OnKill([view] { ResetPulse(view); });
        seq.Join(pulse);
    }
}

std::array<int, 2> ButterflyToken::GetClampRange() const {
    // The lower bound is the number of balloons already placed: with three on the board, the goal
    // can't be set under 3.
    return {PieceUtils::CountOnBoard<ButterflyToken>(), std::numeric_limits<int>::max()};
}

void ButterflyToken::UpdateTarget() {
    M3Core::UpdateTarget(PuzzleTargetType::Butterfly, true, true, true);
}

// Gaps and hidden cells are stepped over, so a visible cell above a hole still counts. A point at
// the board's height, just above the top row, skips the loop and gives true.
bool ButterflyToken::HasNoCellsHereOrHigher(GridPoint point) {
    Board* b = board();
    if (!b) return true;
    for (GridPoint p = point; p.y < b->Height(); p = p + GridPoint::N)
        if (const CellController* cell = b->GetCell(p); cell && cell->IsVisible()) return false;
    return true;
}

void ButterflyToken::Activate() {
    Board* b = board();
    // The balloon was queued earlier and may have left its cell since; a stale entry then does
    // nothing.
    if (!b || b->GetToken(Point) != this) return;
    const GridPoint above = Point + GridPoint::N;
    AbstractToken* over = b->GetToken(above);
    // Three outcomes: a free, interactive token above is swapped down; no token and no visible
    // cell higher up means escape; anything else, such as a blocked token or an empty visible cell
    // above, leaves the balloon in place until a later move.
    if (over && over->IsInteractiveAndFree()) {
        SimplySwap(this, over, Whoosh, nullptr, -1.0f);
    } else if (!over && HasNoCellsHereOrHigher(above)) {
        Escape();
    }
}

void ButterflyToken::Escape() {
    M3Core* core = Core();
    Board* b = board();
    const Platform::Vec3 at = Node().Position();
    Platform::Ref<Platform::SceneObject> held(&Object());
    // The end point is relative to the start in x and y: from (200, 300) the balloon heads for
    // (1200, 800). The display is told only when the flight completes, while the puzzle is marked
    // as failed right away below.
    Utils::FlightTweens::DOBalloonPath(Node(), Platform::Vec3(at.x + 1000.0f, at.y + 500.0f, -9.0f), kMidValue)
        .OnComplete(TellBalloonGone)
        .OnKill([held] { PieceUtils::DespawnHeld(held.Get()); });
    if (b) b->RemoveTokenFromModelByPoint(Point);
    if (core && core->PuzzleValues()) core->PuzzleValues()->SetFailed();
}

Platform::Sequence ButterflyToken::SimplySwap(AbstractToken* tokenA, AbstractToken* tokenB, Platform::SoundClip* whoosh,
                                              std::function<void()> onComplete, float duration) {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    auto* swap = core && core->popTokensHandler ? core->popTokensHandler->swapTokensHandler.Get() : nullptr;
    // If anything needed is missing, an empty sequence comes back before any change has been made,
    // and onComplete isn't called.
    if (!tokenA || !tokenB || !b || !swap) return {};
    if (Control::IControl* control = core->Control()) {
        control->StopHintAnimation();
        control->StopWaitingForHint();
    }
    // Running jumps are stopped and both tokens marked as moving before the swap, so no older jump
    // competes with the swap tween for the same nodes.
    tokenA->KillJump();
    tokenB->KillJump();
    b->MarkAsMoving(tokenA, "dog swap tokenA");
    b->MarkAsMoving(tokenB, "dog swap tokenB");
    if (whoosh && core->SoundController()) core->SoundController()->Play(whoosh, 0.5f);
    // The model changes first and the tween only catches up visually, so code that reads the board
    // during the animation already finds both tokens in their new cells.
    b->SwapTokensInModel(tokenA, tokenB);
    Platform::Sequence seq = swap->SwapTokensTween(tokenA, tokenB, {}, true, "SimplySwap", {}, duration);
    if (onComplete) seq.OnComplete(std::move(onComplete));
    return seq;
}

// ---- the node --------------------------------------------------------------------------------------------------

std::vector<NodeField> ButterflyMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"Ballons", &Ballons, nullptr, std::nullopt},
    };
}

void ButterflyMechanicNode::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([](const std::string& source) { OnMoveCompleted(source); });
}

void ButterflyMechanicNode::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    // Clearing the handle keeps a spent subscription from being used again.
    _moveToken = 0;
}

void ButterflyMechanicNode::OnMoveCompleted(const std::string&) {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    if (!b) return;
    std::vector<ButterflyToken*> balloons = Balloons(*b);
    // Upper balloons go first. With balloons at y 3 and 4 in one column, the lower one going first
    // would trade places with the upper, which would then swap back, and neither would gain
    // height.
    std::stable_sort(balloons.begin(), balloons.end(),
                     [](const ButterflyToken* l, const ButterflyToken* r) { return l->Point.y > r->Point.y; });
    for (ButterflyToken* balloon : balloons) core->ReadyToActivateTokens.Add(balloon);
    // The node is queued last, so the balloons have had their turn before a new one is considered
    // for the bottom row.
    if (ButterflyMechanicNode* node = Instance()) core->ReadyToActivateTokens.Add(node);
}

void ButterflyMechanicNode::TryAddNew() {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    const std::shared_ptr<PuzzleTargetInst> goal = BalloonGoal();
    if (!b || !goal) return;
    const int onBoard = static_cast<int>(Balloons(*b).size());
    // Balloons on the board count as if already collected. With a goal of 5, 3 collected and 2 on
    // the board, none is added; with 1 collected and 2 on the board, one is.
    if (onBoard >= kMostOnBoard || onBoard + CollectedSoFar() >= goal->amount) return;
    const GridPoint point = FindNewButterflyPoint(*core);
    if (point.x < 0) return;
    // The token in the chosen cell is discarded to make room, which is why FindNewButterflyPoint
    // accepts only empty cells and plain tokens. The new balloon is then queued for a pop attempt.
    b->RemoveByPoint(point);
    if (AbstractToken* balloon = b->AddByPoint(point, "ButterflyToken")) core->GoingToPopAttempt.Add(balloon);
}

bool ButterflyMechanicNode::IsUpIsolated(const CellController& cell) {
    M3Core* core = M3Core::Instance();
    Board* b = core ? core->Board() : nullptr;
    const CellController* up = b ? b->GetCell(cell.Point + GridPoint::N) : nullptr;
    return !up || !up->IsVisible();
}

GridPoint ButterflyMechanicNode::FindNewButterflyPoint(M3Core& core) {
    Board* b = core.Board();
    if (!b) return {-1, -1};
    std::vector<int> columns(static_cast<std::size_t>(b->Width()));
    for (int x = 0; x < b->Width(); ++x) columns[static_cast<std::size_t>(x)] = x;
    // Shuffling the columns makes the first one that fits a random choice, with no need to gather
    // all candidates.
    Platform::Shuffle(columns);
    for (int x : columns) {
        const CellController* cell = b->GetCell({x, 0});
        // Row 0 is the bottom. A column is skipped if its bottom cell is absent or hidden, or if
        // the cell above is, since a new balloon would have no cell to rise into.
        if (!cell || IsUpIsolated(*cell) || !cell->IsVisible()) continue;
        const AbstractToken* token = b->GetToken({x, 0});
        // A plain token must be free and at rest, so that no blocked piece or running animation is
        // cut off by the replacement.
        if (!token || (Is<SimpleToken>(token) && token->IsFree() && !token->IsMoving())) return {x, 0};
    }
    return {-1, -1};
}

}  // namespace Quorvane::Match3
