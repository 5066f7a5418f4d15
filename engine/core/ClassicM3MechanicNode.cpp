/*
 * Supplies the classic mode's bomb, rainbow and plasma resources, plays bomb blasts and scrolls
 * the plasma texture. Configure reads the material that Update later moves each frame, while the
 * shared plasma counter is above zero. ShowBombBlowFx picks an effect by the token's bomb price,
 * borrows it from the core's pool and hands the caller a sequence that controls how long it is
 * kept.
 */
#include "engine/core/ClassicM3MechanicNode.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/EditorDiagnostics.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "platform/app/AppHost.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

std::vector<NodeField> ClassicM3MechanicNode::Fields() {
    return {
        {"Plasma", &Plasma, nullptr, PoolIt{20}},
        {"RainbowToken", &RainbowToken, nullptr, PoolIt{}},
        {"BombMatch4", &BombMatch4, nullptr, PoolIt{10}},
        {"BombMatch5", &BombMatch5, nullptr, PoolIt{}},
        {"BombMatch6", &BombMatch6, nullptr, PoolIt{}},
        {"BombMatch7", &BombMatch7, nullptr, PoolIt{}},
        {"CrystalEnergySphere", &CrystalEnergySphere, nullptr, PoolIt{20}},
        {"BlowFxs", nullptr, &BlowFxs, PoolIt{10}},
        {"RayPoint", &RayPoint, nullptr, PoolIt{20}},
        {"AddRainbowSound", nullptr, nullptr, std::nullopt, &AddRainbowSound},
        {"RainbowFxSound", nullptr, nullptr, std::nullopt, &RainbowFxSound},
        {"CreateBonusSound", nullptr, nullptr, std::nullopt, &CreateBonusSound},
    };
}

void ClassicM3MechanicNode::Configure(const Platform::Json& description) {
    AbstractMechanicBehaviour::Configure(description);
    // A missing or non-text entry leaves the material as it was; if it is null, Update does
    // nothing.
    if (description.contains("PlasmaMaterial") && description["PlasmaMaterial"].is_string())
        PlasmaMaterial = Platform::DrawMaterial::Create(description["PlasmaMaterial"].get<std::string>());
}

int ClassicM3MechanicNode::BlowFxIndex(int bombPrice) {
    // A price of 3 becomes 2 and is cut to 1; a price of 0 becomes -1 and is raised to 0.
    return std::clamp(bombPrice - 1, 0, 1);
}

Platform::Sequence ClassicM3MechanicNode::ShowBombBlowFx(AbstractToken* token) {
    // The result is an empty sequence when there is nothing to show, so callers can't count on a
    // running one.
    M3Core* core = M3Core::Instance();
    if (!token || !core || !core->Pool || !core->Board() || BlowFxs.empty() || Platform::AppHost::NothingDrawn())
        return {};
    // The list may hold fewer effects than the index allows: with one effect, price 3 gives min(1,
    // 0) = 0. The check for an empty list above keeps this from reaching -1.
    const int index = std::min(BlowFxIndex(token->BombPrice()), static_cast<int>(BlowFxs.size()) - 1);
    Platform::SceneObject* fx = core->Pool->Spawn(BlowFxs[index]);
    if (!fx) return {};
    Platform::Vec3 position = core->Board()->GetPosition(token->Point);
    position.z = -5;
    fx->Node().SetLocalPosition(position);
    // Particles are looked for under the first child, or under the effect itself when it has no
    // children.
    Platform::SceneObject* first = fx->Child(0);
    if (auto* particles = (first ? first : fx)->GetComponentInChildren<Platform::ParticleEffect>(true))
        particles->Play(true);
    Platform::Ref<Platform::SceneObject> ref(fx);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    // The interval holds the effect for 5 s, and killing the sequence sooner cuts the blast short.
    // The core is looked up again in the callback because it may have gone by then, and the Ref
    // guards against a destroyed effect.
    seq.AppendInterval(5.0f).OnKill([ref] {
        M3Core* owner = M3Core::Instance();
        if (ref && owner && owner->Pool) owner->Pool->Despawn(ref.Get());
    });
    return seq;
}

void ClassicM3MechanicNode::Update() {
    if (VisiblePlasmaCountHandler::visiblePlasmaCounter <= 0 || !PlasmaMaterial) return;
    Platform::Vec2 offset = PlasmaMaterial->MainTextureOffset();
    // Moves the texture by one full length per second. The remainder keeps the offset below 1, so
    // 0.99 plus a frame of 0.02 becomes 0.01 and the value never grows large enough to lose
    // precision.
    offset.y = std::fmod(offset.y + Platform::FrameClock::DeltaTime(), 1.0f);
    PlasmaMaterial->SetMainTextureOffset(offset);
}

}  // namespace Quorvane::Match3
