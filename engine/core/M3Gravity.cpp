// Gravity: the column walk with its counters, the refill from above the top, the one move of a token, and the
// diagonal pass that feeds cells a column cannot reach.
#include "engine/core/M3Gravity.h"

#include <algorithm>
#include <cctype>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/RandomUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

// LandToken hands this same text to ClearMovingMark that MoveInDirection handed to MarkAsMoving,
// so change it only in this one place.
constexpr std::string_view kMoveReason = "Gravity.MoveInDirection()";
// The next two values act as a ratio: the shortest time per cell is 0.15 / 0.187, about 80
// percent, of whatever single-cell time the core is set to.
constexpr float kNominalCellTime = 0.187f;
constexpr float kFloorCellTime = 0.15f;
constexpr float kShrinkPerExtraCell = 0.09f;
constexpr float kLongestCellTime = 99.0f;

bool Wall(const CellController* cell, GridPoint direction) {
    return BoardMechanics().IsThereBorderWith(cell, direction);
}

}  // namespace

const GridPoint M3Gravity::GravityDirection = GridPoint::S;
// The index into this array is also the index into a cell's DiagCells, so the two orders must
// agree. West comes first, so a token free to slide both ways goes west.
const GridPoint M3Gravity::DiagDirections[2] = {GridPoint::S + GridPoint::W, GridPoint::S + GridPoint::E};
const GridPoint M3Gravity::OppositeGravityDirection = -GridPoint::S;
const std::vector<std::string> M3Gravity::TokenTypes = {"SimpleToken",          "ConeToken",        "CountdownToken",
                                                        "SmartRocketPackToken", "MysterySackToken", "DogTreatToken"};
// Shared by the hook raisers that take no response object. The column walk uses the member
// eventResponse instead, so a question asked through this one does not overwrite the walk's
// answer.
M3Gravity::EventResponse M3Gravity::s_response;

M3Gravity::M3Gravity() = default;

// Running moves hold only weak handles to this component, so they outlive it harmlessly.
M3Gravity::~M3Gravity() = default;

void M3Gravity::Awake() {
    if (!_core) _core = Object().GetComponent<M3Core>();
}

// Falls back to the global core while _core is unset, for instance before Awake has run. The
// result can still be null, which is why callers check it.
M3Core* M3Gravity::Core() const {
    return _core ? _core : M3Core::Instance();
}

Board* M3Gravity::GetBoard() const {
    M3Core* core = Core();
    return core ? core->Board() : nullptr;
}

// ---- column marks and the fixed step -------------------------------------------------------------------------

void M3Gravity::Clear() {
    // Built once and kept across levels, since subscribing again on each Clear would run the
    // handler several times per change. The handler marks all columns when the count of moving
    // tokens drops to 0.
    if (!someValue) {
        someValue = std::make_shared<ObservedInt>(0);
        someValue->ChangedEvent.Subscribe([this](int value) {
            if (value == 0) FallDownColumns();
        });
    }
    // Moves of the previous level would land pooled tokens of this one.
    if (Platform::Engine::Exists()) Platform::Engine::Instance().Tweens().Kill(TweenId());
    // The counts of tokens flying in must be zeroed here by hand: LandToken is what lowers them,
    // and a move that is killed before it lands does not get that far.
    TEST_MarkedForDiagSlide.clear();
    TEST_MarkedForFallDown.clear();
    TEST_TopStack.clear();
    if (Board* board = GetBoard())
        for (int x = 0; x < board->Width(); ++x) {
            TEST_MarkedForDiagSlide[x] = false;
            TEST_MarkedForFallDown[x] = false;
            TEST_TopStack[x] = 0;
        }
    eventResponse = EventResponse{};
    ResetElevationInColumn();
}

void M3Gravity::FixedUpdate() {
    Board* board = GetBoard();
    if (!board || !board->HasCells() || board->Cells().empty()) return;
    // Re-read the width each time: a column marked during the loop is served now when it lies further right.
    for (int x = 0; x < board->Width(); ++x) UpdateColumn(x);
}

