/*
 * Keeps a direction that changes with each completed move and lets only the neighbour lying that
 * way hit the piece. MoveCompletedEvent drives OnMoveCompleted, which steps through MainDirections
 * and has SetDirection turn the arrow; OnNeighbourPop tests the same _direction, not the arrow's
 * angle, so the rule holds while the arrow is still turning.
 */
#include "engine/pieces/CompassToken.h"

#include <algorithm>

#include "engine/core/M3Core.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

// The clockwise order matters: OnMoveCompleted steps by index and UpdateView turns the index into
// an angle, so East is -90 and West -270 degrees.
const std::array<GridPoint, 4> CompassToken::MainDirections{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};

void CompassToken::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* child = Object().FindChild("Scaler/Arrow")) arrow = &child->Node();
}

void CompassToken::OnEnable() {
    AbstractToken::OnEnable();
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { OnMoveCompleted(source); });
}

void CompassToken::OnDisable() {
    // Ends the calls into this object, whose bare pointer the handler holds.
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
    AbstractToken::OnDisable();
}

void CompassToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Compass, true, true, false);
}

int CompassToken::DirectionIndex() const {
    const auto it = std::find(MainDirections.begin(), MainDirections.end(), _direction);
    return it == MainDirections.end() ? 0 : static_cast<int>(it - MainDirections.begin());
}

void CompassToken::Clear() {
    AbstractToken::Clear();
    _direction = GridPoint::N;
    if (arrow) {
        // A turn still running would go on moving the arrow after the reset below.
        if (Platform::Engine::Exists()) Platform::Engine::Instance().Tweens().Kill(arrow);
        arrow->SetLocalRotationZ(0.0f);
    }
}

void CompassToken::OnMoveCompleted(const std::string&) {
    // After West, index 3, comes (3 + 1) % 4 = 0, North again.
    SetDirection(MainDirections[static_cast<std::size_t>((DirectionIndex() + 1) % 4)]);
    if (CompassMechanicNode* node = CompassMechanicNode::Instance()) PieceUtils::Play(node->RotationSound);
}

void CompassToken::SetDirection(GridPoint direction) {
    _direction = direction;
    UpdateView();
}

void CompassToken::UpdateView() {
    if (!arrow) return;
    Platform::DOLocalRotate(*arrow, -90.0f * static_cast<float>(DirectionIndex()), 0.5f)
        .SetEase(Platform::EaseKind::OutBack);
}

void CompassToken::OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    // Compares the offset to the popped piece: at (3, 4) facing East, only a pop at (4, 4) hits.
    if (popped && popped->Point - Point == _direction) victims.Add(this);
}

void CompassToken::OnPop() {
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::Compass);
}

void CompassToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    if (CompassMechanicNode* node = CompassMechanicNode::Instance()) PieceUtils::Play(node->CollectedSound);
    PieceUtils::TakeOffAndFly(*this, Quorvane::Match3::PuzzleTargetType::Compass);
}

}  // namespace Quorvane::Match3
