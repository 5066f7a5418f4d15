// A decorative spin of an enemy's part about the z axis, clockwise. A component of an enemy's template (the shots
// have a rotator of their own under the same short name, so templates name this one by its full name).
#pragma once

#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

class SimpleRotator : public Platform::SceneComponent {
    PLATFORM_TYPE(SimpleRotator, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.Enemy.SimpleRotator")

public:
    float rotationSpeed = 10;  // degrees per second

    void Configure(const Platform::Json& description) override;

protected:
    void Update() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
