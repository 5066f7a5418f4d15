#include "game/battle/spell/TimedDamageArea.h"

#include <algorithm>

#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/unit/SkillUtils.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver {

void ColliderHandler::Awake() {
    if (!collider2D) collider2D = Object().GetComponent<Platform::Collider2D>();
}

void ColliderHandler::OnTriggerEnter2D(Platform::Collider2D& other) {
    if (AbstractProjectileCollisionSolver::IsEnemy(other)) overlappingList.emplace_back(&other);
}

void ColliderHandler::OnTriggerExit2D(Platform::Collider2D& other) {
    std::erase_if(overlappingList, [&other](const auto& ref) { return ref.Unchecked() == &other; });
}

void DamageByTime::Awake() {
    if (!colliderHandler) colliderHandler = Object().GetComponent<ColliderHandler>();
}

void DamageByTime::OnEnable() {
    _scheduled = StartRoutine(ExecuteLater());
}

void DamageByTime::OnDisable() {
    // The object's deactivation stops the routine too; this covers a component switched off alone.
    if (_scheduled) StopRoutine(_scheduled);
    _scheduled = {};
}

Platform::FrameRoutine DamageByTime::ExecuteLater() {
    co_await Platform::WaitSeconds(seconds);
    _scheduled = {};
    Execute();
}

void DamageByTime::Execute() {
    std::vector<Platform::Ref<VeskKnight>> units;
    if (const ColliderHandler* handler = colliderHandler.Get())
        for (const auto& ref : handler->List())
            if (const Platform::Collider2D* collider = ref.Get())
                if (VeskKnight* unit = AbstractProjectileCollisionSolver::GetKnightByCollider2D(*collider))
                    units.emplace_back(unit);
    VeskProjectile* shot = Object().GetComponent<VeskProjectile>();
    const int damage = shot ? shot->GetValue(App::AssetsCollections::SkillType::Damage) : 0;
    if (VeskReferences* references = VeskReferences::Instance())
        references->StartRoutine(Knight::SpecialSkill::SpecialSkillUtils::DamageMany(this, damage, units, false));
    Platform::Engine& engine = Platform::Engine::Instance();
    if (fx) engine.Instantiate(fx, Node().Position());
    if (shot)
        shot->Despawn();
    else
        Object().SetActive(false);
}

void DamageByTime::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "seconds", seconds);
    App::Node::NodeFields::ReadTemplate(d, "fx", fx);
}

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver
