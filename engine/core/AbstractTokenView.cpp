// The drawing side of a token: placement on its cell, the selection pulse, overlay parts and locks, the
// shakes, the landing jump, the removal tween and the effects. None of it changes the board model.
#include "engine/core/AbstractToken.h"

#include <cmath>

#include "engine/core/Board.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/CustomUITuner.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "platform/app/AppHost.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {
using Platform::Guarded;

using Platform::Vec3;

namespace {

// Looked up again on each call, and null while there is no core instance, so callers test it
// before they spawn or despawn.
M3Pool* CorePool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

// Used by the callbacks that end a tween. They hold a Ref instead of a raw pointer, so an object
// that has gone by then is skipped.
void DespawnToPool(const Platform::Ref<Platform::SceneObject>& obj) {
    if (M3Pool* pool = CorePool(); pool && obj) pool->Despawn(obj.Get());
}

Platform::SpriteView* SpriteOf(Platform::SceneObject* obj) {
    return obj ? obj->GetComponentInChildren<Platform::SpriteView>(true) : nullptr;
}

// The first child, if there is one, is the only place searched. The object itself is searched only
// when it has no children.
void PlayParticles(Platform::SceneObject* obj) {
    if (!obj) return;
    Platform::SceneObject* first = obj->Child(0);
    if (auto* fx = (first ? first : obj)->GetComponentInChildren<Platform::ParticleEffect>(true)) fx->Play(true);
}

}  // namespace

void AbstractToken::Awake() {
    // The picture is the template's first sprite (on the first child, or under "Scaler").
    if (!sprite) sprite = SpriteOf(&Object());
}

// The flag is written before any early return, so IsMoving is right even in a run that draws
// nothing. Board::MarkAsMoving and Board::ClearMovingMark call this and keep the board's set of
// moving tokens in step with it.
void AbstractToken::SetIsMoving(bool value) {
    isMoving = value;
    M3Core* core = Core();
    // The lock mark is only a look: a run that is never drawn spares its spawn and despawn on every move.
    if (!core || !core->showLocks || Platform::AppHost::NothingDrawn()) return;
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node) return;
    static const std::string kLockKey = "movingLock";
    // Repeated calls with the same value are harmless: a shown part is not spawned twice, and
    // removing an absent one does nothing.
    UpdateTokenPartView(parts, value, kLockKey, &Object(), node->MovingLock, SimplyRemovePart, nullptr, -0.2f);
}

// A pooled token can come back with the scale and rotation of its last use. Board::AddByPoint sets
// the board and Point before calling this, since the position is worked out from both; without a
// board the old position stays.
void AbstractToken::ResetTokenPosition() {
    Node().SetLocalScale(1.0f);
    Node().SetLocalRotationZ(0);
    // The pulse and Shake work on "Scaler" when the template has one, while CantGoShake works on
    // the token's own node, so both are put back to rest.
    if (Platform::SceneObject* scaler = Object().FindChild("Scaler")) {
        scaler->Node().SetLocalScale(1.0f);
        scaler->Node().SetLocalRotationZ(0);
    }
    if (Board* b = board()) Node().SetLocalPosition(b->GetPosition(Point));
}

// ---- selection pulse -----------------------------------------------------------------------------------------

void AbstractToken::StartSelectionTween() {
    // Bombs do not pulse. A call during a running pulse leaves it alone, so it does not jump back
    // to its start.
    if (IsBomb() || selectionSeq.IsActive()) return;
    Platform::SceneObject* scaler = Object().FindChild("Scaler");
    Platform::SceneNode& target = scaler ? scaler->Node() : Node();
    // Each loop goes from 1 to 1.1 and back in 1.9 seconds, so the scale has to be 1 before the
    // first step begins.
    target.SetLocalScale(1.0f);
    selectionSeq = Platform::Tweens::NewSequence();
    selectionSeq.SetTarget(this)
        .Append(Platform::DOScale(target, Vec3(1.1f, 1.1f, 1), 0.95f))
        .Append(Platform::DOScale(target, Vec3(1, 1, 1), 0.95f))
        .SetLoops(-1, Platform::LoopType::Restart)
        .OnKill(Guarded(this, [this, &target] {
            // A kill can land at any point of the pulse, so the scale is put back here and the
            // handle is freed for the next start.
            selectionSeq.Reset();
            target.SetLocalScale(1.0f);
        }));
}