// The fall comes first because it ends in OnColumnDown, which marks this column and both
// neighbours for a slide. So column x slides in the same step, x + 1 is reached later in the same
// loop, and x - 1 waits for the next step. Marks on column -1 or past the right edge are set too,
// but the bounds check keeps them without effect.
void M3Gravity::UpdateColumn(int x) {
    if (IsColumnMarkedForFallDown(x) && !IsColumnOutOfBounds(x)) FallDownColumn(x);
    if (IsColumnMarkedForDiagSlide(x) && !IsColumnOutOfBounds(x)) SlideColumnDiagonally(x);
}

void M3Gravity::ResetElevationInColumn() {
    elevation = 0;
    emptyCounter = 0;
}

// Walks from the bottom up, counting holes in `elevation`. With long moves on, take a column of
// four cells with y = 0 empty, A at 1, 2 empty and B at 3: A falls 1 to y = 0, the count grows to
// 2 at the next hole, B falls 2 to y = 1, and the remaining 2 become two new tokens. The count is
// not lowered after a fall, because the token leaves a hole behind it.
void M3Gravity::FallDownColumn(int x) {
    // Unmarked before the walk, so a mark set while it runs is kept for the next step.
    TEST_MarkedForFallDown[x] = false;
    ResetElevationInColumn();
    int order = 0;
    bool hollow = false;
    Board* board = GetBoard();
    if (!board) return;

    CellController* last = nullptr;
    for (CellController* cell = board->GetCell(GetFirstCellInColumnPoint(x)); cell; cell = GetUpperCell(cell)) {
        last = cell;
        const GridPoint p = cell->Point;
        AbstractToken* token = cell->Token;
        // A positive answer leaves this cell out of the counters altogether, though it still
        // counts as the last cell reached.
        if (OnTokenExit(eventResponse, token, cell, p)) continue;
        if (OnHollowBelow(eventResponse, token, cell)) hollow = true;
        // Nothing falls through a fixed cell, so the section below it is closed here. Its holes
        // are refilled from the cell just under the fixed one if that cell can emit tokens;
        // otherwise they stay for the diagonal pass. The count then starts at 0 for the section
        // above.
        if (cell->IsFixed()) {
            if (cell->BottomCell && cell->BottomCell->CanEmitTokens())
                AddToTopAll(elevation, cell->BottomCell->Point, order);
            ResetElevationInColumn();
            continue;
        }
        // This has to come before the cell itself is counted: holes under the border are out of
        // reach for this cell and those above, but the cell's own hole still counts.
        if (OnBorderBelow(eventResponse, cell)) ResetElevationInColumn();
        // Asked for empty cells as well, so subscribers must accept a null token.
        const bool passable = OnTokenHollow(eventResponse, token);
        if (!token) {
            ++elevation;
            if (!passable) ++emptyCounter;
        } else if (passable && emptyCounter > 0) {
            // A token that others fall through stays put but lengthens the fall of those above it.
            // With y = 0 empty, such a token at 1 and a plain one at 2, the plain token falls 2.
            // With no empty cell counted below, this branch is not taken and the token is treated
            // like any other.
            ++elevation;
        } else if (token->IsMoving()) {
            // A moving token is already registered at its target, so tokens above can only use
            // holes above it. Holes below it are looked at again when it lands and marks its
            // column.
            ResetElevationInColumn();
        } else if (elevation >= 1) {
            const int fall = elevation;
            // Working upwards matters here: the token below has already given up its place in the
            // model, so the target is free by the time the next token asks for it.
            MoveInDirection(token, GravityDirection, fall, order, false, {}, false);
            ++order;
            if (hollow) {
                // Below a hollow passage the token may land far down: walk on from where it lands.
                if (CellController* landing = board->GetCell(p + GravityDirection * fall)) cell = landing;
                // The walk goes back over the cells just vacated and counts them again, so the old
                // count must go. A token falling 3 from y = 5 lands at 2, and the walk resumes at
                // 3 with a count of 0. Once set, `hollow` holds for the rest of this walk.
                ResetElevationInColumn();
            }
        }
    }
    // What is left in the count are the holes under the column's top. A column without cells has
    // no `last` and gets no refill.
    if (last) AddToTopAll(elevation, last->Point, order);
    OnColumnDown(x);
}

