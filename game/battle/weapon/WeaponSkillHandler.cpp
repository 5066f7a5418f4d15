/*
 * Plays a skill's cast effects in steps started by messages: an effect at the cast point, an
 * effect and a line for each target, then the explosions, which also remove the lines. SetUp and
 * _targets must come first, because a step without its template or targets shows nothing. The
 * lines are held in _arcaneLines from the line step until Explode, while Update scrolls the
 * material taken from the first of them.
 */
#include "game/battle/weapon/WeaponSkillHandler.h"

#include <any>

#include "game/battle/unit/CastSteps.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/LineDrawer.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon {

void SpecialSkillHandler::SetUp(const Knight::SpecialSkill::AbstractSpecialSkill& skill) {
    _casterFX = skill.casterFX;
    _targetFX = skill.targetFX;
    _arcaneExplosion = skill.arcaneExplosion;
    _arcaneLine = skill.arcaneLine;
}

void SpecialSkillHandler::StartCasterFX() {
    if (!_casterFX || !_castPoint) return;
    Platform::Engine::Instance().Instantiate(_casterFX, _castPoint->Position(), &_castPoint->Object());
}

void SpecialSkillHandler::StartLine() {
    if (_targetFX && _castPoint) StartLineAtPosition(_castPoint->Position());
}

void SpecialSkillHandler::StartLineAtPosition(Platform::Vec3 position) {
    if (!_targetFX) return;
    auto& engine = Platform::Engine::Instance();
    for (Platform::SceneNode* target : _targets) {
        if (!target) continue;
        // The target effect appears even when the skill has no line template; only the line is
        // skipped then.
        engine.Instantiate(_targetFX, target->Position() + centerOffset);
        if (!_arcaneLine) continue;
        Platform::SceneObject* lineObject = engine.Instantiate(_arcaneLine);
        auto* line = lineObject->GetComponentInChildren<Platform::LineDrawer>(true);
        Platform::Log::Info("Line exists: " + std::string(line ? "True" : "False"));
        if (!line) continue;
        // Both ends are set once, so a line does not follow a target that moves later. A target at
        // (10, 20, 0) gets its end at (10, 110, 0).
        line->SetPosition(0, position);
        line->SetPosition(1, target->Position() + centerOffset);
        _arcaneLines.emplace_back(line);
        if (!_mat) _mat = line->SharedMaterial();
    }
}

void SpecialSkillHandler::Explode() {
    auto& engine = Platform::Engine::Instance();
    if (_arcaneExplosion)
        for (Platform::SceneNode* target : _targets)
            if (target) engine.Instantiate(_arcaneExplosion, target->Position() + centerOffset);
    // Set even without an explosion template or targets, so a skill waiting for the flag is not
    // held up.
    isExploded = true;
    for (const auto& line : _arcaneLines)
        if (Platform::LineDrawer* l = line.Get()) engine.Destroy(&l->Object());
    _arcaneLines.clear();
}

bool SpecialSkillHandler::OnMessage(std::string_view name, const std::any& arg) {
    // The base class sees only the names that RunCastStep did not take.
    return Knight::RunCastStep(*this, name) || SceneComponent::OnMessage(name, arg);
}

void SpecialSkillHandler::Update() {
    if (_mat) _mat->SetMainTextureOffset({-Platform::FrameClock::Time(), 0.0f});
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