void AbstractToken::StopSelectionTween() {
    if (!selectionSeq.IsActive()) return;
    selectionSeq.Kill();
    selectionSeq.Reset();
    // The kill handler has already reset the pulsing node. This also resets the token's own node,
    // which is a different one when there is a "Scaler".
    Node().SetLocalScale(1.0f);
}

// ---- overlay parts -------------------------------------------------------------------------------------------

void AbstractToken::UpdateTokenPartView(PartMap& parts, bool show, const std::string& partKey,
                                        Platform::SceneObject* parent, const Platform::ObjectTemplate& templ,
                                        const PartAction& removeAction, const PartInit& initAction, float z) {
    // Keeps at most one part for each key. When hiding, the remove action must both take the entry
    // out of the map and deal with the object, and it may be handed a null pool.
    M3Pool* pool = CorePool();
    if (!show) {
        if (removeAction) removeAction(parts, partKey, pool);
        return;
    }
    // A part already on show is kept as it is, and its init action is not run again.
    if (parts.contains(partKey) || !pool) return;
    Platform::SceneObject* part = pool->Spawn(templ);
    if (!part) return;
    if (M3Core* core = M3Core::Instance(); core && core->CustomUITuner)
        core->CustomUITuner->UpdateTokenPartView(templ, part);
    part->SetActive(true);
    part->SetParent(parent, false);
    // Scale and position are set after the parent because they are local to it, and because a
    // pooled part may still hold values from its last use.
    part->Node().SetLocalScale(1.0f);
    part->Node().SetLocalPosition(Vec3(0, 0, z));
    // The entry is stored before the init action runs, so the action works on a part that the map
    // already knows.
    parts.insert_or_assign(partKey, part);
    if (initAction) initAction(part);
}

// Removes the part at once, with no tween. The entry is erased even when there is no pool to take
// the object.
void AbstractToken::SimplyRemovePart(PartMap& parts, const std::string& partKey, M3Pool* pool) {
    Platform::SceneObject** part = parts.get(partKey);
    if (!part) return;
    // The pointer leads into the map's own entry, so it has to be read before the erase.
    if (pool && *part) pool->Despawn(*part);
    parts.erase(partKey);
}

// Only the object is handled here; an entry for it in a part map is left for the caller to erase.
void AbstractToken::DespawnPartNow(Platform::SceneObject* part) {
    if (M3Pool* pool = CorePool(); pool && part) pool->Despawn(part);
}

void AbstractToken::DespawnPartWithScaleTween(Platform::SceneObject* part) {
    M3Pool* pool = CorePool();
    if (!part || !pool) return;
    // The part leaves the token first, so the token can move or be despawned while the tween is
    // still playing.
    part->SetParent(pool->Transform(), true);
    Platform::Ref<Platform::SceneObject> ref(part);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOScale(part->Node(), Vec3(1.2f, 1.2f, 1), 0.3f));
    if (Platform::SceneObject* child = part->FindChild("Sprite"))
        if (auto* view = child->GetComponent<Platform::SpriteView>()) seq.Append(Platform::DOFade(*view, 0, 0.1f));
    // Tied to the kill and not to completion, so a tween that is cut short gives the part back
    // too.
    seq.OnKill([ref] { DespawnToPool(ref); });
}

// Parts are pooled objects of their own. They are given back here so that the next use of this
// token does not start with old overlays.
void AbstractToken::OnDespawn() {
    AbstractMechanicsHolder::OnDespawn();
    ClearParts();
}

void AbstractToken::ClearParts() {
    M3Pool* pool = CorePool();
    // Forgotten first: a despawn may reach back into this token.
    PartMap taken = std::move(parts);
    // A moved-from map is not promised to be empty, so it is emptied explicitly.
    parts.clear();
    for (auto& [key, part] : taken)
        if (pool && part) pool->Despawn(part);
}

// ---- shakes and jump -----------------------------------------------------------------------------------------

