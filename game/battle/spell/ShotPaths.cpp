#include "game/battle/spell/ShotPaths.h"

#include <cmath>
#include <limits>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/spell/ShotFactory.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/camera/ViewCamera.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell::Projectile {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

VeskProjectileFactory* Factory() {
    VeskReferences* references = VeskReferences::Instance();
    return references ? dynamic_cast<VeskProjectileFactory*>(references->veskProjectileFactory.Get()) : nullptr;
}

}  // namespace

// ---- burst ----------------------------------------------------------------------------------------------------------

void ExplosiveProjectile::Awake() {
    if (!veskProjectile) veskProjectile = Object().GetComponent<VeskProjectile>();
}

void ExplosiveProjectile::Update() {
    lifeTime += Platform::FrameClock::DeltaTime();
    if (lifeTime <= maxLifeTime) return;
    VeskProjectile* shot = veskProjectile.Get();
    if (!shot) return;
    shot->running = false;
    const Platform::Vec3 at = Node().Position();
    shot->Despawn();
    Explode(at);
}

void ExplosiveProjectile::Explode(Platform::Vec3 at) {
    VeskProjectileFactory* factory = Factory();
    App::Node::VeskMechanicNode* vesk = App::Node::Nodes::GetVesk();
    VeskProjectile* shot = veskProjectile.Get();
    if (!factory || !vesk || !vesk->Projectile) return;
    Platform::SceneComponent* trinket = shot ? shot->trinketHandler.Get() : nullptr;
    for (const int angle : angles) {
        const float a = static_cast<float>(angle) * kDegreesToRadians;
        const Platform::Vec3 direction{-std::sin(a), std::cos(a), 0.0f};  // (0, 1) turned counter-clockwise
        if (VeskProjectile* fragment = factory->CreateProjectile(vesk->Projectile, trinket, std::nullopt))
            fragment->Run(direction, at);
    }
}

void ExplosiveProjectile::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "maxLifeTime", maxLifeTime);
    App::Node::NodeFields::ReadValue(d, "angles", angles);
}

// ---- sway -----------------------------------------------------------------------------------------------------------

void GeneticProjectile::Awake() {
    if (!veskProjectile) veskProjectile = Object().GetComponent<VeskProjectile>();
}

void GeneticProjectile::OnEnable() {
    fTime = kStartTime;
    CurveSpeed = kStartCurveSpeed;
}

void GeneticProjectile::Start() {
    if (VeskProjectile* shot = veskProjectile.Get()) shot->speed = 1.0f;
}

void GeneticProjectile::Update() {
    const float f = isSin ? std::sin(fTime) : std::cos(fTime);
    fTime += Platform::FrameClock::DeltaTime() * CurveSpeed;
    if (VeskProjectile* shot = veskProjectile.Get()) shot->vector = {600.0f * f, 900.0f, 0.0f};
}

void GeneticProjectile::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "isSin", isSin);
}

// ---- the screen's bounds
// ----------------------------------------------------------------------------------------------

void OnScreenProjectile::Start() {
    screenSize = UI::ScreenUtils::GetSize();
    wideRect = Platform::Rect({0.0f, 0.0f}, screenSize * kWideFactor);
}

void OnScreenProjectile::Update() {
    const Platform::Vec3 at = Node().Position();
    const Platform::Vec2 p{at.x + 0.5f * screenSize.x, at.y + 0.5f * screenSize.y};
    // Left and bottom edges inside, right and top outside.
    const bool inside =
        p.x >= wideRect.xMin() && p.x < wideRect.xMax() && p.y >= wideRect.yMin() && p.y < wideRect.yMax();
    if (inside) return;
    if (auto* shot = Object().GetComponent<VeskProjectile>())
        shot->Despawn();
    else
        Object().SetActive(false);
}

// ---- the wrap behind the screen ------------------------------------------------------------------------------------

void BehindScreenProjectile::Awake() {
    if (!veskProjectile) veskProjectile = Object().GetComponent<VeskProjectile>();
}

void BehindScreenProjectile::LateUpdate() {
    const Platform::Rect view = Platform::ViewCamera::Main().WorldRect();
    const Platform::Vec3 at = Node().Position();
    const bool visible = at.x >= view.xMin() - kPictureReach && at.x <= view.xMax() + kPictureReach &&
                         at.y >= view.yMin() - kPictureReach && at.y <= view.yMax() + kPictureReach;
    const bool left = _visible && !visible;
    _visible = visible;
    if (left) OnBecameInvisible();
}

void BehindScreenProjectile::OnBecameInvisible() {
    VeskProjectile* shot = veskProjectile.Get();
    VeskBoard* grid = shot ? shot->board.Get() : nullptr;
    if (!shot || !shot->running || !grid) return;
    const Platform::Vec3 v = shot->vector;
    shot->running = false;
    const VeskKnightsWaveHandler* waves = shot->knightsWaveHandler.Get();
    Knight::VeskKnight* nearest = nullptr;
    if (waves && !waves->enemies.empty()) {
        const Platform::GridPoint here = grid->map.WorldToGrid(Node().Position().xy());
        int best = std::numeric_limits<int>::max();
        for (const auto& ref : waves->enemies) {
            Knight::VeskKnight* enemy = ref.Get();
            if (!enemy) continue;
            const int d = Platform::ManhattanDistance(enemy->point, here);
            if (d < best) {
                best = d;
                nearest = enemy;
            }
        }
    }
    if (!nearest || !nearest->IsAlive()) {
        shot->Despawn();
        return;
    }
    const Platform::Vec3 cell = grid->WorldPosition(nearest->point);
    const float z = Node().Position().z;
    auto sign = [](float x) { return x < 0.0f ? -1.0f : 1.0f; };
    // Back in from the opposite edge: nothing between the two edges was crossed.
    if (static_cast<int>(std::fabs(v.x)) != 0)
        shot->JumpTo({sign(v.x) * kWrapX, cell.y, z});
    else
        shot->JumpTo({cell.x, sign(v.y) * kWrapY, z});
    _visible = true;
    shot->running = true;
}

}  // namespace Mirelock::Battlefield::Board::Spell::Projectile

namespace Mirelock::Battlefield::Board::Spell {

void SimpleRotator::Awake() {
    if (!rotatable && !_rotatablePath.empty()) rotatable = UI::ObjectAtPath(Object(), _rotatablePath);
    if (!rotatable) rotatable = &Object();
}

void SimpleRotator::Update() {
    if (Platform::SceneObject* part = rotatable.Get()) {
        Platform::SceneNode& node = part->Node();
        node.SetLocalRotationZ(node.LocalRotationZ() -
                               static_cast<float>(angleSpeed) * Platform::FrameClock::DeltaTime());
    }
}

void SimpleRotator::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "angleSpeed", angleSpeed);
    App::Node::NodeFields::ReadValue(d, "rotatable", _rotatablePath);
}

}  // namespace Mirelock::Battlefield::Board::Spell
