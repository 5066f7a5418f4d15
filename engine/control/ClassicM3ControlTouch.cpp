/*
 * Turns presses, drags and releases on the board into swaps, bomb activations, selections and
 * booster uses. A press begins the list of held cells, and a drag or a flick adds a second cell
 * through AddPoint, which then asks the swap handler for the swap or shakes the held token. Both
 * outcomes set _doneSwap, which ends the gesture until the next press. A release goes first to an
 * open booster chooser, then to the flick test and last to the tap handling.
 */
#include "engine/control/ClassicM3Control.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>

#include "engine/control/GloveBooster.h"
#include "engine/control/PickaxeController.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/IM3UIController.h"
#include "platform/time/Clock.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

const std::array<std::array<GridPoint, 2>, 2> ClassicM3Control::Directions{
    {{GridPoint::N, GridPoint::S}, {GridPoint::E, GridPoint::W}}};

// The tests take start minus end, so the signs look reversed: a finger moving right gives a
// negative x and picks E. Rows and columns must match Directions, because one pair of indices
// reads both tables.
const std::array<std::array<ClassicM3Control::GestureTest, 2>, 2> ClassicM3Control::Functions{{
    {[](const Vec3& v) { return v.y < 0.0f; }, [](const Vec3& v) { return v.y > 0.0f; }},
    {[](const Vec3& v) { return v.x < 0.0f; }, [](const Vec3& v) { return v.x > 0.0f; }},
}};

// ---- touch -----------------------------------------------------------------------------------------------------

void ClassicM3Control::OnDown(GridPoint point, Vec3 worldPosition) {
    M3Core* core = m3Core.Get();
    if (!core || core->IsOutOfActions()) return;
    if (IsGoalsComplete() || !core->ReadyToActivateTokens.Empty()) return;
    StopWaitingForHint();
    StopHintAnimation();
    // The flag and the list must be reset before AddPoint, which treats an empty list as the first
    // cell of a gesture.
    _doneSwap = false;
    _points.clear();
    AddPoint(point);
    _startPosition = worldPosition;
    _startPoint = point;
}

void ClassicM3Control::OnDrag(GridPoint point) {
    M3Core* core = m3Core.Get();
    if (!core || IsGoalsComplete() || !core->ReadyToActivateTokens.Empty() || _doneSwap) return;
    if (std::find(_points.begin(), _points.end(), point) != _points.end()) return;
    // The second cell must touch the first: from (2,3), (3,3) passes, while (3,4) has distance 2
    // and is ignored. With nothing held yet the test is skipped, so a drag can still pick up its
    // first cell.
    if (_points.size() == 1 && Platform::ManhattanDistance(_points[0], point) > 1) return;
    auto* ui = core->UIController();
    if (ui && (ui->IsPopViewOpen() || ui->IsGloveViewOpen())) return;
    AddPoint(point);
}

void ClassicM3Control::AddPoint(GridPoint point) {
    M3Core* core = m3Core.Get();
    Board* b = board.Get();
    if (!core || !b) return;
    auto* ui = core->UIController();
    const bool gloveOpen = ui && ui->IsGloveViewOpen();
    if (gloveOpen && _points.empty()) {
        if (b->IsNoCellOrHidden(point) || !core->IsAllowedPoint(point)) {
            ClearGlove();
            return;
        }
    }
    if (_points.empty() && !core->IsAllowedPoint(point)) return;
    if (_points.size() == 1) {
        const bool refused = b->IsNoCellOrHidden(point) || !core->IsAllowedPoint(point) ||
                             BoardMechanics().IsThereBorderBetween(_points[0], point);
        if (refused) {
            if (gloveOpen)
                ClearGlove();
            else
                CantGoShake(point);
            return;
        }
    }
    AbstractToken* token = b->GetToken(point);
    if (token && !token->IsInteractive()) token->OnNonInteractiveShakeEvent();
    if (_points.size() == 1) {
        if ((token && (token->IsMoving() || !token->IsInteractive())) || BoardMechanics().IsUnderCover(point)) {
            CantGoShake(point);
            return;
        }
        // An empty cell is accepted only as the second one, so a token can be moved into a gap but
        // a gap can't be picked up.
        if (!token) _points.push_back(point);
    }
    if (_points.size() <= 1 && token && !token->IsMoving() && token->IsInteractive()) _points.push_back(point);
    if (_points.size() == 2) DoSwap();
}

void ClassicM3Control::DoSwap() {
    if (auto* swap = swapTokensHandler.Get()) swap->SwapTokens(_points);
    // Set even without a swap handler, so further drags of this gesture do nothing.
    _doneSwap = true;
}

