/*
 * Carries a number of extra moves and pays them out when popped. SetIntValue is the way in for the
 * number, from loading and from clearing alike, and keeps the label in step with it. The pop
 * itself raises the core's move limit, while the removal takes the piece out of the model at once
 * and lets its object fly to the moves counter before it goes back to the pool.
 */
#include "engine/pieces/MovesAdditionToken.h"

#include <algorithm>
#include <string>

#include "engine/core/FlightTweens.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

// Runs when the flight's tween is killed. The reference, the core and the pool are all checked
// again, since any of them may be gone by then.
void OnMovesFlightLanded(const Platform::Ref<AbstractToken>& held) {
    M3Core* core = M3Core::Instance();
    if (AbstractToken* token = held.Get(); token && core && core->Pool) core->Pool->Despawn(&token->Object());
}

}  // namespace

void MovesAdditionToken::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        MovesText = text->GetComponent<Platform::TextLabel>();
}

// A value of 0 becomes 1 and 120 becomes 99, shown as "+99".
void MovesAdditionToken::SetIntValue(int value) {
    _intValue = std::clamp(value, 1, 99);
    if (MovesText) MovesText->SetText("+" + std::to_string(_intValue));
}

JsonArgs MovesAdditionToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(MovesKey, _intValue);
    return args;
}

void MovesAdditionToken::Clear() {
    AbstractToken::Clear();
    // Goes through SetIntValue rather than the field so that a reused piece does not keep its old
    // label.
    SetIntValue(1);
}

void MovesAdditionToken::LoadArgsImpl(const JsonArgs& args) {
    if (const int* moves = args.ints.get(MovesKey))
        SetIntValue(PieceUtils::ClampLoaded(*moves, 1, 99, TypeName(), MovesKey));
}

// Joins the victims whatever was popped beside it, with no test of the popped token.
void MovesAdditionToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void MovesAdditionToken::OnPop() {
    if (MovesAdditionMechanicNode* node = MovesAdditionMechanicNode::Instance()) PieceUtils::Play(node->CrackSound);
    M3Core* core = Core();
    if (!core) return;
    // The limit must change before the view is refreshed: with 20 moves and a "+3" piece, the view
    // is updated with the limit already at 23.
    core->maxSteps += _intValue;
    core->UpdateStepsView();
}

void MovesAdditionToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    // Comes before the flight, so the piece no longer counts in the model while its picture is
    // still travelling.
    RemoveFromModelByPop(false);
    PieceUtils::PlaySavedSound();
    M3Core* core = Core();
    const Platform::Vec3 target = core ? core->GetStepsTarget() : Platform::Vec3(0, 0, 0);
    // The callback holds a reference of its own instead of a bare this, because it runs long after
    // this method has returned.
    Platform::Ref<AbstractToken> held(this);
    Utils::FlightTweens::BezierPathTween(Node(), target, false, 1.5f).OnKill([held] { OnMovesFlightLanded(held); });
}

void MovesAdditionToken::Fade(float target, float duration, float delay) {
    AbstractToken::Fade(target, duration, delay);
    if (MovesText) Platform::DOFade(*MovesText, target, duration).SetDelay(delay);
}

}  // namespace Quorvane::Match3
