/*
 * A mushroom is turned over by its first pop and leaves the board only together with the others.
 * Each flip and each completed move runs the same static check, which removes all mushrooms once
 * none is still top side up. The check keeps no state of its own: it reads the board's tokens
 * afresh every time, and marks the emptied columns for gravity.
 */
#include "engine/pieces/AmanitaToken.h"

#include <vector>

#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
constexpr const char* kLevelKey = "Level";
}

void AmanitaToken::Awake() {
    AbstractToken::Awake();
    top = Object().FindChild("Scaler/Top");
    upsideDown = Object().FindChild("Scaler/Down");
}

void AmanitaToken::Init() {
    AbstractToken::Init();
    // The node listens for completed moves; it must exist once a mushroom is on the board.
    AmanitaMechanicNode::Instance();
}

// The flag holds the state and the two child objects only show it, so the rules still work when a
// child is absent.
void AmanitaToken::SetView(bool isTop) {
    _isTop = isTop;
    if (top) top->SetActive(isTop);
    if (upsideDown) upsideDown->SetActive(!isTop);
}

bool AmanitaToken::IsTop() const {
    return _isTop;
}

JsonArgs AmanitaToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kLevelKey, IntValue());
    return args;
}

void AmanitaToken::Clear() {
    AbstractToken::Clear();
    SetView(true);
}

void AmanitaToken::LoadArgsImpl(const JsonArgs& args) {
    // A stored 2 means top side up and 1 means turned over. Without the key the present side is
    // kept.
    if (const int* level = args.ints.get(kLevelKey))
        SetView(PieceUtils::ClampLoaded(*level, 1, 2, TypeName(), kLevelKey) == 2);
}

void AmanitaToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    // Added whichever side is up; OnPop decides whether the hit has any effect.
    victims.Add(this);
}

void AmanitaToken::OnPop() {
    // A mushroom already turned over ignores further pops, so debris, sound and the board check
    // come once per flip.
    if (!IsTop()) return;
    SetView(false);
    if (AmanitaMechanicNode* node = AmanitaMechanicNode::Instance()) ShowDebrisTween(node->Debris);
    if (NutMechanicNode* nuts = NutMechanicNode::Instance()) PieceUtils::Play(nuts->NutCrackSound);
    // This may have been the last one standing, so the board is checked without waiting for the
    // move to complete. It stays the last statement because the check can remove this very
    // mushroom.
    AmanitaMechanicNode::OnMoveCompleted("");
}

std::vector<NodeField> AmanitaMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"Debris", &Debris, nullptr, PoolIt{30}},
    };
}

void AmanitaMechanicNode::OnEnable() {
    // The handler calls a static method and captures nothing, so it does not hold on to the node.
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([](const std::string& source) { OnMoveCompleted(source); });
}

void AmanitaMechanicNode::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
}

void AmanitaMechanicNode::OnMoveCompleted(const std::string&) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    std::vector<AmanitaToken*> mushrooms;
    for (const auto& [point, token] : board->Tokens())
        if (auto* mushroom = As<AmanitaToken>(token)) {
            // One mushroom still top side up ends the whole check: with two of three turned over,
            // none is removed.
            if (mushroom->IsTop()) return;
            mushrooms.push_back(mushroom);
        }
    // Removal waits until the walk is over, so the token collection is not changed while it is
    // being iterated.
    for (AmanitaToken* mushroom : mushrooms) {
        // The column is read first, so the mushroom is not touched after it has left the board.
        const int column = mushroom->Point.x;
        board->RemoveToken(mushroom);
        // Two mushrooms in one column mark the same key, so the column is listed once.
        if (auto* gravity = core->Gravity.Get()) gravity->TEST_MarkedForFallDown.insert_or_assign(column, true);
    }
}

}  // namespace Quorvane::Match3
