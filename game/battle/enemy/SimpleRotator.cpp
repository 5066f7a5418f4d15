/*
 * Turns the object's node by rotationSpeed times the frame's time, which keeps the spin
 * independent of the frame rate: at 10, a frame of 0.1 s takes 1 degree off the z rotation.
 */
#include "game/battle/enemy/SimpleRotator.h"

#include "game/shell/GameNodeFields.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

void SimpleRotator::Update() {
    Platform::SceneNode& node = Node();
    node.SetLocalRotationZ(node.LocalRotationZ() - rotationSpeed * Platform::FrameClock::DeltaTime());
}

void SimpleRotator::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "rotationSpeed", rotationSpeed);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
