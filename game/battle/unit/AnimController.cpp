/*
 * Turns an attack request into a facing, an animation trigger and, some frames later, a hit. Play
 * stores the target and sets the trigger; the animation's event returns through OnMessage to
 * AttackAnimEvent, which reads the stored target, so a Play call has to come first for the hit to
 * have one. There the path splits by scene: in the character scene the target reacts and bleeds
 * directly, elsewhere TakeDamageEvent hands the hit to its listeners.
 */
#include "game/battle/unit/AnimController.h"

#include <any>
#include <cmath>
#include <string>

#include "game/battle/effects/Swooshes.h"
#include "game/shell/GameNodeFields.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

void AnimController::Awake() {
    // A reference that is already set wins; otherwise the own object is searched before its
    // children.
    if (!Animator) Animator = Object().GetComponent<Platform::AnimationPlayer>();
    if (!Animator) Animator = Object().GetComponentInChildren<Platform::AnimationPlayer>(true);
    if (!DmgTextOrigin)
        if (Platform::SceneObject* origin = Object().FindDescendant("DmgTextOrigin")) DmgTextOrigin = origin;
}

void AnimController::Start() {
    if (Swoosh) return;
    // Looking among the children first keeps a character's own swoosh; only without one is the
    // default copied in, as a child of this object. If no default exists either, Swoosh stays
    // empty and AttackAnimEvent skips the effect.
    Swoosh = Object().GetComponentInChildren<::Swoosh>(true);
    if (Swoosh) return;
    const Platform::ObjectTemplate defaults = SwooshTemplates::GetDefaultSwooshes();
    if (!defaults) return;
    Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(defaults, &Object());
    Swoosh = copy->GetComponentInChildren<::Swoosh>(true);
}

void AnimController::Configure(const Platform::Json& d) {
    Mirelock::App::Node::NodeFields::ReadTemplate(d, "BloodFXTemplate", BloodFXTemplate);
    Mirelock::App::Node::NodeFields::ReadTemplate(d, "DmgText", DmgText);
}

void AnimController::FaceTowards(float worldX) {
    Platform::SceneNode& node = Node();
    Platform::Vec3 scale = node.LocalScale();
    // The sign is dropped before a new one is chosen, so repeated calls don't flip the character
    // back. With scale.x -2 at x 300, facing 100 gives -2 again and facing 500 gives 2; an equal x
    // gives the positive scale.
    const float sx = std::fabs(scale.x);
    scale.x = node.Position().x > worldX ? -sx : sx;
    node.SetLocalScale(scale);
}

void AnimController::Play(AnimController* target, std::string_view trigger) {
    // Stored even when null, so that a later hit event cannot reach the target of an earlier
    // attack.
    _attackTarget = target;
    if (target) FaceTowards(target->Node().Position().x);
    if (Platform::AnimationPlayer* player = Animator.Get()) player->SetTrigger(trigger);
}

void AnimController::PlayAttack(AnimController* target) {
    Play(target, "Attack");
}
void AnimController::PlayAttack2(AnimController* target) {
    Play(target, "Attack2");
}
void AnimController::PlayAttack3(AnimController* target) {
    Play(target, "Attack3");
}

void AnimController::AttackAnimEvent(int attackNumber) {
    AnimController* target = _attackTarget.Get();
    if (::Swoosh* swoosh = Swoosh.Get(); swoosh && target) swoosh->PlaySwoosh(target->Node().Position(), attackNumber);
    if (Platform::Engine::Instance().ActiveScene().Name() == kCharactersScene) {
        if (target) {
            target->PlayTakeDamage();
            target->SpawnBlood(&Node());
        }
        // Leaving here keeps TakeDamageEvent unraised in the character scene, where the reaction
        // above is the whole hit.
        return;
    }
    CallDamageEvent();
}

void AnimController::PlayTakeDamage() {
    // Counted before the test below: the fourth hit still gives "Damage", the fifth makes 5 > 4
    // and gives "Death", and so does each later one until the counter is reset.
    ++_dmgCounter;
    if (DmgText) {
        Platform::SceneNode& origin = DamageTextOrigin();
        Platform::SceneObject* text = Platform::Engine::Instance().Instantiate(DmgText, origin.Position());
        text->Node().SetRotationZ(origin.RotationZ());
        if (auto* label = text->GetComponentInChildren<Platform::TextLabel>(true)) {
            label->SetText(std::to_string(Platform::Random::Range(10, 53)));
            if (Platform::Random::Range(0, 4) == 0) label->SetFontSize(label->FontSize() * 1.5f);
        }
    }
    if (Platform::AnimationPlayer* player = Animator.Get()) player->SetTrigger(_dmgCounter > 4 ? "Death" : "Damage");
}

void AnimController::CallDamageEvent() {
    if (TakeDamageEvent.HasListeners()) TakeDamageEvent.Raise();
}

bool AnimController::OnMessage(std::string_view name, const std::any& arg) {
    if (name != "AttackAnimEvent") return SceneComponent::OnMessage(name, arg);
    // The pointer form of any_cast gives null instead of throwing, so a message with no argument
    // or another type counts as attack 0 and is still handled.
    const int* attackNumber = std::any_cast<int>(&arg);
    AttackAnimEvent(attackNumber ? *attackNumber : 0);
    return true;
}

Platform::SceneNode& AnimController::DamageTextOrigin() const {
    if (Platform::SceneObject* origin = DmgTextOrigin.Get()) return origin->Node();
    return Node();
}

Platform::SceneObject* AnimController::SpawnBlood(const Platform::SceneNode* attacker) {
    if (!BloodFXTemplate) return nullptr;
    Platform::SceneObject* parent = Object().Parent();
    // The blood becomes a sibling of the character, not a child, so it does not inherit the
    // mirrored x scale that FaceTowards sets.
    Platform::SceneObject* blood = Platform::Engine::Instance().Instantiate(
        BloodFXTemplate, Node().Position() + Platform::Vec3(0, 100, 0), parent);
    const bool turned = attacker ? attacker->Position().x > Node().Position().x : Node().LocalScale().x > 0.0f;
    blood->Node().SetRotationZ(turned ? 90.0f : 0.0f);
    return blood;
}