// Every new token gets the same distance, because each one starts a cell higher than the one
// before and so lands a cell higher. With long moves, a count of 2 and a top at y = 7, the tokens
// start at 8 and 9 and land at 6 and 7. A fixed top refills only if it can emit tokens.
void M3Gravity::AddToTopAll(int count, GridPoint topPoint, int order) {
    if (count <= 0) return;
    Board* board = GetBoard();
    CellController* top = board ? board->GetCell(topPoint) : nullptr;
    if (!top || (top->IsFixed() && !top->CanEmitTokens())) return;
    for (int i = 0; i < count; ++i) AddToTopAndMove(topPoint, count, order + i);
}

void M3Gravity::AddToTopAndMove(GridPoint topPoint, int distance, int order) {
    M3Core* core = Core();
    Board* board = GetBoard();
    if (!core || !board) return;
    // Tokens still flying into this column push the start point up, so new ones queue above each
    // other instead of overlapping.
    const GridPoint spawn = topPoint + OppositeGravityDirection * (TEST_TopStack[topPoint.x] + 1);
    if (board->GetToken(spawn)) return;
    // Without long moves the token only covers one cell now; a landing further down would leave it stranded.
    const int reach = core->allowLongTweens ? distance : ShortMove(*board, spawn, GravityDirection, distance);
    const GridPoint landing = spawn + GravityDirection * reach;
    // All landing checks come before a token is created, so a refused refill leaves nothing
    // behind. With short moves this also limits the queue: with the top at y = 7 on a board of
    // height 8, a second token starting at 9 would reach only 8, so it waits for a later pass.
    if (board->GetToken(landing) || landing.y >= board->Height()) return;
    CellController* landingCell = board->GetCell(landing);
    if (board->HiddenCells.Contains(landing) || (landingCell && !landingCell->IsVisible())) return;

    CellController* top = board->GetCell(topPoint);
    // On a teleport top the subscribers of the teleport event take over the refill, and no token
    // is made here.
    if (OnHasTeleportMechanic(top)) {
        OnTeleportation(top, distance, order, spawn);
        return;
    }

    // Three sources in rising priority: the weighted random choice, then the top cell's wish if
    // its name is allowed, then the global mechanic, whose name is taken without that check. A
    // negative weight counts as 0.
    std::string kind = Utils::CollectionUtils::RandomUtils::Random(
        TokenTypes, [](const std::string& name) { return std::max(0, GetTokenWeight(name)); });
    if (std::string byCell = OnDefineNewTokenNameBasedOnTopCell(top); !byCell.empty() && IsTokenNameAllowed(byCell))
        kind = std::move(byCell);
    if (std::string byMechanic = OnDefineNewTokenNameBasedOnGlobalMechanic(spawn); !byMechanic.empty())
        kind = std::move(byMechanic);

    Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(kind);
    if (!templ && kind != "SimpleToken") {
        // A kind with a weight but without a maker (another board mode's kind): refill with a plain token.
        Platform::Log::WarningOnce("Gravity: no template for refill kind " + kind + ", a plain token comes instead");
        kind = "SimpleToken";
        templ = M3Templates::Instance().GetTokenByName(kind);
    }
    AbstractToken* token = board->AddByPoint(spawn, templ, std::nullopt, nullptr, true, false);
    if (!token) return;
    core->OnTopTokenAdded(kind, token);
    // The full distance is passed, as PrepareMove shortens it again by the same rule as `reach`.
    // The first flag raises the column's count of incoming tokens, which moves the next start
    // point up; the last one skips the removal at the start point.
    MoveInDirection(token, GravityDirection, distance, order, true, {}, true);
}

