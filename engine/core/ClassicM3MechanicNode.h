// The classic-mode node: match-bomb and rainbow templates, plasma, blast effects and bonus sounds.
// Owned by the match-3 core; a scene singleton loaded from "Mechanics/ClassicM3MechanicNode" on first use.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/MechanicNode.h"
#include "platform/tween/Tween.h"

namespace Platform {
class DrawMaterial;
}

namespace Quorvane::Match3 {

class AbstractToken;

class ClassicM3MechanicNode : public MechanicNode<ClassicM3MechanicNode> {
    PLATFORM_TYPE(ClassicM3MechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.ClassicM3MechanicNode")

public:
    std::shared_ptr<Platform::DrawMaterial> PlasmaMaterial;  // its texture scrolls while plasma shows
    // Which templates are pooled, and each pool's preload: the field table (Fields).
    Platform::ObjectTemplate Plasma;
    Platform::ObjectTemplate RainbowToken;
    Platform::ObjectTemplate BombMatch4;
    Platform::ObjectTemplate BombMatch5;
    Platform::ObjectTemplate BombMatch6;
    Platform::ObjectTemplate BombMatch7;
    Platform::ObjectTemplate CrystalEnergySphere;
    std::vector<Platform::ObjectTemplate> BlowFxs;  // blast effects by bomb price
    Platform::ObjectTemplate RayPoint;
    Platform::SoundClip* AddRainbowSound = nullptr;
    Platform::SoundClip* RainbowFxSound = nullptr;
    Platform::SoundClip* CreateBonusSound = nullptr;

    std::vector<NodeField> Fields() override;
    void Configure(const Platform::Json& description) override;

    // Index of the blast effect for a bomb price: 0 for 0 or 1, 1 for 2 and more.
    static int BlowFxIndex(int bombPrice);
    // The blast of a bomb at its cell; the effect goes back to the pool when the sequence ends or is killed.
    Platform::Sequence ShowBombBlowFx(AbstractToken* token);

protected:
    void Update() override;
};

}  // namespace Quorvane::Match3
