/*
 * Shows an arcane cast in steps: an effect at the cast point, a hit effect and a line for each
 * target, then explosions that take the lines away. Messages go to RunCastStep before the base
 * class sees them. StartLine collects the lines that Explode later destroys, so Explode has to
 * follow it or the lines stay on screen.
 */
#include "game/battle/effects/ArcaneAttack.h"

#include <any>

#include "game/battle/unit/CastSteps.h"
#include "game/shell/GameNodeFields.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/LineDrawer.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

void ArcaneAttack::Awake() {
    // Without a "CastPoint" descendant the cast starts from the object itself.
    if (!_castPoint) {
        Platform::SceneObject* point = Object().FindDescendant("CastPoint");
        _castPoint = point ? point : &Object();
    }
    if (!_animator) _animator = Object().GetComponent<Platform::AnimationPlayer>();
}

void ArcaneAttack::Configure(const Platform::Json& d) {
    using Mirelock::App::Node::NodeFields::ReadTemplate;
    ReadTemplate(d, "_casterFX", _casterFX);
    ReadTemplate(d, "_targetFX", _targetFX);
    ReadTemplate(d, "_arcaneExplosion", _arcaneExplosion);
    ReadTemplate(d, "_arcaneLine", _arcaneLine);
}

// Falls back to its own node when the cast point no longer exists.
Platform::SceneNode& ArcaneAttack::CastNode() const {
    Platform::SceneObject* point = _castPoint.Get();
    return point ? point->Node() : Node();
}

void ArcaneAttack::Update() {
    // This is the clock's running time, not time counted from the cast. At 2.5 the texture offset
    // is -2.5, so the pattern slides along the line; until the first line is made there is no
    // material to move.
    _sinceStart = Platform::FrameClock::Time();
    if (_mat) _mat->SetMainTextureOffset({-_sinceStart, 0.0f});
    // The character scene casts on a key.
    if (Platform::Input::Current().GetKeyDown(Platform::KeyCode::N))
        if (Platform::AnimationPlayer* animator = _animator.Get()) animator->SetTrigger("Cast");
}

Platform::SceneObject* ArcaneAttack::StartCasterFX() {
    if (!_casterFX) return nullptr;
    Platform::SceneNode& at = CastNode();
    // Made as a child of the cast point, so it moves along with it.
    return Platform::Engine::Instance().Instantiate(_casterFX, at.Position(), &at.Object());
}

void ArcaneAttack::StartLine() {
    // Without a target effect no lines are drawn either.
    if (!_targetFX) return;
    auto& engine = Platform::Engine::Instance();
    // Read once, so the lines share one starting point.
    const Platform::Vec3 from = CastNode().Position();
    for (const auto& ref : _targets) {
        Platform::SceneObject* target = ref.Get();
        if (!target) continue;
        const Platform::Vec3 at = target->Node().Position();
        engine.Instantiate(_targetFX, at);
        // A missing line template costs only the line; the target has already had its hit effect.
        if (!_arcaneLine) continue;
        Platform::SceneObject* lineObject = engine.Instantiate(_arcaneLine);
        Platform::LineDrawer* line = lineObject->GetComponentInChildren<Platform::LineDrawer>(true);
        // Explode reaches these objects through their line, so one without a line would never be
        // removed and is destroyed here.
        if (!line) {
            Platform::Log::Error("The arcane line template " + _arcaneLine.Name() + " has no line");
            engine.Destroy(lineObject);
            continue;
        }
        Platform::Log::Info("Line exists: " + lineObject->Name());
        // Both ends are copied positions: the line does not follow a caster or target that moves
        // afterwards.
        line->SetPosition(0, from);
        line->SetPosition(1, at);
        _arcaneLines.emplace_back(line);
        line->Material();  // made on first use when the template gave none
        // Update scrolls the first line's material; later lines do not replace it.
        if (!_mat) _mat = line->SharedMaterial();
    }
}

void ArcaneAttack::Explode() {
    auto& engine = Platform::Engine::Instance();
    // Targets that have gone since are skipped, and the lines below are removed even without an
    // explosion template.
    if (_arcaneExplosion)
        for (const auto& ref : _targets)
            if (Platform::SceneObject* target = ref.Get())
                engine.Instantiate(_arcaneExplosion, target->Node().Position());
    for (const auto& ref : _arcaneLines)
        if (Platform::LineDrawer* line = ref.Get()) engine.Destroy(&line->Object());
    _arcaneLines.clear();
}

bool ArcaneAttack::OnMessage(std::string_view name, const std::any& arg) {
    // The base class gets the message only when RunCastStep does not take it.
    return Mirelock::Battlefield::Board::Knight::RunCastStep(*this, name) || SceneComponent::OnMessage(name, arg);
}