void M3Gravity::FallDownColumns() {
    Board* board = GetBoard();
    if (!board) return;
    for (int x = 0; x < board->Width(); ++x) TEST_MarkedForFallDown[x] = true;
}

void M3Gravity::SlideDiagonally() {
    Board* board = GetBoard();
    if (!board) return;
    for (int x = 0; x < board->Width(); ++x) TEST_MarkedForDiagSlide[x] = true;
}

void M3Gravity::NextSimulationStep() {
    if (M3Core* core = Core())
        if (auto* control = core->Control()) {
            control->StopHintAnimation();
            control->StopWaitingForHint();
        }
    FallDownColumns();
    SlideDiagonally();
}

void M3Gravity::MarkColumnForFallDown(int x) {
    TEST_MarkedForFallDown[x] = true;
}
void M3Gravity::MarkColumnForDiagSlide(int x) {
    TEST_MarkedForDiagSlide[x] = true;
}

bool M3Gravity::IsColumnMarkedForFallDown(int x) const {
    const bool* mark = TEST_MarkedForFallDown.get(x);
    return mark && *mark;
}

bool M3Gravity::IsColumnMarkedForDiagSlide(int x) const {
    const bool* mark = TEST_MarkedForDiagSlide.get(x);
    return mark && *mark;
}

void M3Gravity::OnColumnDown(int x) {
    MarkColumnForDiagSlide(x);
    MarkColumnForDiagSlide(x - 1);
    MarkColumnForDiagSlide(x + 1);
}

// ---- the move ------------------------------------------------------------------------------------------------

float M3Gravity::TimePerCell(float spc, int distance) {
    const float t = distance == 1 ? spc : spc * (1.0f - kShrinkPerExtraCell * static_cast<float>(distance - 1));
    return std::clamp(t, spc / kNominalCellTime * kFloorCellTime, kLongestCellTime);
}

// With distance 3 and a token on the first cell of the way, the result is 2. The result does not
// exceed `distance`, and a distance below 1 gives 1.
int M3Gravity::ShortMove(const Board& board, GridPoint from, GridPoint direction, int distance) {
    // One cell at a time, except over the tokens that falls pass through (a grass tuft): a move never ends on one.
    int step = 1;
    while (step < distance && board.GetToken(from + direction * step)) ++step;
    return std::min(step, std::max(distance, 1));
}

// `distance` is in and out: with long moves off it comes back shortened, and the caller must time
// the tween with the new value. A refused move leaves the board's model as it was, but the token's
// queued landing jump is dropped once core and board are found.
bool M3Gravity::PrepareMove(AbstractToken* token, GridPoint direction, int& distance, bool skipRemoveFromModel,
                            GridPoint& from, GridPoint& to) {
    M3Core* core = Core();
    Board* board = GetBoard();
    if (!token || !core || !board) return false;
    from = token->Point;
    core->goingToJump.Remove(token);
    if (token->IsMoving()) {
        Platform::Log::Info("Wtf? Already moving");
        return false;
    }
    if (!core->allowLongTweens) distance = ShortMove(*board, from, direction, distance);
    to = from + direction * distance;
    if (board->GetToken(to)) {
        Platform::Log::Error("WOW?? (Tokens)");
        return false;
    }
    if (!board->GetCell(to)) {
        Platform::Log::Error("WOW?? (Cells)");
        return false;
    }
    // The target is taken in the model at the start of the move, not at its end, so later checks
    // in the same pass already see it as occupied.
    board->AddTokenToModel(to, token);
    if (!skipRemoveFromModel) board->RemoveTokenFromModelByPoint(from);
    return true;
}

