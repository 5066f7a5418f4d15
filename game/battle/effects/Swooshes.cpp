/*
 * Plays a swoosh as one sequence that fades, moves and grows a sprite and then puts it back.
 * PlaySwoosh is the shared path, and the variants differ only in PickSwoosh, which chooses the
 * sprite and may also place, turn and stretch it. Picking therefore comes first and the resting
 * placement is recorded after it. The records in _rests are shared by overlapping flashes of the
 * same sprite, with a count of those still running.
 */
#include "game/battle/effects/Swooshes.h"

#include <algorithm>
#include <cmath>

#include "game/shell/GameNodeFields.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/math/Rotation.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {

// White without alpha, so a fade from opaque white changes the alpha and leaves the colour alone.
const Platform::ColorRgba kClearWhite(1.0f, 1.0f, 1.0f, 0.0f);
constexpr float kRadToDeg = 57.29577951308232f;

Platform::SpriteDrawer* ChildSprite(Platform::SceneObject& owner, const char* name) {
    Platform::SceneObject* child = owner.FindChild(name);
    return child ? child->GetComponent<Platform::SpriteDrawer>() : nullptr;
}

// The topmost node above (or at) the node.
const Platform::SceneNode& RootOf(const Platform::SceneNode& node) {
    const Platform::SceneNode* at = &node;
    while (at->Parent()) at = at->Parent();
    return *at;
}

void SetDrawnWidth(Platform::SpriteDrawer& sprite, float width) {
    sprite.SetSize({width, sprite.Size().y});
}

}  // namespace

// ---- Swoosh -----------------------------------------------------------------------------------------------------

void Swoosh::Awake() {
    if (!SwooshSprite) SwooshSprite = ChildSprite(Object(), "Swoosh");
    if (!SwooshUpSprite) SwooshUpSprite = ChildSprite(Object(), "SwooshUp");
    if (!SwooshDownSprite) SwooshDownSprite = ChildSprite(Object(), "SwooshDown");
    // The sprites start fully transparent and stay unseen until a flash sets them to opaque white.
    for (Platform::SpriteDrawer* sprite : {SwooshSprite.Get(), SwooshUpSprite.Get(), SwooshDownSprite.Get()})
        if (sprite) sprite->SetColor(kClearWhite);
}

void Swoosh::Configure(const Platform::Json& d) {
    Mirelock::App::Node::NodeFields::ReadValue(d, "Time", Time);
}

Platform::SpriteDrawer* Swoosh::PickSwoosh(Platform::Vec3 targetPos, int) {
    // With the swoosh at y 100, a target at y 160 gives 60 and picks the up sprite; one at y 150
    // gives exactly 50 and stays with the main sprite. A missing up or down sprite also falls
    // through to the main one.
    const float dy = targetPos.y - Node().Position().y;
    if (dy > kUpDownThreshold && SwooshUpSprite) return SwooshUpSprite.Get();
    if (dy < -kUpDownThreshold && SwooshDownSprite) return SwooshDownSprite.Get();
    return SwooshSprite.Get();
}

void Swoosh::PutHalfway(Platform::SpriteDrawer& sprite, Platform::Vec3 targetPos) const {
    const Platform::Vec3 own = Node().Position();
    sprite.Node().SetPosition(targetPos + (own - targetPos) * 0.5f);
}

// The stored placement is refreshed only while no flash of the sprite runs, because during one the
// node is already moved and grown. The caller raises the running count. The returned reference
// points into _rests, so a later push_back can invalidate it.
Swoosh::Rest& Swoosh::RestOf(Platform::SpriteDrawer& sprite) {
    for (Rest& rest : _rests)
        if (rest.sprite == &sprite) {
            if (rest.running == 0) {
                rest.position = sprite.Node().LocalPosition();
                rest.scale = sprite.Node().LocalScale();
            }
            return rest;
        }
    _rests.push_back({&sprite, sprite.Node().LocalPosition(), sprite.Node().LocalScale(), 0});
    return _rests.back();
}

void Swoosh::OnFlashEnded(const Platform::Ref<Platform::SpriteDrawer>& ref) {
    Platform::SpriteDrawer* sprite = ref.Get();
    if (!sprite) return;
    for (Rest& rest : _rests)
        if (rest.sprite == sprite) {
            // The count stops at zero. The placement is put back at the end of each flash, not
            // just the last one.
            rest.running = rest.running > 0 ? rest.running - 1 : 0;
            sprite->Node().SetLocalPosition(rest.position);
            sprite->Node().SetLocalScale(rest.scale);
        }
}

