// Drives a character's state-machine animation in battle: the three attack triggers, the swoosh and the hit moment
// that the attack animation's event raises, and the blood of a hit. A component on the character's animated object,
// beside its AnimationPlayer (whose events call AttackAnimEvent by name); the battle unit listens to TakeDamageEvent.
#pragma once

#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class AnimationPlayer;
class SceneNode;
class SceneObject;
}  // namespace Platform

class Swoosh;

class AnimController : public Platform::SceneComponent {
    PLATFORM_TYPE(AnimController, Platform::SceneComponent, "AnimController")

public:
    Platform::Ref<Platform::AnimationPlayer> Animator;
    Platform::ObjectTemplate BloodFXTemplate;
    Platform::ObjectTemplate DmgText;                    // a TextLabel template: the character scene's hit numbers
    Platform::Ref<Platform::SceneObject> DmgTextOrigin;  // where damage numbers start
    Platform::Ref<::Swoosh> Swoosh;  // found among the children or made from the scene's default when it starts
    /// Raised at the hit moment of an attack. Listeners may start routines and tweens; the raise must not destroy
    /// this object.
    Platform::Event<> TakeDamageEvent;
    Platform::Ref<AnimController> _attackTarget;
    int _dmgCounter = 0;  // hits taken in the character scene

    /// The scene where characters hit each other without a battle.
    static inline const char* const kCharactersScene = "CharactersScene";

    /// Remember the target, face it, and set the trigger "Attack" ("Attack2", "Attack3").
    void PlayAttack(AnimController* target);
    void PlayAttack2(AnimController* target);
    void PlayAttack3(AnimController* target);
    /// The attack animation's hit moment (attack number 0..2): the swoosh toward the target, then the hit (in the
    /// character scene the target reacts by itself).
    void AttackAnimEvent(int attackNumber);
    /// The character scene's hit reaction: a random number from 10 to 52 (one in four larger), then "Damage", or
    /// "Death" after more than 4 hits.
    void PlayTakeDamage();
    /// Raises TakeDamageEvent when anyone listens.
    virtual void CallDamageEvent();
    /// The blood effect 100 units above the character, under its parent, turned 90 degrees when the attacker stands
    /// to its right (or, without one, when the character faces right).
    Platform::SceneObject* SpawnBlood(const Platform::SceneNode* attacker);
    /// Faces the world x: the local x scale turns negative when the character stands right of it.
    void FaceTowards(float worldX);
    /// The node damage numbers start from: DmgTextOrigin, else the character's own.
    Platform::SceneNode& DamageTextOrigin() const;

    /// Animation events arrive as messages: "AttackAnimEvent" (int).
    bool OnMessage(std::string_view name, const std::any& arg) override;
    /// Reads "BloodFXTemplate" and "DmgText"; the "DmgTextOrigin" child and the AnimationPlayer are found when it
    /// wakes.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Play(AnimController* target, std::string_view trigger);
};
