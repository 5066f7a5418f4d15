// The cast effects of a special skill on a unit: the caster's effect, lines to the targets, and explosions on them;
// a skill waits for the explosion. The unit's template carries it; the skills hand it their effect templates.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class DrawMaterial;
class LineDrawer;
class SceneNode;
class SceneObject;
}  // namespace Platform

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {
class AbstractSpecialSkill;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon {

class SpecialSkillHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(SpecialSkillHandler, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Weapon.SpecialSkillHandler")

public:
    static inline const Platform::Vec3 centerOffset{0.0f, 90.0f, 0.0f};

    std::vector<Platform::SceneNode*> _targets;  // set by the skill before a cast
    Platform::SceneNode* _castPoint = nullptr;   // set by the unit's set-up
    Platform::ObjectTemplate _casterFX, _targetFX, _arcaneExplosion, _arcaneLine;
    std::vector<Platform::Ref<Platform::LineDrawer>> _arcaneLines;
    bool isExploded = false;

    /// Takes the skill's effect templates.
    void SetUp(const Knight::SpecialSkill::AbstractSpecialSkill& skill);
    void StartCasterFX();
    void StartLine();
    void StartLineAtPosition(Platform::Vec3 position);
    void Explode();

    /// The animation's events arrive as messages: "StartCasterFX", "StartLine", "Explode".
    bool OnMessage(std::string_view name, const std::any& arg) override;

protected:
    void Update() override;

private:
    std::shared_ptr<Platform::DrawMaterial> _mat;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