Platform::Sequence Swoosh::PlaySwoosh(Platform::Vec3 targetPos, int attackNumber) {
    Platform::SpriteDrawer* sprite = PickSwoosh(targetPos, attackNumber);
    if (!sprite) return {};
    Platform::SceneNode& node = sprite->Node();
    Rest& rest = RestOf(*sprite);
    ++rest.running;
    const Platform::Vec3 restScale = rest.scale;
    sprite->SetColor(Platform::ColorRgba::White);
    // The root's x scale gives both distance and direction: a scale of 100 moves the sprite 20
    // units along its right axis, -100 moves it 20 units the other way.
    const Platform::Vec3 moveTo = node.Position() + node.Right() * (RootOf(node).LocalScale().x * 0.2f);
    Platform::Sequence flash = Platform::Tweens::NewSequence();
    // The three tweens run side by side, so the longest sets the end: with a fade of 0.3 s and a
    // move of 0.5 s, OnFlashEnded comes at 0.5 s.
    flash.Append(Platform::DOColor(*sprite, kClearWhite, Time));
    flash.Join(Platform::DOMove(node, moveTo, kMoveTime));
    // Growth is measured from the resting scale, not the current one, so overlapping flashes do
    // not compound: a scale of 1 goes to 1.1, not to 1.21.
    flash.Join(Platform::DOScale(node, restScale * 1.1f, kMoveTime));
    flash.SetEase(Platform::EaseKind::OutQuad);
    flash.SetLink(this);
    // The callback holds this component as a plain pointer, so the sequence must not complete
    // after it is gone. The sprite is passed as a reference because it can disappear on its own.
    flash.OnComplete([this, ref = Platform::Ref<Platform::SpriteDrawer>(sprite)] { OnFlashEnded(ref); });
    return flash;
}

// ---- BossSwoosh -------------------------------------------------------------------------------------------------

Platform::SpriteDrawer* BossSwoosh::PickSwoosh(Platform::Vec3 targetPos, int attackNumber) {
    // The attack number alone decides here, not the target's height. Numbers other than 0, 1 and 2
    // pick nothing, and PlaySwoosh then returns an empty sequence.
    switch (attackNumber) {
        case 0:
            return SwooshSprite.Get();
        case 1:
            return SwooshUpSprite.Get();
        case 2:
            break;
        default:
            return nullptr;
    }
    Platform::SpriteDrawer* sprite = SwooshDownSprite.Get();
    if (!sprite) return nullptr;
    const Platform::Vec3 own = Node().Position();
    // Must come before the look rotation, which is measured from the sprite's new position.
    PutHalfway(*sprite, targetPos);
    Platform::SceneNode& node = sprite->Node();
    // Only the turn about the view axis of the look rotation is kept.
    const Platform::Quat look = Platform::Quat::LookRotation(targetPos - node.Position(), node.Up());
    // The z and w parts hold the sine and cosine of half the angle: with both at 0.7071, atan2
    // gives 45 degrees and doubling gives 90.
    node.SetRotationZ(2.0f * std::atan2(look.z, look.w) * kRadToDeg);
    const Platform::SceneNode* parent = node.Parent();
    const Platform::SceneNode* grandparent = parent ? parent->Parent() : nullptr;
    const float scale = grandparent ? std::fabs(grandparent->LocalScale().x) : 1.0f;
    // Half the distance less 1, then divided by the grandparent's scale: a distance of 402 gives
    // 200, and a scale of 2 makes that 100. The clamp applies before the division.
    const float width = std::clamp(Platform::Distance(targetPos, own) * 0.5f - 1.0f, 1.0f, 10000.0f);
    SetDrawnWidth(*sprite, scale > 0.0f ? width / scale : width);
    return sprite;
}

// ---- RangedSwoosh -----------------------------------------------------------------------------------------------

Platform::SpriteDrawer* RangedSwoosh::PickSwoosh(Platform::Vec3 targetPos, int) {
    Platform::SpriteDrawer* sprite = SwooshSprite.Get();
    if (!sprite) return nullptr;
    const Platform::Vec3 own = Node().Position();
    PutHalfway(*sprite, targetPos);
    Platform::SceneNode& node = sprite->Node();
    const Platform::Vec3 along = targetPos - own;
    // When the target is at the swoosh's own x and y there is no direction to turn to, and the
    // sprite keeps its rotation.
    if (along.x != 0.0f || along.y != 0.0f) node.SetRotationZ(std::atan2(along.y, along.x) * kRadToDeg);
    const float worldScaleX = node.LossyScale().x;
    // A distance of 700 leaves 500 after the shortening; a world scale of -2 makes it -250, drawn
    // as a flipped sprite 250 wide. A zero scale skips the division.
    float w = std::clamp(Platform::Distance(targetPos, own) - kReachShortening, 1.0f, 10000.0f);
    if (worldScaleX != 0.0f) w /= worldScaleX;
    // The clamp above leaves w at 1 or more, so a negative value here can come only from a
    // mirrored world scale.
    sprite->SetFlipX(w < 0.0f);
    SetDrawnWidth(*sprite, std::clamp(std::fabs(w), 1.0f, 10000.0f));
    return sprite;
}

// ---- SwooshTemplates --------------------------------------------------------------------------------------------

Platform::ObjectTemplate SwooshTemplates::GetDefaultSwooshes() {
    const SwooshTemplates* templates = Instance();
    return templates ? templates->DefaultSwooshes : Platform::ObjectTemplate();
}

void SwooshTemplates::Configure(const Platform::Json& d) {
    Mirelock::App::Node::NodeFields::ReadTemplate(d, "DefaultSwooshes", DefaultSwooshes);
}
