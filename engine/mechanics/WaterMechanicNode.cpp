/*
 * Connects the water mechanic to the core's events for as long as the node is enabled. Puzzle
 * loading, steps and fixed updates are passed on to the ArrowController, and a borders event
 * redraws the outline cell by cell. A completed move adds no bobbers itself: it puts the node into
 * the core's ReadyToActivateTokens, and the later Activate counts the pads and fills some.
 * OnDisable has to undo each subscription OnEnable makes, since the handlers capture this node.
 */
#include "engine/mechanics/WaterMechanicNode.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/mechanics/ArrowCellIntMechanic.h"
#include "engine/mechanics/CellLayerParts.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"

namespace Quorvane::Match3 {

// Each name is bound to one target: a single template, a list of templates, or, in the last place,
// the sound clip.
std::vector<NodeField> WaterMechanicNode::Fields() {
    return {
        {"WaterBorders", nullptr, &WaterBorders, PoolIt{}},
        {"WaterOutCorners", nullptr, &WaterOutCorners, PoolIt{}},
        {"WaterRightInCorners", nullptr, &WaterRightInCorners, PoolIt{}},
        {"ArrowMark", &ArrowMark, nullptr, PoolIt{}},
        {"Lilly", &Lilly, nullptr, PoolIt{}},
        {"GlassBlockToken", &GlassBlockToken, nullptr, PoolIt{}},
        {"GlassBlockToken2", &GlassBlockToken2, nullptr, PoolIt{}},
        {"Bobber", &Bobber, nullptr, PoolIt{}},
        {"Bobbers", &Bobbers, nullptr, std::nullopt},
        {"ArrowMoveSwoosh", nullptr, nullptr, std::nullopt, &ArrowMoveSwoosh},
    };
}

void WaterMechanicNode::OnEnable() {
    M3Core* core = M3Core::Instance();
    // Inside the class the plain name ArrowController means the member, so the type has to be
    // written with its namespace.
    ArrowController = std::make_unique<Quorvane::Match3::ArrowController>(core);
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) {
        // The core is looked up again when the event fires instead of being captured, so the
        // handler does not depend on the instance seen in OnEnable.
        if (M3Core* c = M3Core::Instance()) c->ReadyToActivateTokens.Add(this);
    });
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] {
        if (ArrowController) ArrowController->UpdateChains();
    });
    _stepToken = M3Core::IncStepEvent.Subscribe([this] {
        if (ArrowController) ArrowController->IncSwaps();
    });
    _fixedToken = M3Core::FixedUpdateEvent.Subscribe([this] {
        if (ArrowController) ArrowController->TryMoveByArrows();
    });
    _bordersToken = M3Core::VisualBordersUpdateEvent.Subscribe([this] { UpdateWaterBorders(); });
}

void WaterMechanicNode::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    M3Core::IncStepEvent.Unsubscribe(_stepToken);
    M3Core::FixedUpdateEvent.Unsubscribe(_fixedToken);
    M3Core::VisualBordersUpdateEvent.Unsubscribe(_bordersToken);
    _moveToken = _loadedToken = _stepToken = _fixedToken = _bordersToken = 0;
    // Comes after the unsubscribing, so no event handler reaches the controller once it is
    // cleared. The object itself stays until the next OnEnable replaces it.
    if (ArrowController) ArrowController->Clear();
    // Withdraws an activation still waiting from the last move; otherwise the queue would keep a
    // pointer to a disabled node.
    if (M3Core* core = M3Core::Instance()) core->ReadyToActivateTokens.Remove(this);
}

void WaterMechanicNode::UpdateWaterBorders() {
    Board* board = CellLayerParts::BoardOf();
    if (!board || !board->HasCells()) return;
    // Empty cells, cells without an "ArrowCell" mechanic and mechanics of another type are passed
    // over.
    for (const auto& [point, cell] : board->Cells())
        if (auto* water = cell ? dynamic_cast<ArrowCellIntMechanic*>(cell->TryGetMechanic("ArrowCell")) : nullptr)
            water->UpdateWaterBorders();
}

void WaterMechanicNode::Activate() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    std::vector<IBobberPad*> empty;
    int carrying = 0;
    for (const auto& [point, token] : board->Tokens()) {
        auto* pad = dynamic_cast<IBobberPad*>(token);
        if (!pad) continue;
        // One walk gathers both numbers the top-up needs: how many pads carry a bobber now, and
        // which pads could take one.
        if (pad->HasBobber()) ++carrying;
        if (pad->IsEmpty()) empty.push_back(pad);
    }
    // The lookup may find no entry, or an entry holding a null setting; both mean the puzzle has
    // no bobbers.
    const auto* setting = core->Mechanics.get("Bobbers");
    if (!setting || !*setting) return;
    const int* maxOnField = (*setting)->Values.get("maxOnField");
    if (!maxOnField) {
        Platform::Log::WarningOnce("Bobbers: the puzzle setting has no maxOnField; no bobbers are added");
        return;
    }
    std::shared_ptr<PuzzleTargetInst> goal;
    for (const auto& target : core->targets)
        if (target && target->Type() == PuzzleTargetType::Bobbers) {
            goal = target;
            break;
        }
    if (!goal) return;
    const int collected = core->PuzzleValues() ? core->PuzzleValues()->GetValue(PuzzleTargetType::Bobbers, TokenColor::All) : 0;
    // What the goal still lacks, before the bobbers already on the pads are taken off. With a goal
    // of 10 and 6 collected, need is 4.
    const int need = goal->amount - collected;
    // Past this line both differences used below are positive, so the upper bound given to
    // std::clamp cannot fall under its lower bound of 0.
    if (carrying >= *maxOnField || carrying >= need) return;
    // Shuffling the list and then taking its first entries spreads the bobbers without choosing a
    // pad twice.
    Platform::Shuffle(empty);
    // Limited by the goal, the free pads and the field maximum. With need 4, 1 carrying, 5 empty
    // pads and a maximum of 3, it is 3 held to min(5, 2), so 2 are added.
    const int count = std::clamp(need - carrying, 0, std::min(static_cast<int>(empty.size()), *maxOnField - carrying));
    for (int i = 0; i < count; ++i) empty[static_cast<std::size_t>(i)]->AddBobber();
}

}  // namespace Quorvane::Match3
