/*
 * Shows short texts over units, each on an object taken from the board's pool and given back when
 * its animation ends. SpawnText and Release are the two ends of that loop. Words and labels are
 * animated by sequences built where they are spawned, whose last callback releases the object.
 * Damage numbers animate themselves: CombatNumbersAnimation starts its routine when enabled and
 * waits one frame, in which ShowNewNumber sets the text. Because objects are reused, each use must
 * undo the scale, rotation or alpha that the last one left.
 */
#include "game/battle/unit/CombatTexts.h"

#include <algorithm>

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightDamageDisplay.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight::Texts {

namespace {

// Null without a core or without its pool; SpawnText and Release then fall back to the engine.
M3Pool* BoardPool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

// Back to the board's pool, or destroyed when the pool did not make it.
void Release(Platform::SceneObject* obj) {
    // The delayed callbacks pass ref.Get(), which is null once the object is gone.
    if (!obj) return;
    // An object made by the engine while there was no pool must not be despawned into one that
    // appeared since, hence the IsSpawned test.
    if (M3Pool* pool = BoardPool(); pool && pool->IsSpawned(obj)) {
        pool->Despawn(obj);
        return;
    }
    Platform::Engine::Instance().Destroy(obj);
}

Platform::SceneObject* SpawnText(const Platform::ObjectTemplate& templ, Platform::Vec3 position) {
    if (!templ) return nullptr;
    M3Pool* pool = BoardPool();
    Platform::SceneObject* obj = pool ? pool->Spawn(templ) : Platform::Engine::Instance().Instantiate(templ);
    if (obj) obj->Node().SetPosition(position);
    return obj;
}

}  // namespace

Platform::TextLabel* ShowFloatingTextAt(const std::string& text, Platform::Vec3 position, float scale,
                                        Platform::ColorRgba color) {
    auto* vesk = App::Node::Nodes::GetVesk();
    Platform::SceneObject* obj = vesk ? SpawnText(vesk->Text, position) : nullptr;
    if (!obj) return nullptr;
    auto* label = obj->GetComponentInChildren<Platform::TextLabel>(true);
    if (!label) {
        // No sequence has been built yet that would release the object later, so it goes back
        // here.
        Release(obj);
        return nullptr;
    }
    label->SetText(text);
    label->SetColor(color);
    obj->Node().SetLocalScale(scale);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    // From y 200 the text climbs to 300 in one second. The fade is inserted at 0.5 s and lasts 0.5
    // s, so both end together and the appended callback releases the object after them.
    seq.Append(Platform::DOMoveY(obj->Node(), position.y + 100.0f, 1.0f));
    seq.Insert(0.5f, Platform::DOFade(*label, 0.0f, 0.5f));
    seq.AppendCallback([ref = Platform::Ref<Platform::SceneObject>(obj)] { Release(ref.Get()); });
    seq.SetLink(obj);
    return label;
}

// ---- the pooled damage number -------------------------------------------------------------------------------------

void CombatNumbersAnimation::Awake() {
    if (!textMesh) textMesh = Object().GetComponentInChildren<Platform::TextLabel>(true);
}

void CombatNumbersAnimation::SetText(const std::string& text) {
    if (Platform::TextLabel* label = textMesh.Get()) {
        label->SetText(text);
        // Play fades the label to 0 at the end of each run, so a reused number would stay
        // invisible without this.
        label->SetAlpha(1.0f);
    }
}

void CombatNumbersAnimation::OnEnable() {
    // Hides the label until Play has shrunk its characters; otherwise the number could show at
    // full size for a frame. Enabling happens on every reuse, which is what restarts the
    // animation.
    if (Platform::TextLabel* label = textMesh.Get()) label->Object().SetActive(false);
    StartRoutine(Play());
}

Platform::FrameRoutine CombatNumbersAnimation::Play() {
    // The spawner sets the text only after the object is enabled. Without this wait the loop below
    // would count the characters of the previous number.
    co_await Platform::WaitNextFrame();
    Platform::TextLabel* label = textMesh.Get();
    if (!label) co_return;
    label->Object().SetActive(true);
    label->ResetCharacterEffects();
    // Copies x into y to undo the squash of the last run: a node left at (1, 0.15, 1) becomes (1,
    // 1, 1) again.
    label->Node().SetLocalScale(Platform::Vec3(label->Node().LocalScale().x, label->Node().LocalScale().x, 1.0f));
    // Kept above zero because the offsets below divide by it.
    const float nodeScale = std::max(0.0001f, std::abs(label->Node().LocalScale().x));
    Platform::Sequence pop = Platform::Tweens::NewSequence();
    const Platform::Ref<Platform::TextLabel> ref(label);
    for (int i = 0; i < label->CharacterCount(); ++i) {
        label->SetCharacterScale(i, 0.1f);
        // Each character sits one step higher than the one before. Dividing by the node's scale
        // cancels that scale: at 0.5 the step is 7 / 0.5 = 14 local units, which shows as 7, so
        // the third character stands 14 higher than the first.
        label->SetCharacterOffset(i, Platform::Vec2(0.0f, charVerticalOffset / nodeScale * static_cast<float>(i)));
        // The tweens run over later frames, so they hold a Ref and do nothing once the label is
        // gone.
        auto get = [ref, i] { return ref ? ref->CharacterScale(i) : 1.0f; };
        auto set = [ref, i](float s) {
            if (ref) ref->SetCharacterScale(i, s);
        };
        Platform::Sequence one = Platform::Tweens::NewSequence();
        // With the defaults a character grows from 0.1 to 1.2 in 0.3 x 0.2 = 0.06 s, then settles
        // to 1 in the remaining 0.14 s.
        one.Append(Platform::Tweens::To(get, set, bounceBigScale, bounceTimePoint * tweenDuration)
                       .SetEase(Platform::EaseKind::OutQuint));
        one.Append(Platform::Tweens::To(get, set, 1.0f, tweenDuration * (1.0f - bounceTimePoint))
                       .SetEase(Platform::EaseKind::OutQuint));
        // Delays grow by 0.05 s per character while Join runs them side by side, so in "125" the
        // last one starts at 0.1 s and ends at 0.3 s.
        one.SetDelay(charDelay * static_cast<float>(i));
        pop.Join(one);
    }
    pop.SetLink(this);
    co_await Platform::WaitForSequence(pop);
    // The label may have been destroyed during the wait; the raw pointer is used below only after
    // this check.
    if (!ref) co_return;
    // The whole number squashes and fades; its node carries the squash for every character.
    Platform::Sequence out = Platform::Tweens::NewSequence();
    const float sx = label->Node().LocalScale().x;
    out.Append(Platform::DOScale(label->Node(), Platform::Vec3(sx, sx * 0.15f, 1.0f), 0.3f));
    out.Join(Platform::DOFade(*label, 0.0f, 0.3f));
    out.AppendCallback([self = Platform::Ref<Platform::SceneObject>(&Object())] { Release(self.Get()); });
    out.SetLink(this);
}

// ---- the texts node -----------------------------------------------------------------------------------------------

Platform::SceneObject* TextsNode::ShowWord(const Platform::ObjectTemplate& templ, const VeskKnight& target,
                                           const std::string& word) {
    Platform::SceneObject* obj = SpawnText(templ, target.Node().Position() + Platform::Vec3(0.0f, 0.0f, -1.0f));
    if (!obj) return nullptr;
    obj->Node().SetRotationZ(0.0f);
    if (auto* label = obj->GetComponentInChildren<Platform::TextLabel>(true)) {
        label->SetText(word);
        label->SetAlpha(1.0f);
        Platform::Sequence seq = Platform::Tweens::NewSequence();
        seq.Append(Platform::DOMoveY(obj->Node(), obj->Node().Position().y + 60.0f, 0.8f));
        // The fade starts 0.4 s into the 0.8 s rise, so the word stays solid for the first half of
        // its climb.
        seq.Join(Platform::DOFade(*label, 0.0f, 0.8f).SetDelay(0.4f));
        seq.AppendCallback([ref = Platform::Ref<Platform::SceneObject>(obj)] { Release(ref.Get()); });
        seq.SetLink(obj);
    }
    return obj;
}

Platform::SceneObject* TextsNode::ShowWeak(const VeskKnight& target) {
    return ShowWord(weakTextVariant, target, "WEAK");
}

Platform::SceneObject* TextsNode::ShowStrong(const VeskKnight& target) {
    return ShowWord(strongTextVariant, target, "STRONG");
}

Platform::Sequence TextsNode::ShowNewStrong(const VeskKnight& target) {
    Platform::SceneObject* obj = SpawnText(labelTextMesh, target.Node().Position() + Platform::Vec3(0.0f, 0.0f, -1.0f));
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    // Without an object the caller still gets a sequence, an empty one.
    if (!obj) return seq;
    obj->Node().SetRotationZ(0.0f);
    auto* label = obj->GetComponentInChildren<Platform::TextLabel>(true);
    if (label) {
        label->SetText("Strong");
        label->SetAlpha(1.0f);
    }
    // Sets all axes, which also undoes the y squash left by an earlier use. Grow, pause and squash
    // take 0.3 s each, 0.9 s in total.
    obj->Node().SetLocalScale(kLabelStartScale);
    seq.Append(Platform::DOScale(obj->Node(), 1.0f, kLabelStep).SetEase(Platform::EaseKind::OutBack));
    seq.AppendInterval(kLabelStep);
    seq.Append(Platform::DOScaleY(obj->Node(), kLabelSquashY, kLabelStep));
    if (label) seq.Join(Platform::DOFade(*label, 0.0f, kLabelStep));
    // Set outside the label branch, so an object without a label also returns to the pool.
    seq.OnComplete([ref = Platform::Ref<Platform::SceneObject>(obj)] { Release(ref.Get()); });
    seq.SetLink(obj);
    return seq;
}

void TextsNode::ShowNewNumber(VeskKnight& target, Platform::SceneObject* attacker, int damage) {
    VeskKnightDamageDisplay* display = target.damageDisplay.Get();
    // A unit without a damage display gets neither the number nor the blood.
    if (!display) return;
    const int slot = display->GetFreePositionIndex();
    const Platform::ObjectTemplate& templ = numberTextMesh ? numberTextMesh : damageNumberText2;
    if (Platform::SceneObject* number = SpawnText(templ, display->GetPositionByIndex(slot))) {
        number->Node().SetLocalScale(1.0f);
        if (auto* animation = number->GetComponent<CombatNumbersAnimation>())
            animation->SetText(std::to_string(damage));
    }
    // Marks the slot as taken after its position has been used, so that following hits can be
    // given another one.
    display->SetCooldown(slot);
    // Without an attacker, SpawnBlood falls back to the direction the unit faces.
    if (AnimController* controller = target.animController.Get())
        controller->SpawnBlood(attacker ? &attacker->Node() : nullptr);
}

void TextsNode::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadTemplate(d, "damageNumberText", damageNumberText);
    ReadTemplate(d, "damageNumberText2", damageNumberText2);
    ReadTemplate(d, "weakTextVariant", weakTextVariant);
    ReadTemplate(d, "strongTextVariant", strongTextVariant);
    ReadTemplate(d, "labelTextMesh", labelTextMesh);
    ReadTemplate(d, "numberTextMesh", numberTextMesh);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Texts