void AbstractToken::CantGoShake(Platform::GridPoint dir) {
    // The resting place is read from the node just below. A second shake started halfway would
    // take a displaced position for home and leave the token there.
    if (cantGoSeq.IsActive()) return;
    const Vec3 p = Node().LocalPosition();
    // The token is squeezed along the axis of the refused move. For dir (1, 0) it goes to scale
    // (0.8, 1) and 50 units along x in 0.17 seconds, then back in another 0.17.
    const Vec3 squeeze(dir.x != 0 ? 0.8f : 1.0f, dir.y != 0 ? 0.8f : 1.0f, 1.0f);
    const Vec3 away(p.x + 50.0f * static_cast<float>(dir.x), p.y + 50.0f * static_cast<float>(dir.y), p.z);
    cantGoSeq = Platform::Tweens::NewSequence();
    cantGoSeq.SetTarget(this)
        .Append(Platform::DOScale(Node(), squeeze, 0.17f).SetEase(Platform::EaseKind::InQuad))
        .Join(Platform::DOLocalMove(Node(), away, 0.17f).SetEase(Platform::EaseKind::InQuad))
        .Append(Platform::DOScale(Node(), Vec3(1, 1, 1), 0.17f).SetEase(Platform::EaseKind::OutQuad))
        .Join(Platform::DOLocalMove(Node(), p, 0.17f).SetEase(Platform::EaseKind::OutQuad))
        .AppendCallback(Guarded(this, [this] { cantGoSeq.Reset(); }))
        .OnKill(Guarded(this, [this] { cantGoSeq.Reset(); }));
}

// The token adds itself to the list and hands the sequence to the caller without keeping it, so
// whoever asked for the shake has to stop it.
AbstractToken::TweenSequence AbstractToken::Shake(std::vector<AbstractToken*>& shakingList, int i) {
    Platform::SceneObject* scaler = Object().FindChild("Scaler");
    Platform::SceneNode& target = scaler ? scaler->Node() : Node();
    shakingList.push_back(this);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.SetTarget(this)
        .Append(Platform::DOLocalRotate(target, 5, 0.2f))
        .Join(Platform::DOScale(target, Vec3(1.1f, 1.1f, 1), 0.4f))
        .Append(Platform::DOLocalRotate(target, 0, 0.2f))
        .Append(Platform::DOLocalRotate(target, 5, 0.2f))
        .Append(Platform::DOLocalRotate(target, 0, 0.2f))
        .Join(Platform::DOScale(target, Vec3(1, 1, 1), 0.2f));
    // Staggers a row of shaking tokens by 0.65 seconds each: index 0 starts at once, index 2 after
    // 1.3. A negative index sets no delay.
    if (i >= 0) seq.SetDelay(static_cast<float>(i) * 0.65f);
    return seq;
}

void AbstractToken::Jump() {
    KillJump();
    // The old jump has been killed by now, so a token with a "Snow" value above zero just stays
    // still.
    if ((*this)["Snow"] > 0) return;
    _jumpSeq = Platform::Tweens::NewSequence();
    _jumpSeq.SetTarget(this).OnKill(Guarded(this, [this] { _jumpSeq.Reset(); }));
    // The sound is the first step, so it plays when the sequence starts and not when Jump is
    // called. The control then adds the motion; without a control only the sound step is there.
    _jumpSeq.AppendCallback(Guarded(this, [this] {
        M3Core* core = Core();
        CellMechanicNode* node = CellMechanicNode::Instance();
        if (core && core->SoundController() && node) core->SoundController()->Play(node->TokenFall, 1.0f);
    }));
    if (M3Core* core = Core())
        if (auto* control = core->Control()) control->ImplJumpSequence(&Node(), &_jumpSeq);
}

void AbstractToken::KillJump() {
    if (_jumpSeq.IsActive()) _jumpSeq.Kill();
    // The kill handler resets the handle as well; this line also drops one whose sequence is no
    // longer active.
    _jumpSeq.Reset();
}

// ---- pop look ------------------------------------------------------------------------------------------------

