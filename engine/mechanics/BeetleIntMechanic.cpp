/*
 * Holds one token's beetle as a value of 0 or 1, with its drawing, saving and hopping.
 * Construction gives the puzzle its beetle goal and field limit and listens for the token's
 * removal by a pop. Activate calls Jump, which moves the beetle by setting the value on another
 * token to 1 and here to 0. The goal therefore counts a beetle at the token where it is popped,
 * not where it first appeared.
 */
#include "engine/mechanics/BeetleIntMechanic.h"

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/BeetleMechanicNode.h"
#include "engine/mechanics/OverlayParts.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

const std::string kPart = "beetle";

// A puzzle that shows beetles has a Beetles goal: a beetle put on a token without one makes it.
void EnforceTarget(M3Core& core) {
    for (const auto& target : core.targets)
        if (target && target->Type() == PuzzleTargetType::Beetles) return;
    core.targets.push_back(PuzzleTargetInst::NewByType(PuzzleTargetType::Beetles, 5));
    core.UpdateTargetsView();
    M3Core::MarkEditorDirty();
}

}  // namespace

BeetleIntMechanic::BeetleIntMechanic(AbstractToken* token) : AbstractTokenIntMechanic(token) {
    // Without a real token nothing is registered, so the puzzle's goals and the core's mechanics
    // stay untouched.
    if (!token || Is<EmptyToken>(token)) return;
    if (M3Core* core = M3Core::Instance()) {
        EnforceTarget(*core);
        JsonIntMap values;
        // BeetleMechanicNode::Activate reads this back as the cap on beetles on the board.
        values.insert_or_assign("maxOnField", 3);
        core->AddJsonMechanic("Beetle", std::make_shared<JsonMechanic>(values));
    }
    _tokenEvents.Add(token->OnRemovedByPopEvent, [this] { OnRemovedByPop(); });
}

void BeetleIntMechanic::OnRemovedByPop() {
    // After a hop the old token still has this handler, but its value is 0, so popping it adds
    // nothing to the goal.
    if (_intValue <= 0) return;
    M3Core* core = M3Core::Instance();
    if (core && core->PuzzleValues()) core->PuzzleValues()->IncTarget(PuzzleTargetType::Beetles, TokenColor::All, 1);
}

void BeetleIntMechanic::Toggle() {
    _intValue = (_intValue + 1) % 2;
    UpdateMechanicView();
    M3Core::MarkEditorDirty();
}

void BeetleIntMechanic::Clear() {
    AbstractTokenIntMechanic::Clear();
    _tokenEvents.Clear();
}

void BeetleIntMechanic::UpdateMechanicView() {
    if (!Token) return;
    if (_intValue <= 0) {
        OverlayParts::Remove(*Token, kPart);
        return;
    }
    if (BeetleMechanicNode* node = BeetleMechanicNode::Instance())
        OverlayParts::Show(*Token, kPart, node->Beetle, -0.101f);
}

void BeetleIntMechanic::SetArgs(JsonArgs& args) {
    // At 0 no record is written, and loading a token without a record leaves its value as it was.
    if (_intValue == 0) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void BeetleIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    if (const JsonIntMap* record = OverlayArgs::Record(args, MechanicKey(), {"level"}, {"level"}, Token))
        _intValue = OverlayArgs::Clamp(record->at("level"), 0, 1, MechanicKey(), Token);
}

void BeetleIntMechanic::Jump() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    // A beetle whose token has left the board since it was queued stays with the goal it was counted for.
    if (!board || !Token || _intValue <= 0 || board->GetToken(Token->Point) != Token) return;
    // The first call makes the counter 1 and waits; the second makes it 2 and tries to hop. A try
    // that finds no landing keeps the counter, so the next call tries again without a new wait.
    if (++_counter < NumberOfMovesForJump) return;
    static const std::array<GridPoint, 8> kDirections{GridPoint::N,  GridPoint::E,  GridPoint::S,  GridPoint::W,
                                                      GridPoint::NE, GridPoint::SE, GridPoint::SW, GridPoint::NW};
    AbstractToken* landing = nullptr;
    // Here d is the distance along one of eight straight lines, a diagonal step counting as one.
    // All directions are tried at distance 1 before any at 2, so the landing is the nearest, and
    // the shuffle decides between equals.
    for (int d = 1; d <= 4 && !landing; ++d) {
        std::array<GridPoint, 8> order = kDirections;
        Platform::Shuffle(order);
        for (const GridPoint& direction : order) {
            AbstractToken* candidate = board->GetToken(Token->Point + direction * d);
            if (Is<SimpleToken>(candidate) && (*candidate)["Beetle"] == 0) {
                landing = candidate;
                break;
            }
        }
    }
    if (!landing) return;
    _counter = 0;
    landing->SetLevel("Beetle", 1);
    SetIntValue(0);
    Platform::SceneObject* part = OverlayParts::Find(*landing, kPart);
    if (!part) return;
    // The new part already sits in its final place. That local position is kept, the part is put
    // at the old token, and the tween brings it home in one second, so the two parts look like one
    // moving beetle.
    const Platform::Vec3 home = part->Node().LocalPosition();
    Platform::Vec3 from = Token->Node().Position();
    from.z -= 0.1f;
    part->Node().SetPosition(from);
    Platform::DOLocalMove(part->Node(), home, 1.0f);
}

}  // namespace Quorvane::Match3
