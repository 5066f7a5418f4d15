// A small flight tween of the weapons: a pooled picture flies to a point and goes back to the board's pool. Static.
#pragma once

#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon {

class WeaponUtils {
public:
    /// Moves the object to `target` in 0.15 s, linear; the sequence's id is the object's node. When the sequence is
    /// killed (also when it completes) the object returns to the board's pool.
    static Platform::Sequence DoSimpleFly(Platform::SceneObject& object, Platform::Vec3 target,
                                          Platform::GridPoint startPoint);
};

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
