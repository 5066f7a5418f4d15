/*
 * Runs the ivy's turn after a player's move and lowers ivy when its cell is popped. A completed
 * move only queues the node with the core; the core later calls Activate, so pops in between can
 * still set KilledIvy and cancel the turn. Activate gathers the ivies able to act, then picks up
 * to two actions at random.
 */
#include "engine/mechanics/IvyMechanicNode.h"

#include <string>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/IvyCellIntMechanic.h"
#include "platform/grid/Collections.h"

namespace Quorvane::Match3 {

namespace {

IvyCellIntMechanic* IvyOf(CellController* cell) {
    return cell ? dynamic_cast<IvyCellIntMechanic*>(cell->TryGetMechanic("Ivy")) : nullptr;
}

}  // namespace

std::vector<NodeField> IvyMechanicNode::Fields() {
    return {
        {"Covers", nullptr, &Covers, PoolIt{}},
        {"Fixators", nullptr, &Fixators, PoolIt{}},
    };
}

void IvyMechanicNode::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) { OnMoveCompleted(); });
    _popToken = CellController::OnPopEvent.Subscribe(
        [](CellController* cell, Control::PopContext* context) { OnPopEvent(cell, context); });
}

void IvyMechanicNode::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    CellController::OnPopEvent.Unsubscribe(_popToken);
    _moveToken = _popToken = 0;
    // The core's queue holds a pointer to this node, so a turn still waiting is withdrawn before
    // the node goes.
    if (M3Core* core = M3Core::Instance()) core->ReadyToActivateTokens.Remove(this);
}

void IvyMechanicNode::OnMoveCompleted() {
    if (M3Core* core = M3Core::Instance()) core->ReadyToActivateTokens.Add(this);
}

void IvyMechanicNode::OnPopEvent(CellController* cell, Control::PopContext* /*context*/) {
    if (!cell || (*cell)["Ivy"] <= 0) return;
    cell->SetLevel("Ivy", (*cell)["Ivy"] - 1);
    // Any lost level counts as hurt, even 2 to 1, where ivy remains.
    KilledIvy = true;
    M3Core::UpdateTarget(PuzzleTargetType::Ivy, false, false, false);
    if (M3Core* core = M3Core::Instance()) core->UpdateTargetsView();
}

void IvyMechanicNode::Activate() {
    if (KilledIvy) {
        // The flag is used up here, so one hurt costs the ivy one turn.
        KilledIvy = false;
        return;
    }
    // Emptied before the board check, so cells from an earlier turn don't linger when there is no
    // board.
    iviesThanCanEat.clear();
    iviesThanCanGrow.clear();
    Board* board = CellLayerParts::BoardOf();
    if (!board || !board->HasCells()) return;
    for (const auto& [point, cell] : board->Cells()) {
        IvyCellIntMechanic* ivy = IvyOf(cell);
        if (!ivy || ivy->IntValue() <= 0) continue;
        if (ivy->CanEat()) iviesThanCanEat.push_back(cell);
        // One ivy can be in both lists. They are filled before anything acts, so ivy grown this
        // turn doesn't act until a later one.
        if (ivy->CanGrow()) iviesThanCanGrow.push_back(cell);
    }
    enum class Action { Eat, Grow };
    std::vector<Action> actions;
    // Each kind offers at most two actions, so numbers alone don't decide. Five eaters and one
    // grower give Eat, Eat, Grow; two of the three are played, and the growth is left out one time
    // in three.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, iviesThanCanEat.size()); ++i) actions.push_back(Action::Eat);
    for (std::size_t i = 0; i < std::min<std::size_t>(2, iviesThanCanGrow.size()); ++i)
        actions.push_back(Action::Grow);
    Platform::Shuffle(actions);
    // The lists stay as built: the same ivy may act twice.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, actions.size()); ++i) {
        std::vector<CellController*>& list = actions[i] == Action::Eat ? iviesThanCanEat : iviesThanCanGrow;
        Platform::Shuffle(list);
        // An action exists only if its list had an entry, so front() is valid.
        IvyCellIntMechanic* ivy = IvyOf(list.front());
        if (!ivy) continue;
        if (actions[i] == Action::Eat)
            ivy->Eat();
        else
            ivy->Grow();
    }
}

}  // namespace Quorvane::Match3