// The caller must have checked that board and core exist. The moving mark and the incoming count
// are released before the test for a removed token, since they have to be given back either way.
// The count uses `to.x`, the same column MoveInDirection raised, rather than the token's present
// point.
bool M3Gravity::LandToken(AbstractToken* token, Platform::GridPoint to, bool incTopStack) {
    Board* b = GetBoard();
    M3Core* c = Core();
    b->ClearMovingMark(token, kMoveReason);
    if (incTopStack) --TEST_TopStack[to.x];
    // A token taken off the board while it flew has nothing to land on.
    if (b->GetToken(token->Point) != token) return false;
    MarkColumnForFallDown(token->Point.x);
    c->goingToJump.Add(token);
    return true;
}

void M3Gravity::OnFallLanded(AbstractToken* token, const FallMove& move) {
    if (!token || !GetBoard() || !Core()) return;
    if (LandToken(token, move.to, move.incTopStack)) {
        QueueLandedMatchTest(token, move);
        // Written after LandToken has cleared the mark, so that the last landing can bring the
        // count to 0.
        UpdateMovingCount();
        token->OnVisualPositionChangedEvent(true, true, {move.from});
    } else {
        UpdateMovingCount();
    }
}

void M3Gravity::QueueLandedMatchTest(AbstractToken* token, const FallMove&) {
    Core()->GoingToPopAttempt.Add(token);
}

// The count is written at landings, not at starts. With two tokens in flight, the first landing
// writes 1 and the second 0, which marks all columns. A lone move writes 0 over 0, which raises no
// event, so then only the mark on its own column brings the next walk.
void M3Gravity::UpdateMovingCount() {
    Board* board = GetBoard();
    if (!someValue || !board) return;
    someValue->SetValue(board->movingTokens.Count());
}

void M3Gravity::MoveInDirection(AbstractToken* token, GridPoint direction, int distance, int /*order*/,
                                bool incTopStack, const TweenAction& tweenAction, bool skipRemoveFromModel) {
    GridPoint from;
    GridPoint to;
    if (!PrepareMove(token, direction, distance, skipRemoveFromModel, from, to)) return;
    M3Core* core = Core();
    Board* board = GetBoard();

    // Uses `distance` as PrepareMove left it, so a shortened move is timed for the cells it really
    // covers.
    const float duration = TimePerCell(core->simulationDurationPerCell, distance) * static_cast<float>(distance);
    const Platform::EaseKind ease = direction == GravityDirection ? core->easeFunction : core->diagEaseFunction;
    // A token that starts to move again must not be tested for a match where it stood; its landing
    // queues it anew.
    core->GoingToPopAttempt.Remove(token);
    if (token->IsSelected()) token->SetIsSelected(false);
    if (incTopStack) ++TEST_TopStack[to.x];
    board->MarkAsMoving(token, kMoveReason);
    token->OnVisualPositionChangedEvent(false, true, {});
    token->KillJump();

    const Platform::Ref<AbstractToken> tokenRef(token);
    const Platform::Ref<M3Gravity> self(this);
    const Platform::Vec3* target = TEST_Map.get(to);
    auto tween = Platform::DOLocalMove(token->Node(), target ? *target : board->GetPosition(to), duration);
    tween.SetEase(ease).SetId(TweenId());
    // The move is copied into the callback, because the token's point and the incoming count may
    // have changed by the time the tween ends.
    tween.OnComplete([self, tokenRef, move = FallMove{from, to, direction, incTopStack}] {
        if (M3Gravity* gravity = self.Get()) gravity->OnFallLanded(tokenRef.Get(), move);
    });
    const Platform::TweenHandle handle = tween;
    // Reports moves cut short. The handle tells a finished tween from a killed one, and a token
    // that is gone or no longer marked moving is not reported.
    tween.OnKill([tokenRef, handle] {
        AbstractToken* t = tokenRef.Get();
        if (!t || handle.IsComplete() || !t->IsMoving()) return;
        Platform::Log::Error("Error " + std::to_string(t->id));
        M3Core::printToken("Killed when moving: ", t);
    });
    if (tweenAction) tweenAction(token);
}

// ---- diagonal slides -----------------------------------------------------------------------------------------

void M3Gravity::SlideColumnDiagonally(int x) {
    TEST_MarkedForDiagSlide[x] = false;
    Board* board = GetBoard();
    if (!board) return;
    StartScanAnswers(*board);
    bool skip = false;
    for (CellController* cell = board->GetCell(GetFirstCellInColumnPoint(x)); cell; cell = GetUpperCell(cell)) {
        AbstractToken* token = cell->Token;
        if (!cell->IsVisible()) {
            skip = false;
            continue;
        }
        if (!token) continue;
        // A fixed token ends the skip after a slide; a moving one, like a fixed one, slides nowhere.
        if (skip) {
            if (token->IsFixed()) skip = false;
            continue;
        }
        if (token->IsMoving() || token->IsFixed()) continue;
        for (int i = 0; i < 2; ++i) {
            const GridPoint diagonal = DiagDirections[i];
            CellController* target = cell->DiagCells[static_cast<std::size_t>(i)];
            if (!target || target->Token || !target->IsVisible()) continue;
            if (BoardMechanics().IsUnderCover(target->Point)) continue;
            // The first test looks up the target's column for tokens that could still drop into
            // it, the second looks down for ones drawn above it but already registered below.
            if (!HasNoOneHereOrHigher(target) || !HasNoMovingTokensCrossingThePath(target)) continue;
            if (HasBordersAround(cell, diagonal, target)) continue;

            MoveInDirection(token, diagonal, 1, 0, false, {}, false);
            // The slide changed which cells are taken, so answers cached earlier in this scan may
            // be wrong now.
            ForgetScanAnswers();
            MarkColumnForFallDown(x);
            // The token one row up on the far side may now slide into the cell just left.
            MarkColumnForDiagSlide(x - diagonal.x);
            const int targetColumn = target->Point.x;
            const Platform::Ref<M3Gravity> self(this);
            // Carries the shared tween id so that Clear can cancel it too; otherwise it could mark
            // columns of the next level.
            Platform::DOVirtualDelayedCall(0.0f, [self, targetColumn, x] {
                if (M3Gravity* gravity = self.Get()) {
                    gravity->MarkColumnForFallDown(targetColumn);
                    gravity->MarkColumnForFallDown(x);
                }
            }).SetId(TweenId());
            skip = true;
            break;
        }
    }
}

void M3Gravity::ForgetScanAnswers() {
    for (const int i : _scanAnswered) _scanAnswers[static_cast<std::size_t>(i)] = -1;
    _scanAnswered.clear();
}

// Old answers are forgotten before any resize, as their indexes belong to the old array. After
// that all entries are -1, so an array of equal size can be reused even if width and height have
// changed.
void M3Gravity::StartScanAnswers(const Board& board) {
    ForgetScanAnswers();
    _scanWidth = std::max(0, board.Width());
    _scanHeight = std::max(0, board.Height());
    const std::size_t cells = static_cast<std::size_t>(_scanWidth) * static_cast<std::size_t>(_scanHeight);
    if (_scanAnswers.size() != cells) _scanAnswers.assign(cells, -1);
}

// One walk answers for all cells it passes. Starting at y = 2 with the first plain token at y = 5,
// it stores "no" for 2, 3, 4 and 5, so a later question about y = 3 ends at once. Reaching the top
// or a fixed cell stores "yes".
bool M3Gravity::HasNoOneHereOrHigher(CellController* pCell) {
    const int width = _scanWidth;
    const int height = _scanHeight;
    _scanWalk.clear();
    bool answer = true;
    for (CellController* cell = pCell; cell; cell = GetUpperCell(cell)) {
        const GridPoint p = cell->Point;
        // Row by row: on a board 8 wide, the cell (3, 2) has index 19. A cell outside the grid
        // gets -1 and is walked through without being cached.
        const int index = p.x >= 0 && p.x < width && p.y >= 0 && p.y < height ? p.y * width + p.x : -1;
        if (index >= 0) {
            const signed char known = _scanAnswers[static_cast<std::size_t>(index)];
            if (known >= 0) {
                answer = known == 1;
                break;
            }
            _scanWalk.push_back(index);
        }
        if (cell->IsFixed() || Wall(cell, OppositeGravityDirection)) break;
        // A token that falls pass through (a grass tuft) feeds nothing: look on above it.
        if (cell->Token && !OnTokenHollow(cell->Token)) {
            answer = false;
            break;
        }
    }
    for (const int index : _scanWalk) {
        _scanAnswers[static_cast<std::size_t>(index)] = answer ? 1 : 0;
        _scanAnswered.push_back(index);
    }
    return answer;
}

