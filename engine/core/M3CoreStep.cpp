// The fixed step of the running puzzle: landing jumps, cascades, the activation queue, the rainbow bonus and the
// end of the puzzle; the puzzle clock; the win and out-of-actions tests.
#include <any>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/IControl.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

using namespace Quorvane::Match3;

// One settled step runs in a fixed order: queued jumps, the control's pops and its own step, then
// activations, and only when nothing is left in flight the rainbow bonus and the test for the end
// of the puzzle. Jumps go first, so tokens they set moving already hold back the activations of
// the same step. A board without cells skips the whole step, both events included.
void M3Core::DoFixedStep() {
    Quorvane::Match3::Board* b = Board();
    if (!b || !b->HasCells()) return;
    Update_Jump();
    Control::IControl* rules = Control();
    if (rules) {
        rules->Update_Pop();
        rules->OnFixedUpdate();
    }
    TryActivateTokens();
    FixedUpdateInitEvent.Raise();
    // A cascade is still running while one of these three sets has entries, so the bonus,
    // FixedUpdateEvent and the end of the puzzle wait for a later step. Judging earlier would
    // report a lack of moves while a falling match could still complete the goals.
    if (!b->movingTokens.Empty() || !ReadyToActivateTokens.Empty() || !GoingToPopAttempt.Empty()) return;
    TryAddRainbowTokens();
    FixedUpdateEvent.Raise();
    // Completion is looked at before the actions are counted, so a last move that reaches the
    // goals ends in a win and not in the out-of-moves view.
    if (puzzleValues->IsComplete) {
        if (rules) {
            rules->StopHintAnimation();
            rules->StopWaitingForHint();
            // Repeats on each settled step until AllBombsCleared is set; bombs that go off make
            // the board unsettled again, and the next quiet step comes back here.
            if (!puzzleValues->AllBombsCleared) rules->ClearBombsOnWin();
        }
    } else if (IsOutOfActions() && CanShowOutOfMovesView && !puzzleValues->IsFailed) {
        // Lowered before the call, so the view opens once and not on each following settled step;
        // it stays shut until the flag is raised again.
        CanShowOutOfMovesView = false;
        if (_uiController) _uiController->OnOutOfMoves();
    }
}

void M3Core::AdvanceClock(float deltaSeconds) {
    Quorvane::Match3::Board* b = Board();
    if (!b || !b->HasCells()) return;
    // The tick that passes the limit is still added: with maxTime 60, a clock at 59.99 and a delta
    // of 0.02 it stops at 60.01. IsOutOfActions needs a value strictly above maxTime, so stopping
    // at the limit itself would never end a timed puzzle.
    if (!isTimeRunning || currentTime > static_cast<float>(maxTime)) return;
    currentTime += deltaSeconds;
    if (_uiController) _uiController->UpdateTimeView();
}

void M3Core::Update_Jump() {
    if (goingToJump.Empty()) return;
    // Works on a copy, because Jump may change goingToJump and that would invalidate a running
    // iteration.
    const std::vector<AbstractToken*> jumping(goingToJump.begin(), goingToJump.end());
    for (AbstractToken* token : jumping)
        if (token) token->Jump();
    goingToJump.Clear();
}

void M3Core::RemoveFromJumping(AbstractToken* token) {
    goingToJump.Remove(token);
}

// A positive maxTime makes the puzzle timed and the step count is then ignored; otherwise the
// steps decide. The bounds differ: 60.0 of 60 seconds still plays on, while step 20 of 20 is
// already the end. A failed puzzle counts as out of actions in both modes.
bool M3Core::IsOutOfActions() const {
    const bool usedUp = maxTime > 0 ? currentTime > static_cast<float>(maxTime) : currentStep >= maxSteps;
    return usedUp || (puzzleValues && puzzleValues->IsFailed);
}

// Each goal must be reached, and reaching means at least the amount: 12 collected satisfies a goal
// of 10. An empty goal list or a null goal gives false, so a level without goals cannot be won by
// default.
bool M3Core::IsWin() const {
    if (!puzzleValues) return false;
    const auto check = [&](PuzzleTargetType type, TokenColor color, int amount) {
        return puzzleValues->GetValue(type, color) >= amount;
    };
    // With a second part loaded, the goals come from the records of the puzzle document; otherwise
    // from the live target objects.
    if (_part2Json) {
        if (!_puzzle || _puzzle->targets.empty()) return false;
        for (const auto& record : _puzzle->targets)
            if (!check(record.type, record.tokenColor, record.amount)) return false;
        return true;
    }
    if (targets.empty()) return false;
    for (const auto& goal : targets)
        if (!goal || !check(goal->Type(), goal->tokenColor, goal->amount)) return false;
    return true;
}

void M3Core::UpdateTargetsView() {
    SetTargetsText();
    // allowChecks lets the goal texts be refreshed without ending the puzzle.
    if (allowChecks && IsWin()) MarkPuzzleComplete();
}

// Sets the state the other methods react to: TryActivateTokens stops firing, DoFixedStep takes its
// win branch and AdvanceClock stands still. Needs puzzleValues to exist.
void M3Core::MarkPuzzleComplete() {
    puzzleValues->IsComplete = true;
    isTimeRunning = false;
    simulationDurationPerCell = 0.15f;
    StopAllHints();
}

