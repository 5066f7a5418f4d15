/*
 * Turns two core events into honey work: a completed move queues a honey token for activation, and
 * a border update redraws the honey outlines. The handlers are static and look up the core and its
 * board at each event, doing nothing when either is missing. killedHoney links this node to
 * HoneyToken, which sets it on a pop and clears it when it skips a spread.
 */
#include "engine/pieces/HoneyMechanicNode.h"

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/HoneyToken.h"

namespace Quorvane::Match3 {

std::vector<NodeField> HoneyMechanicNode::Fields() {
    return {
        {"GooBorders", nullptr, &GooBorders, PoolIt{}},
        {"GooRightInCorners", nullptr, &GooRightInCorners, PoolIt{}},
        {"GooOutCorners", nullptr, &GooOutCorners, PoolIt{}},
        {"Debris", &Debris, nullptr, PoolIt{30}},
        {"JarToken", &JarToken, nullptr, PoolIt{}},
        {"Token", &Token, nullptr, PoolIt{}},
        {"CombToken", &CombToken, nullptr, PoolIt{}},
        {"Goo", &Goo, nullptr, std::nullopt},
        {"Step", nullptr, nullptr, std::nullopt, &Step},
    };
}

void HoneyMechanicNode::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([](const std::string& source) { OnMoveCompleted(source); });
    _bordersToken = M3Core::VisualBordersUpdateEvent.Subscribe([] { UpdateHoneyBorders(); });
}

void HoneyMechanicNode::OnDisable() {
    // The flag is static and outlives the node, so a pop late in one puzzle would otherwise hold
    // back the first spread of the next.
    killedHoney = false;
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    M3Core::VisualBordersUpdateEvent.Unsubscribe(_bordersToken);
    _moveToken = _bordersToken = 0;
}

void HoneyMechanicNode::OnMoveCompleted(const std::string&) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (const auto& [point, token] : board->Tokens())
        if (auto* honey = As<HoneyToken>(token); honey && honey->IsFree()) {
            // One entry is enough, and which token it is does not matter: its Activate calls
            // IncHoney, which shuffles all free honey itself.
            core->ReadyToActivateTokens.Add(honey);
            return;
        }
}

void HoneyMechanicNode::UpdateHoneyBorders() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const std::vector<AbstractToken*> tokens = board->Tokens().values();
    for (AbstractToken* token : tokens)
        if (auto* honey = As<HoneyToken>(token)) honey->UpdateGooBorders();
}

}  // namespace Quorvane::Match3