// Moving tokens are registered at their target, so the drawn position has to be compared as well.
// For `pCell` at y = 4, a token registered at y = 1 but drawn at y = 5 still has to pass through
// and blocks the slide; drawn at y = 4 or lower it does not.
bool M3Gravity::HasNoMovingTokensCrossingThePath(CellController* pCell) const {
    Board* board = GetBoard();
    if (!board || !pCell) return true;
    for (CellController* cell = pCell->BottomCell; cell; cell = cell->BottomCell) {
        AbstractToken* token = cell->Token;
        if (!token || !token->IsMoving()) continue;
        const Platform::Vec3 local = token->Node().LocalPosition();
        const GridPoint drawn = board->map.WorldToGrid(Platform::Vec2(local.x, local.y));
        if (drawn.y >= pCell->Point.y + 1) return false;
    }
    return true;
}

bool M3Gravity::HasBordersAround(CellController* cell, GridPoint diagDirection, CellController* diagCell) {
    const GridPoint h{diagDirection.x, 0};
    const bool diagTop = Wall(diagCell, GridPoint::N);
    const bool diagSide = Wall(diagCell, -h);
    const bool cellSide = Wall(cell, h);
    const bool cellBottom = Wall(cell, GridPoint::S);
    // There are two ways around the corner: sideways then down, crossing cellSide and diagTop, or
    // down then sideways, crossing cellBottom and diagSide. The four pairs are exactly the cases
    // in which both ways have a wall. Walls on cellSide and diagTop alone leave the second way
    // open, so the slide is allowed.
    return (diagTop && diagSide) || (cellSide && diagSide) || (cellSide && cellBottom) || (diagTop && cellBottom);
}

// ---- refill kinds --------------------------------------------------------------------------------------------

void M3Gravity::UpdateTokenWeights() {
    for (const auto& name : TokenTypes) UpdateWeightOf(name);
}

void M3Gravity::UpdateWeightOf(const std::string& tokenType) {
    M3Core* core = M3Core::Instance();
    _tokenWeights[tokenType] = core ? core->GetTokenWeight(tokenType) : 0;
}

int M3Gravity::GetTokenWeight(const std::string& tokenType) {
    // Filled on first use and then kept, so a later change of weights in the core shows only after
    // one of the update methods has run. Without a core the weights are stored as 0.
    if (_tokenWeights.empty()) UpdateTokenWeights();
    const int* weight = _tokenWeights.get(tokenType);
    return weight ? *weight : 0;
}

bool M3Gravity::IsTokenNameAllowed(std::string_view tokenName) const {
    M3Core* core = Core();
    // The restriction applies only once the puzzle values report completion; from then on a name
    // containing "bomb" in upper or lower case is refused.
    if (!core || !core->PuzzleValues() || !core->PuzzleValues()->IsComplete) return true;
    std::string lower(tokenName);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("bomb") == std::string::npos;
}

// ---- column queries ------------------------------------------------------------------------------------------

AbstractToken* M3Gravity::AnyTokenHigher(GridPoint point) const {
    Board* board = GetBoard();
    if (!board) return nullptr;
    for (GridPoint p = point; p.y < board->Height(); p = p + OppositeGravityDirection)
        if (AbstractToken* token = board->GetToken(p)) return token;
    return nullptr;
}

