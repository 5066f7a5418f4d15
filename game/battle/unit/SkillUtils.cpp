/*
 * Deals one amount of damage to a list of units, if asked after plasma lines have announced it.
 * DamageMany is a frame routine that takes its host and targets as refs by value, because units
 * can vanish during its wait, and it tests each target again before the hit. The lines go through
 * DrawPlasmas, which calls DrawPlasmaLine once per unit still there.
 */
#include "game/battle/unit/SkillUtils.h"

#include "engine/core/FxUtils.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

Platform::FrameRoutine SpecialSkillUtils::DamageMany(Platform::Ref<Platform::SceneComponent> host, int damage,
                                                     std::vector<Platform::Ref<VeskKnight>> targets,
                                                     bool showPlasmaLines) {
    if (showPlasmaLines) {
        // The host is needed only for drawing: without it the wait and the damage still follow.
        // The cast drops fractions, so 1.0 gives 1, but 0.5 would give 0.
        if (const Platform::SceneComponent* from = host.Get())
            DrawPlasmas(*from, targets, static_cast<int>(kPlasmaSeconds));
        co_await Platform::WaitSeconds(kPlasmaSeconds);
    }
    if (auto* vesk = App::Node::Nodes::GetVesk())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(vesk->magicSound, 1.0f);
    for (const auto& target : targets)
        if (VeskKnight* unit = target.Get()) unit->TakeDamageByProjectile(damage);
}

void SpecialSkillUtils::DrawPlasmas(const Platform::SceneComponent& host,
                                    const std::vector<Platform::Ref<VeskKnight>>& targets, int interval) {
    const Platform::Vec3 start = host.Object().Node().Position() + Platform::Vec3(0.0f, kOverUnit, 0.0f);
    for (const auto& target : targets)
        if (const VeskKnight* unit = target.Get()) DrawPlasmaLine(start, *unit, interval);
}

void SpecialSkillUtils::DrawPlasmaLine(Platform::Vec3 start, const VeskKnight& target, int interval) {
    Platform::Vec3 end = target.Object().Node().Position() + Platform::Vec3(0.0f, kOverUnit, 0.0f);
    // Set after the offset, so the units' own depth has no effect.
    start.z = kPlasmaDepth;
    end.z = kPlasmaDepth;
    Quorvane::Match3::Utils::VFX::DrawPlasmaLine(start, end, static_cast<float>(interval));
}

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