void ClassicM3Control::CantGoShake(GridPoint point) {
    if (_points.empty()) return;
    const GridPoint held = _points[0];
    // The shake gets the refused direction as an offset: held (2,3) and target (3,3) give (1,0).
    if (AbstractToken* token = board ? board->GetToken(held) : nullptr) token->CantGoShake(point - held);
    _doneSwap = true;
}

void ClassicM3Control::OnUp(GridPoint point, Vec3 worldPosition) {
    M3Core* core = m3Core.Get();
    if (!core || IsGoalsComplete() || !core->ReadyToActivateTokens.Empty()) return;
    auto* ui = core->UIController();
    // A booster is used only when the finger lifts on the cell it pressed; other releases continue
    // to the ordinary checks below.
    if (ui && ui->IsPopViewOpen() && point == _startPoint) {
        ApplyPickaxeBooster(*this, point);
        return;
    }
    if (ui && ui->IsGloveViewOpen() && point == _startPoint) {
        GloveTap(*this, point);
        return;
    }
    const Vec3 diff = _startPosition - worldPosition;
    if (_doneSwap) return;
    // A flick or tap must end on the one held cell; movement into another cell is OnDrag's work.
    if (_points.size() != 1 || _points[0] != point) return;
    if (std::sqrt(diff.x * diff.x + diff.y * diff.y + diff.z * diff.z) > FlickDistance) {
        TrySwapByGesture(point, diff);
        return;
    }
    if (IsOKForBombActivation(point))
        ActivateBombByDoubleClick(point);
    else
        core->Select(point);
    // Recorded after the double tap test, so that the test compares with the previous tap and not
    // with this one.
    _lastUpTicks = Platform::UtcClock::Ticks();
    _prevPoint = point;
}

void ClassicM3Control::TrySwapByGesture(GridPoint point, Vec3 diff) {
    // The longer axis wins and a tie goes to the vertical one. A diff of (-0.6, 0.2) selects row
    // 1, where x below zero picks E.
    const int dirIndex = std::fabs(diff.x) > std::fabs(diff.y) ? 1 : 0;
    for (int mainIndex = 0; mainIndex < 2; ++mainIndex) TrySwapOneByGesture(diff, point, dirIndex, mainIndex);
}

void ClassicM3Control::TrySwapOneByGesture(Vec3 diff, GridPoint point, int dirIndex, int mainIndex) {
    const auto row = static_cast<std::size_t>(dirIndex);
    const auto column = static_cast<std::size_t>(mainIndex);
    if (Functions[row][column](diff)) AddPoint(point + Directions[row][column]);
}

bool ClassicM3Control::IsOKForBombActivation(GridPoint point) {
    return singleClickBomb ? IsSingleClickRegistered(point) : IsDoubleClickRegistered(point);
}

bool ClassicM3Control::IsSingleClickRegistered(GridPoint point) {
    AbstractToken* token = board ? board->GetInteractiveToken(point) : nullptr;
    return token && token->IsNormalBomb();
}

bool ClassicM3Control::IsDoubleClickRegistered(GridPoint point) {
    const std::int64_t elapsed = Platform::UtcClock::Ticks() - _lastUpTicks;
    // The token's kind is not tested here. ActivateBombByDoubleClick ignores anything but a normal
    // bomb, so a quick second tap on a plain token doesn't select it either.
    return elapsed <= DoubleTapTicks && _startPoint == point && _startPoint == _prevPoint;
}

bool ClassicM3Control::OnMessage(std::string_view name, const std::any& arg) {
    if (name != "ActivateBombByDoubleClick") return ControlBehaviour::OnMessage(name, arg);
    // The pointer form of any_cast gives null for another argument type instead of throwing, and
    // the message then counts as unhandled.
    const auto* point = std::any_cast<GridPoint>(&arg);
    if (!point) return false;
    ActivateBombByDoubleClick(*point);
    return true;
}

void ClassicM3Control::ActivateBombByDoubleClick(GridPoint point) {
    StopWaitingForHint();
    StopHintAnimation();
    Board* b = board.Get();
    M3Core* core = m3Core.Get();
    if (!b || !core) return;
    // Once the goals are complete the bomb is looked up as a token that isn't moving rather than
    // an interactive one; FinalDetonate sets off the remaining bombs through this path.
    AbstractToken* token = IsGoalsComplete() ? b->GetNotMovingToken(point) : b->GetInteractiveToken(point);
    if (!token || !token->IsNormalBomb()) return;
    auto context = NewBlastContext(token);
    context->byPlayer = true;
    if (auto* pop = popTokensHandler.Get()) pop->PopTokens(context);
    core->IncStep();
    // There is no swap partner, so the bomb is passed as both tokens.
    M3Core::OnSwapComplete(token, token);
}

}  // namespace Quorvane::Match3::Control