void AbstractToken::ShopPopTween(Platform::SceneNode* tr, float b) {
    // Adds to _popSeq, which the caller must have started. A null node adds nothing, not even the
    // time.
    if (!tr) return;
    // Unseen, the shrink only keeps its time: the removal after it waits for it.
    if (Platform::AppHost::NothingDrawn()) {
        // The same length as the drawn version, 7 * b in all: with b = 0.05 both take 0.35
        // seconds.
        _popSeq.AppendInterval(3 * b).AppendInterval(3 * b).AppendInterval(b);
        return;
    }
    _popSeq.Append(Platform::DOScale(*tr, Vec3(1.2f, 1.2f, 1), 3 * b).SetEase(Platform::EaseKind::OutCirc));
    _popSeq.Append(Platform::DOScale(*tr, Vec3(0.8f, 0.8f, 1), 3 * b).SetEase(Platform::EaseKind::InCirc));
    _popSeq.Append(Platform::DOScale(*tr, Vec3(0.3f, 0.3f, 1), b).SetEase(Platform::EaseKind::InCirc));
    // The fade is joined to the last shrink, from 0.8 to 0.3, so it adds no time. Its callback
    // checks a Ref because the sprite may be gone when it runs.
    if (sprite) {
        Platform::Ref<Platform::SpriteView> view(sprite->Platform::Anchored::Anchor(), sprite);
        // The object goes back to the pool looking whole.
        _popSeq.Join(Platform::DOFade(*sprite, 0, b).OnComplete([view] {
            if (view) view->SetAlpha(1.0f);
        }));
    }
}

void AbstractToken::ShopPopFx() {
    // A rainbow gets the plain token effect even when it counts as a bomb.
    if (!IsBomb() || IsRainbow()) {
        CellMechanicNode::ShowTokenPopFx(Point);
    } else if (ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance()) {
        node->ShowBombBlowFx(this);
    }
}

// ---- effects -------------------------------------------------------------------------------------------------

void AbstractToken::ShowAppearenceFx() {
    CellMechanicNode* node = CellMechanicNode::Instance();
    M3Pool* pool = CorePool();
    if (!node || !pool || !node->BonusFx || Platform::AppHost::NothingDrawn()) return;
    Platform::SceneObject* fx = pool->Spawn(node->BonusFx);
    if (!fx) return;
    // Hung on the token so that the effect follows it as it moves.
    fx->SetParent(&Object(), false);
    fx->Node().SetLocalPosition(Vec3(0, 0, -7));
    PlayParticles(fx);
    Platform::Ref<Platform::SceneObject> ref(fx);
    // An empty sequence serves as a timer that gives the effect back to the pool after 5 seconds.
    Platform::Tweens::NewSequence().AppendInterval(5.0f).OnKill([ref] { DespawnToPool(ref); });
}

void AbstractToken::ShowAppearanceTween() {
    CellMechanicNode* node = CellMechanicNode::Instance();
    M3Pool* pool = CorePool();
    if (!node || !pool || !node->Circle) return;
    Platform::SceneObject* circle = pool->Spawn(node->Circle);
    if (!circle) return;
    circle->SetParent(&Object(), false);
    circle->Node().SetLocalPosition(Vec3(0, 0, -5));
    circle->Node().SetLocalScale(Vec3(2, 2, 1));
    circle->Node().SetLocalRotationZ(0);
    Platform::SpriteView* view = SpriteOf(circle);
    // The fade below leaves the circle at alpha 0, so a reused one must be made visible again.
    if (view) view->SetAlpha(0.8f);
    Platform::Ref<Platform::SceneObject> ref(circle);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    // The circle shrinks from 2 to 1 in 0.9 seconds while turning for 1.2. The fade starts at 0.9
    // and lasts 0.3, so it ends together with the turn.
    seq.Append(Platform::DOScale(circle->Node(), 1.0f, 0.9f))
        .Join(Platform::DOLocalRotate(circle->Node(), 90, 1.2f, Platform::RotateMode::FastBeyond360));
    if (view) seq.Insert(0.9f, Platform::DOFade(*view, 0, 0.3f));
    seq.OnComplete([ref] { DespawnToPool(ref); });
}

