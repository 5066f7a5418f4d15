// Where a battle unit's damage numbers show: three slots around the animation's number origin, each taken for 0.7 s
// after a number, and the number, blood and label of one hit. Added to every unit in battle; owned by the unit's
// object.
#pragma once

#include <array>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

class AnimController;

namespace Platform {
class SceneObject;
}

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnightDamageDisplay : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightDamageDisplay, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.VeskKnightDamageDisplay")

public:
    static constexpr float kCooldown = 0.7f;

    Platform::Ref<AnimController> animController;
    std::array<float, 3> positionCooldowns{0, 0, 0};  // seconds each slot stays taken

    /// The first slot (0, 1, 2) whose cooldown is over; slot 0 when all are taken.
    int GetFreePositionIndex() const;
    /// Slot 0 at the number origin, slot 1 50 right and 62.5 up of it, slot 2 62.5 left and 50 up.
    Platform::Vec3 GetPositionByIndex(int index) const;
    void SetCooldown(int index);
    /// The pooled number in a free slot, the blood of the hit, and the label with the icon.
    void PlayTakeDamageAnimations(int damage, Platform::SceneObject* icon, Platform::SceneObject* attacker);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight
