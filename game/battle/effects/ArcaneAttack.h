// A caster's arcane attack in three steps that its cast animation calls: the effect at the cast point, lines with a
// scrolling texture from the cast point to each target (with an effect on each), and the explosions that end the
// lines. A component on the caster's animated object; it owns the live lines until the explosion.
#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class AnimationPlayer;
class DrawMaterial;
class LineDrawer;
class SceneNode;
class SceneObject;
}  // namespace Platform

class ArcaneAttack : public Platform::SceneComponent {
    PLATFORM_TYPE(ArcaneAttack, Platform::SceneComponent, "ArcaneAttack")

public:
    std::vector<Platform::Ref<Platform::SceneObject>> _targets;
    Platform::Ref<Platform::SceneObject> _castPoint;
    Platform::ObjectTemplate _casterFX;
    Platform::ObjectTemplate _targetFX;  // optional: without it no line is drawn
    Platform::ObjectTemplate _arcaneExplosion;
    Platform::ObjectTemplate _arcaneLine;  // optional; a template carrying a LineDrawer
    std::vector<Platform::Ref<Platform::LineDrawer>> _arcaneLines;
    Platform::Ref<Platform::AnimationPlayer> _animator;
    std::shared_ptr<Platform::DrawMaterial> _mat;  // the lines' shared material once known

    /// The caster effect at the cast point, as its child.
    Platform::SceneObject* StartCasterFX();
    /// For each target: its effect, then (with a line template) a line from the cast point to it.
    void StartLine();
    /// An explosion at each target; the lines are destroyed.
    void Explode();

    /// Animation events arrive as messages: "StartCasterFX", "StartLine", "Explode".
    bool OnMessage(std::string_view name, const std::any& arg) override;
    /// Reads "_casterFX", "_targetFX", "_arcaneExplosion", "_arcaneLine" (templates); the cast point is the child
    /// "CastPoint" (else the object itself) and the animator the object's AnimationPlayer, unless set.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// Scrolls the lines' texture: offset (-seconds since start, 0); the key N sets the trigger "Cast".
    void Update() override;

private:
    Platform::SceneNode& CastNode() const;
    float _sinceStart = 0.0f;
};
