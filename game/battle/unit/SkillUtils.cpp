#include "game/battle/unit/SkillUtils.h"

#include "game/battle/unit/VeskKnight.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

Platform::FrameRoutine SpecialSkillUtils::DamageMany(Platform::Ref<Platform::SceneComponent>, int damage,
                                                     std::vector<Platform::Ref<VeskKnight>> targets,
                                                     bool showPlasmaLines) {
    if (showPlasmaLines) co_await Platform::WaitSeconds(kPlasmaSeconds);
    if (auto* vesk = App::Node::Nodes::GetVesk())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(vesk->magicSound, 1.0f);
    for (const auto& target : targets)
        if (VeskKnight* unit = target.Get()) unit->TakeDamageByProjectile(damage);
}

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