void AbstractToken::ShowExplosionTween() {
    CellMechanicNode* node = CellMechanicNode::Instance();
    M3Pool* pool = CorePool();
    Board* b = board();
    if (!node || !pool || !b || !node->Circle) return;
    Platform::SceneObject* circle = pool->Spawn(node->Circle);
    if (!circle) return;
    // The circle is not made a child of the token, which may be removed while the blast is
    // showing. Its place comes from the board and Point instead.
    Vec3 position = b->GetPosition(Point);
    position.z = -5;
    circle->Node().SetLocalPosition(position);
    circle->Node().SetLocalScale(Vec3(0.8f, 0.8f, 1));
    Platform::SpriteView* view = SpriteOf(circle);
    if (view) view->SetAlpha(0);
    Platform::Ref<Platform::SceneObject> ref(circle);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    if (view) seq.Append(Platform::DOFade(*view, 0.8f, 0.1f));
    // The blast grows with the bomb's price: a price of 3 ends at scale 4. With a view, the circle
    // appears in 0.1 seconds, grows until 0.4, and fades over the last 0.1 of that.
    seq.Append(Platform::DOScale(circle->Node(), static_cast<float>(BombPrice() + 1), 0.3f)
                   .SetEase(Platform::EaseKind::Linear));
    if (view) seq.Insert(0.3f, Platform::DOFade(*view, 0, 0.1f));
    seq.OnComplete([ref] { DespawnToPool(ref); });
}

void AbstractToken::ShowDebrisTween(const Platform::ObjectTemplate& templ) {
    M3Pool* pool = CorePool();
    if (!pool || !templ) return;
    const Vec3 at = Node().LocalPosition();
    for (float base : {120.0f, 180.0f, 240.0f}) {
        // Each piece strays from its base direction by whole degrees, at most 10 either way, so
        // the one at 120 lies between 110 and 130.
        const float angle = base + std::trunc(20.0f * Platform::Random::Range(-0.5f, 0.5f));
        const float radians = angle * 3.14159265f / 180.0f;
        const float s = std::sin(radians), c = std::cos(radians);
        Platform::SceneObject* piece = pool->Spawn(templ);
        if (!piece) continue;
        // The start point is local to the token's parent, so the pieces are hung there too. They
        // also stay when the token itself is removed.
        if (Platform::SceneObject* parent = Object().Parent()) piece->SetParent(parent, false);
        piece->Node().SetLocalPosition(Vec3(at.x, at.y, -5));
        Platform::SpriteView* view = SpriteOf(piece);
        if (view) view->SetAlpha(0.8f);
        Platform::Ref<Platform::SceneObject> ref(piece);
        Platform::Sequence seq = Platform::Tweens::NewSequence();
        // Sine drives x and cosine y, so 0 degrees is straight up and 120 gives about (30, -17.5).
        // The moves are blendable, so this burst and the 200-unit fall add up instead of
        // overwriting each other.
        seq.Append(Platform::DOBlendableLocalMoveBy(piece->Node(), Vec3(35 * s, 35 * c, -5), 0.1f))
            .Join(Platform::DOBlendableLocalMoveBy(piece->Node(), Vec3(0, -200, 0), 0.7f)
                      .SetEase(Platform::EaseKind::InQuad))
            .Join(Platform::DOLocalRotate(piece->Node(), 480.0f * Platform::Random::Range(-0.5f, 0.5f), 0.8f,
                                          Platform::RotateMode::FastBeyond360));
        // The fade runs from 0.6 to 0.8 seconds and ends together with the spin.
        if (view) seq.Insert(0.6f, Platform::DOFade(*view, 0, 0.2f));
        seq.OnKill([ref] { DespawnToPool(ref); });
    }
}

// Overlay parts hang on the token's object, so their sprites fade along with the picture. The
// tweens are not kept, so this function offers no way to stop them.
void AbstractToken::Fade(float target, float duration, float delay) {
    for (auto* view : Object().GetComponentsInChildren<Platform::SpriteView>(false))
        Platform::DOFade(*view, target, duration).SetDelay(delay);
}

// Makes a sprite opaque again after a fade. A null node is accepted, since SpriteOf then finds
// nothing.
void AbstractToken::ResetSpriteAlpha(Platform::SceneObject* node) {
    if (auto* view = SpriteOf(node)) view->SetAlpha(1.0f);
}

}  // namespace Quorvane::Match3
