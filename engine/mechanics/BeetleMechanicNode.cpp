/*
 * Listens for completed moves, queues the beetles for their hops and, on its own turn in the
 * queue, may put one new beetle on a random plain token. The board is scanned again in Activate,
 * because the steps run before it can change which tokens carry beetles.
 */
#include "engine/mechanics/BeetleMechanicNode.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/BeetleIntMechanic.h"
#include "platform/grid/Collections.h"

namespace Quorvane::Match3 {

std::vector<NodeField> BeetleMechanicNode::Fields() {
    return {
        {"Beetle", &Beetle, nullptr, PoolIt{}},
    };
}

void BeetleMechanicNode::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { OnMoveCompleted(source); });
}

void BeetleMechanicNode::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
}

void BeetleMechanicNode::OnMoveCompleted(const std::string&) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (const auto& [point, token] : board->Tokens()) {
        if (!token || (*token)["Beetle"] <= 0) continue;
        if (auto* beetle = dynamic_cast<BeetleIntMechanic*>(token->TryGetMechanic("Beetle")))
            core->ReadyToActivateTokens.Add(beetle);
    }
    core->ReadyToActivateTokens.Add(this);
}

void BeetleMechanicNode::Activate() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    int onField = 0;
    for (const auto& [point, token] : board->Tokens())
        if (token && (*token)["Beetle"] > 0) ++onField;
    // The field limit is registered when a BeetleIntMechanic is made for a token; without that
    // entry nothing spawns.
    if (!core->Mechanics.contains("Beetle")) return;
    const int max = core->GetMechanicValue("Beetle", "maxOnField");
    PuzzleTargetInst* goal = nullptr;
    for (const auto& target : core->targets)
        if (target && target->Type() == PuzzleTargetType::Beetles) {
            goal = target.get();
            break;
        }
    if (!goal) return;
    const int collected =
        core->PuzzleValues() ? core->PuzzleValues()->GetValue(PuzzleTargetType::Beetles, TokenColor::All) : 0;
    // Beetles already on the board count towards what the goal still needs. With a goal of 5, 3
    // collected and a limit of 3, one beetle on the board allows another, but two do not, since 5
    // - 3 = 2.
    if (onField >= max || onField >= goal->amount - collected) return;
    std::vector<AbstractToken*> free;
    // The candidates are gathered first, so the level is set only after the walk over the board's
    // tokens has ended.
    for (const auto& [point, token] : board->Tokens())
        if (Is<SimpleToken>(token) && (*token)["Beetle"] == 0) free.push_back(token);
    Platform::Shuffle(free);
    if (!free.empty()) free.front()->SetLevel("Beetle", 1);
}

}  // namespace Quorvane::Match3