GridPoint M3Gravity::GetFirstCellInColumnPoint(int x) const {
    if (GravityDirection == GridPoint::S) return {x, 0};
    Board* board = GetBoard();
    return {x, board ? board->Height() - 1 : 0};
}

CellController* M3Gravity::GetUpperCell(CellController* cell) {
    if (!cell) return nullptr;
    return GravityDirection == GridPoint::S ? cell->UpperCell : cell->BottomCell;
}

// A missing board counts as out of bounds, so no column is processed without one.
bool M3Gravity::IsColumnOutOfBounds(int x) const {
    Board* board = GetBoard();
    return x < 0 || !board || x >= board->Width();
}

bool M3Gravity::IsFixed(GridPoint point) const {
    Board* board = GetBoard();
    CellController* cell = board ? board->GetCell(point) : nullptr;
    return cell && cell->IsFixed();
}

// ---- hooks ---------------------------------------------------------------------------------------------------

bool M3Gravity::OnTokenExit(EventResponse& response, AbstractToken* token, CellController* cell, GridPoint point) {
    // The same response object serves cell after cell, so without this reset one positive answer
    // would carry over to the next question. The other raisers below do the same.
    response.success = false;
    TokenExitEvent.Raise(response, token, cell, point);
    return response.success;
}

bool M3Gravity::OnHollowBelow(EventResponse& response, AbstractToken* token, CellController* cell) {
    response.success = false;
    HollowBelowEvent.Raise(response, token, cell);
    return response.success;
}

bool M3Gravity::OnBorderBelow(EventResponse& response, CellController* cell) {
    response.success = false;
    BorderBelowEvent.Raise(response, cell);
    return response.success;
}

bool M3Gravity::OnTokenHollow(EventResponse& response, AbstractToken* token) {
    response.success = false;
    TokenHollowEvent.Raise(response, token);
    return response.success;
}

bool M3Gravity::OnTokenExit(AbstractToken* token, CellController* cell, GridPoint point) {
    return OnTokenExit(s_response, token, cell, point);
}
bool M3Gravity::OnHollowBelow(AbstractToken* token, CellController* cell) {
    return OnHollowBelow(s_response, token, cell);
}
bool M3Gravity::OnBorderBelow(CellController* cell) {
    return OnBorderBelow(s_response, cell);
}
bool M3Gravity::OnTokenHollow(AbstractToken* token) {
    return OnTokenHollow(s_response, token);
}

bool M3Gravity::OnHasTeleportMechanic(CellController* cell) {
    bool answer = false;
    HasTeleportMechanicEvent.Raise(answer, cell);
    return answer;
}

void M3Gravity::OnTeleportation(CellController* topCell, int distance, int order, GridPoint point) {
    TeleportationEvent.Raise(topCell, distance, order, point);
}

std::string M3Gravity::OnDefineNewTokenNameBasedOnTopCell(CellController* cell) {
    std::string name;
    DefineNewTokenNameBasedOnTopCellEvent.Raise(name, cell);
    return name;
}

std::string M3Gravity::OnDefineNewTokenNameBasedOnGlobalMechanic(GridPoint point) {
    std::string name;
    DefineNewTokenNameBasedOnGlobalMechanicEvent.Raise(name, point);
    return name;
}

// The hook events are static and outlive any single component, so subscribers stay until they are
// removed. The cached token weights are static too and are not touched here.
void M3Gravity::ClearHooks() {
    DefineNewTokenNameBasedOnTopCellEvent.Clear();
    DefineNewTokenNameBasedOnGlobalMechanicEvent.Clear();
    HasTeleportMechanicEvent.Clear();
    TeleportationEvent.Clear();
    TokenExitEvent.Clear();
    HollowBelowEvent.Clear();
    BorderBelowEvent.Clear();
    TokenHollowEvent.Clear();
}

}  // namespace Quorvane::Match3
