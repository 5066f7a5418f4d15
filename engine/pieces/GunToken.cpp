/*
 * Turns a pop beside the gun into a queued shot, and the shot into a popped ray with a flying
 * projectile. OnNeighbourPop makes the gun a victim, OnPop queues it in the core while charges are
 * left, and Activate later fires. GetPoints has to run before LaunchBulletTween, because it stores
 * the ray's length that sets how far and how long the projectile flies. _rotation picks both the
 * direction of the ray and the view shown, so each change of it is followed by UpdateRotationView.
 */
#include "engine/pieces/GunToken.h"

#include <memory>
#include <string>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/IBombLockable.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

constexpr const char* kRotationKey = "rotation";

// Both handles are looked up again because the projectile or the gun may be gone when the flight
// ends; each half runs without the other. z is the depth the gun had before the shot.
void EndFlight(const Platform::Ref<Platform::SceneObject>& shot, const Platform::Ref<AbstractToken>& gun, float z) {
    M3Core* core = M3Core::Instance();
    if (Platform::SceneObject* object = shot.Get(); object && core && core->Pool) core->Pool->Despawn(object);
    if (AbstractToken* token = gun.Get()) token->Node().SetLocalZ(z);
}

}  // namespace

void GunToken::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        ChargesText = text->GetComponent<Platform::TextLabel>();
}

JsonArgs GunToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kRotationKey, _rotation);
    return args;
}

void GunToken::Clear() {
    AbstractToken::Clear();
    // The charges are refilled before the text is drawn, since UpdateTextView reads them.
    _charges = kCharges;
    UpdateTextView();
    UpdateRotationView();
}

void GunToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    // _rotation indexes the four entries of _directions, so a loaded value is kept to 0..3; when
    // the key is absent the present rotation stays.
    if (const int* rotation = args.ints.get(kRotationKey))
        _rotation = PieceUtils::ClampLoaded(*rotation, 0, 3, TypeName(), kRotationKey);
    UpdateRotationView();
}

bool GunToken::Rotate() {
    // Steps S, E, N, W and wraps: from 3, (3 + 1) % 4 gives 0.
    _rotation = (_rotation + 1) % 4;
    UpdateRotationView();
    return true;
}

void GunToken::UpdateTextView() {
    if (ChargesText) ChargesText->SetText(std::to_string(_charges));
}

void GunToken::UpdateRotationView() {
    Platform::SceneObject* views = Object().FindChild("Scaler/Views");
    for (int i = 0; i < 4; ++i)
        if (Platform::SceneObject* view = views ? views->FindChild(std::to_string(i)) : nullptr)
            view->SetActive(i == _rotation);
}

// The gun's own cell only; the ray is popped separately, from Activate.
AbstractToken::OrderedSet<GridPoint> GunToken::SelectVictims() {
    return {Point};
}

bool GunToken::CanBeRemovedByThisPop() const {
    return AbstractToken::CanBeRemovedByThisPop() && _charges <= 0;
}

void GunToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (IsFree()) victims.Add(this);
}

void GunToken::OnPop() {
    // At zero charges nothing is queued, so the pop the gun gives itself after its last shot does
    // not call for another one.
    if (_charges > 0)
        if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
}

void GunToken::Fade(float target, float duration, float delay) {
    AbstractToken::Fade(target, duration, delay);
    if (!ChargesText) return;
    Platform::Ref<Platform::TextLabel> text(ChargesText);
    // The tween may outlive the label, so both ends go through a Ref and do nothing once it is
    // gone. The setter changes alpha alone and keeps the colour.
    auto alpha = [text] { return text ? text->Color().a : 0.0f; };
    auto setAlpha = [text](float a) {
        if (Platform::TextLabel* label = text.Get()) {
            Platform::ColorRgba color = label->Color();
            color.a = a;
            label->SetColor(color);
        }
    };
    Platform::Tweens::To(alpha, setAlpha, target, duration).SetDelay(delay);
}

AbstractToken::OrderedSet<GridPoint> GunToken::GetPoints() {
    OrderedSet<GridPoint> ray;
    Board* b = board();
    if (!b) return ray;
    const GridPoint d = _directions[static_cast<std::size_t>(_rotation)];
    GridPoint p = Point;
    // Leaves the gun's own cell out, as p steps before the first test. Empty cells and moving
    // pieces do not stop the ray, so it ends at a blocker or where the board reports no cell or a
    // hidden one.
    while (true) {
        p = p + d;
        if (b->IsNoCellOrHidden(p)) break;
        AbstractToken* token = b->GetToken(p);
        if (token && !token->IsMoving() && (token->IsFixed() || token->IsBomb())) {
            ray.Add(p);  // the blocker is hit too
            break;
        }
        // A falling bomb that is still locked is passed over: it is not hit, and the ray goes on
        // behind it.
        const auto* lockable = dynamic_cast<const Control::IBombLockable*>(token);
        const bool lockedFallingBomb =
            token && token->IsMoving() && token->IsBomb() && lockable && lockable->IsBombLocked();
        if (!lockedFallingBomb) ray.Add(p);
    }
    // Three plain cells and then a fixed piece give 4; three cells and then the board's edge give
    // 3.
    _cachedVictimsCount = static_cast<int>(ray.Count());
    return ray;
}

void GunToken::Activate() {
    if (!IsFree() || _charges < 0) return;
    // From two charges the first call leaves 1 and returns; the second leaves 0 and goes on to
    // PopSelf. A call at 0 fires nothing, sets -1 and pops the gun, and the guard above stops
    // calls after that.
    if (_charges > 0) {
        PieceUtils::PopAsBlast(this, GetPoints(), false);
        LaunchBulletTween();
        --_charges;
    } else {
        _charges = -1;
    }
    UpdateTextView();
    if (_charges > 0) return;
    PieceUtils::PopSelf(*this);
}

void GunToken::LaunchBulletTween() {
    GunMechanicNode* node = GunMechanicNode::Instance();
    M3Core* core = Core();
    Board* b = board();
    // Read before the gun is raised to -6, so that EndFlight can put the old depth back.
    const float z = Node().LocalPosition().z;
    Node().SetLocalZ(-6);
    if (node) PieceUtils::Play(node->GunShot);
    if (!node || !node->Projectile || !core || !core->Pool || !b) return;
    Platform::SceneObject* shot = core->Pool->Spawn(node->Projectile);
    if (!shot) return;
    if (Platform::SceneNode* parent = Node().Parent()) shot->SetParent(&parent->Object(), false);
    const Platform::Vec3 at = Node().LocalPosition();
    shot->Node().SetLocalPosition(Platform::Vec3(at.x, at.y, -5));
    const GridPoint d = _directions[static_cast<std::size_t>(_rotation)];
    const auto n = static_cast<float>(_cachedVictimsCount);
    const auto side = static_cast<float>(b->cellSide);
    // A tenth of a second per counted cell when simulationDurationPerCell is 0.187, so 4 cells
    // take 0.4 s; the time grows in step with that setting.
    const float seconds = n * 0.1f * (core->simulationDurationPerCell / 0.187f);
    const Platform::Vec3 to(at.x + static_cast<float>(d.x) * side * n, at.y + static_cast<float>(d.y) * side * n, -5);
    Platform::Ref<Platform::SceneObject> heldShot(shot);
    Platform::Ref<AbstractToken> heldGun(this);
    Platform::DOLocalMove(shot->Node(), to, seconds).SetEase(Platform::EaseKind::Linear).OnKill([heldShot, heldGun, z] {
        EndFlight(heldShot, heldGun, z);
    });
}

}  // namespace Quorvane::Match3
