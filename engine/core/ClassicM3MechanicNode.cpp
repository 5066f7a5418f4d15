#include "engine/core/ClassicM3MechanicNode.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/AbstractToken.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"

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
    if (description.contains("PlasmaMaterial") && description["PlasmaMaterial"].is_string())
        PlasmaMaterial = description["PlasmaMaterial"].get<std::string>();
}

int ClassicM3MechanicNode::BlowFxIndex(int bombPrice) {
    return std::clamp(bombPrice - 1, 0, 1);
}

// The blast effect's particles and its 5 s sequence wait for the particle and tween components.
std::shared_ptr<Platform::Sequence> ClassicM3MechanicNode::ShowBombBlowFx(AbstractToken*) {
    return nullptr;
}

void ClassicM3MechanicNode::Update() {
    if (VisiblePlasmaCount <= 0) return;
    plasmaOffsetY = std::fmod(plasmaOffsetY + Platform::FrameClock::DeltaTime(), 1.0f);
}

}  // namespace Quorvane::Match3
