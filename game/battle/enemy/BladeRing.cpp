/*
 * Turns an enemy's ring of blades and deals its damage. The rotator adds up the degrees turned and
 * destroys the ring's object once the limit is reached, while each blade reacts on its own to
 * colliders entering its trigger. Blades keep no record of whom they hit, and the damage is worked
 * out at the moment of contact.
 */
#include "game/battle/enemy/BladeRing.h"

#include <string>
#include <vector>

#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill {

namespace {

constexpr float kAttackShare = 12.0f;
constexpr float kBladeShare = 0.5f;

}  // namespace

void RoundProjectileRotator::Start() {
    Node().SetLocalPosition(Node().LocalPosition() + Platform::Vec3(0.0f, kRaise, 0.0f));
}

void RoundProjectileRotator::Update() {
    const float a = kDegreesPerSecond * Platform::FrameClock::DeltaTime();
    anglePassed += a;
    // The life is measured in degrees, not seconds: 360 at 150 a second lasts about 2.4 seconds.
    // The axis does not affect this count.
    if (anglePassed >= static_cast<float>(lifeTime)) Platform::Engine::Instance().Destroy(&Object());
    Node().SetLocalRotationZ(Node().LocalRotationZ() + a * axis.z);
}

void RoundProjectileRotator::Configure(const Platform::Json& d) {
    std::vector<float> turnAxis;
    App::Node::NodeFields::ReadValue(d, "axis", turnAxis);
    // Any other number of values leaves the axis as it was.
    if (turnAxis.size() == 3) axis = {turnAxis[0], turnAxis[1], turnAxis[2]};
    App::Node::NodeFields::ReadValue(d, "lifeTime", lifeTime);
}

int RoundProjectile::Damage() {
    const float base = static_cast<float>(VeskInsect::CurrentEnemyPower()) / kAttackShare;
    // Halves round to the even number: power 60 gives 60 / 12 x 0.5 = 2.5, so 2, while power 84
    // gives 3.5, so 4.
    return Platform::RoundHalfEven(base * kBladeShare);
}

void RoundProjectile::OnTriggerEnter2D(Platform::Collider2D& other) {
    using Spell::Projectile::BubbleCollisionSolver::AbstractProjectileCollisionSolver;
    if (!AbstractProjectileCollisionSolver::IsAlly(other)) return;
    VeskKnight* knight = AbstractProjectileCollisionSolver::GetKnightByCollider2D(other);
    if (!knight) return;
    const int damage = Damage();
    Platform::Log::Info(Object().Name() + " attacks " + knight->knightName + " dmg: " + std::to_string(damage));
    knight->TakeDamageByProjectile(damage);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::SpecialSkill
