/*
 * Builds the short flight of a pooled object and returns the object to the pool from the kill
 * callback, so an interrupted flight gives it back too.
 */
#include "game/battle/weapon/WeaponUtils.h"

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon {

Platform::Sequence WeaponUtils::DoSimpleFly(Platform::SceneObject& object, Platform::Vec3 target, Platform::GridPoint) {
    Platform::Sequence fly = Platform::Tweens::NewSequence();
    fly.Append(Platform::DOMove(object.Node(), target, 0.15f).SetEase(Platform::EaseKind::Linear));
    fly.SetId(&object.Node());
    // Holds a reference because the object may be gone when the sequence ends; the despawn is then
    // skipped.
    fly.OnKill([ref = Platform::Ref<Platform::SceneObject>(&object)] {
        Platform::SceneObject* obj = ref.Get();
        M3Core* core = M3Core::Instance();
        if (obj && core && core->Pool) core->Pool->Despawn(obj);
    });
    return fly;
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