void M3Core::TryActivateTokens() {
    Quorvane::Match3::Board* b = Board();
    // Activations wait until the board has stopped moving, so they act on tokens at rest.
    if ((b && !b->movingTokens.Empty()) || ReadyToActivateTokens.Empty()) return;
    // Walk a snapshot: entries an activation adds wait for the next settled step.
    const std::vector<IActivatableMechanic*> queue(ReadyToActivateTokens.begin(), ReadyToActivateTokens.end());
    for (IActivatableMechanic* entry : queue) {
        // An activation can complete the goals, so this is asked before each entry and not once
        // before the loop.
        if (puzzleValues->IsComplete) break;
        // An earlier activation may have taken this entry out of the live queue; the pointer is
        // only compared until it is known to be there still.
        if (ReadyToActivateTokens.Contains(entry)) entry->Activate();
    }
    // Entries leave the queue only now, so during the loop an entry still waiting can be found by
    // the Contains test. The ones passed over after a win are dropped too, which lets DoFixedStep
    // get past its settled test.
    for (IActivatableMechanic* entry : queue) ReadyToActivateTokens.Remove(entry);
}

void M3Core::TryAddRainbowTokens() {
    if (currentRainbowValue < maxRainbowValue) return;
    // Subtracts the threshold instead of resetting to zero, so the surplus counts towards the next
    // token. With a threshold of 10, a value of 25 gives one token and leaves 15; the next settled
    // step gives another and leaves 5.
    currentRainbowValue -= maxRainbowValue;
    AddRainbowToken();
    if (auto* rules = Control()) rules->UpdateRainbowView();
}

void M3Core::AddRainbowToken() {
    const auto candidates = GetTokensForBonusPosition(true, true, true);
    if (candidates.empty()) return;
    AbstractToken* picked = candidates[Platform::Random::Range(0, static_cast<int>(candidates.size()))];
    // The position is copied before the removal, since the picked token must not be read
    // afterwards.
    const GridPoint point = picked->Point;
    Quorvane::Match3::Board* b = Board();
    b->RemoveToken(picked);
    b->AddByPoint(point, "RainbowToken", std::nullopt, nullptr);
    if (auto* sound = SoundController())
        if (auto* node = ClassicM3MechanicNode::Instance()) sound->Play(node->AddRainbowSound, 1.0f);
}

std::vector<AbstractToken*> M3Core::GetTokensForBonusPosition(bool mustHaveInteractiveNeighbours,
                                                              bool allowFixedColorCells,
                                                              bool allowRainbowNeighbours) const {
    std::vector<AbstractToken*> result;
    Quorvane::Match3::Board* b = Board();
    if (!b) return result;
    for (const auto& [point, token] : b->Tokens()) {
        if (!token) continue;
        if (!allowFixedColorCells) {
            CellController* cell = b->GetCell(point);
            if (cell && cell->GetLevel("FixedColorCell") > 0) continue;
        }
        if (mustHaveInteractiveNeighbours && CountInteractiveNeighbours(token, allowRainbowNeighbours) <= 0) continue;
        // Only resting, free simple tokens qualify, so a bonus never replaces a special token or
        // one that is falling.
        if (token->IsMoving() || !dynamic_cast<SimpleToken*>(token) || !token->IsFree()) continue;
        result.push_back(token);
    }
    return result;
}

// Despite the int, this is a yes or no: it returns 1 at the first neighbour that fits and 0 if
// none does, so callers can only compare it with zero.
int M3Core::CountInteractiveNeighbours(AbstractToken* token, bool allowRainbowNeighbours) const {
    Quorvane::Match3::Board* b = Board();
    if (!b || !token) return 0;
    for (const GridPoint& direction : neighbourDirections) {
        const GridPoint p = token->Point + direction;
        AbstractToken* neighbour = b->GetToken(p);
        if (!neighbour) continue;
        const bool coloured = dynamic_cast<AbstractColorToken*>(neighbour) && neighbour->IsInteractive() &&
                              !BoardMechanics().IsThereBorderBetween(token->Point, p);
        // A coloured neighbour counts only when it is interactive and no border lies between the
        // two cells; a rainbow neighbour, where allowed, counts without either test.
        if (coloured || (allowRainbowNeighbours && neighbour->IsRainbow())) return 1;
    }
    return 0;
}

// Places at most one bomb per call and does nothing while activations are queued, so repeated
// calls set off one bomb after another.
void M3Core::FastDetonations() {
    if (!ReadyToActivateTokens.Empty()) return;
    simulationDurationPerCell = 0.15f;
    Quorvane::Match3::Board* b = Board();
    if (!b) return;
    std::vector<AbstractToken*> candidates;
    for (const auto& [point, token] : b->Tokens())
        if (token && token->IsFree() && !token->IsMoving() && dynamic_cast<SimpleToken*>(token))
            candidates.push_back(token);
    if (candidates.empty()) return;
    AbstractToken* picked = candidates[Platform::Random::Range(0, static_cast<int>(candidates.size()))];
    const GridPoint point = picked->Point;
    b->RemoveByPoint(point);
    b->AddByPoint(point, "BombMatch7", std::nullopt, nullptr);
    // The classic control's double-tap detonation, asked by name: the core cannot link to the controls.
    if (auto* behaviour = control.Get())
        behaviour->Object().SendMessage("ActivateBombByDoubleClick", std::any(point), true);
}
