// Tools of the character test scene: keys that play a character's three attacks, a mouse click that plays a ranged
// swoosh, and a node that slides back along its right axis on a key. Components placed in test scenes by hand.
#pragma once

#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneComponent.h"

class AnimController;
class RangedSwoosh;
namespace Platform {
class SceneObject;
}

class KeyboardInput1 : public Platform::SceneComponent {
    PLATFORM_TYPE(KeyboardInput1, Platform::SceneComponent, "KeyboardInput1")

public:
    Platform::KeyCode AttackKey = Platform::KeyCode::Digit1;
    Platform::KeyCode Attack2Key = Platform::KeyCode::Digit2;
    Platform::KeyCode Attack3Key = Platform::KeyCode::Digit3;
    Platform::Ref<::AnimController> AttackTarget;
    Platform::Ref<::AnimController> AnimController;

protected:
    /// The first of the three keys that went down this frame plays its attack on the target.
    void Update() override;
};

class SwooshTriggerTest : public Platform::SceneComponent {
    PLATFORM_TYPE(SwooshTriggerTest, Platform::SceneComponent, "SwooshTriggerTest")

public:
    Platform::Ref<RangedSwoosh> _rangedSwoosh;
    Platform::Ref<Platform::SceneObject> _target;

protected:
    /// A press of the primary mouse button plays the swoosh toward the target.
    void Update() override;
};

class TransRightVec : public Platform::SceneComponent {
    PLATFORM_TYPE(TransRightVec, Platform::SceneComponent, "TransRightVec")

public:
    static constexpr float kSlideTime = 2.5f;

protected:
    /// The key L slides the node back along its right axis (against the facing of its x scale) over 2.5 s.
    void Update() override;
};
