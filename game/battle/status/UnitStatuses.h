// The status effects a skill, a shot or a template puts on a unit: two shields, a damage booster, stun, taunt,
// poison, regeneration and two lifetime counters. Each is a component on its own scene object under the unit's
// node; it registers with the unit while enabled and ends by destroying its own object. Owned by that object.
#pragma once

#include <string>
#include <vector>

#include "game/battle/unit/StatusInterfaces.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::Enemy::UniqueMechanics {

class UMUtils {
public:
    /// Keeps one status of type T under root: when there are two, the first that is not `me` is destroyed (at the
    /// end of the frame). In a scene whose name contains "Main" the magic sound plays, replaced or not.
    template <typename T>
    static void EnforceSingeInstance(T* me, Platform::SceneObject* root) {
        if (root) {
            std::vector<T*> found = root->GetComponentsInChildren<T>();
            if (found.size() > 1)
                for (T* other : found)
                    if (other != me) {
                        DestroyStatusObject(*other);
                        break;
                    }
        }
        PlayMagicSoundInMainScenes();
    }

private:
    static void DestroyStatusObject(Platform::SceneComponent& status);
    static void PlayMagicSoundInMainScenes();
};

// What every status shares: its unit (the template's, else the parent node's), the attach and detach steps.
class UnitStatus : public Platform::SceneComponent {
    PLATFORM_TYPE(UnitStatus, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.UnitStatus")

public:
    Platform::Ref<VeskKnight> veskKnight;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Joins the unit's list or its events.
    virtual void Attach(VeskKnight& unit) = 0;
    virtual void Detach(VeskKnight& unit) = 0;
    /// Replaces an older status of the same kind (the counters keep none).
    virtual void KeepSingle() {}
    void DestroySelf();
    static void Leave(std::vector<Platform::Ref<Platform::SceneObject>>& list, const Platform::SceneObject& me);
    /// The status's own scene object holding the list entry.
    Platform::Ref<Platform::SceneObject> Me() { return Platform::Ref<Platform::SceneObject>(&Object()); }

private:
    Platform::Ref<VeskKnight> _attachedTo;
};

// Absorbs up to shieldValue damage over any number of hits, then goes on the next frame.
class AbsorbingShield : public UnitStatus, public IShield {
    PLATFORM_TYPE(AbsorbingShield, UnitStatus,
                  "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.AbsorbingShield")

public:
    int shieldValue = 0;  // set by the attacher
    Platform::SoundClip stoneImpactSound;
    int accumulatedDamage = 0;
    bool destroyMark = false;

    /// Shows "Shielded! " and the whole incoming damage; passes what exceeds the capacity left.
    int Apply(int incomingDamage) override;
    /// Reads "shieldValue" and "stoneImpactSound".
    void Configure(const Platform::Json& description) override;

protected:
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;
    void Update() override;
};

// Absorbs every hit; the first hit by projectile breaks it (at the end of that frame).
class BubbleShield : public UnitStatus, public IShield {
    PLATFORM_TYPE(BubbleShield, UnitStatus, "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.BubbleShield")

public:
    static constexpr float kGrowDelay = 0.5f;

    Platform::SoundClip stoneImpactSound;
    Platform::Ref<Platform::SceneObject> bubble;  // the child "Bubble" unless the template names another

    int Apply(int incomingDamage) override;
    /// Reads "stoneImpactSound" and "bubble" (a child's name).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;

private:
    Platform::FrameRoutine GrowBubble();
    std::string _bubbleName = "Bubble";
    Platform::EventToken _projectileToken = 0, _beforeDamageToken = 0;
};

// poisonValue at once, and again at the end of each of the unit's own turns.
class Poison : public UnitStatus {
    PLATFORM_TYPE(Poison, UnitStatus, "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.Poison")

public:
    Platform::Ref<Platform::SceneObject> poisonIcon;  // the child "Icon" unless the template names another
    int poisonValue = 0;                              // set by the attacher

    /// Reads "poisonValue" and "poisonIcon" (a child's name).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;

private:
    void OnUnitTurnEnded();
    std::string _iconName = "Icon";
    Platform::EventToken _turnToken = 0;
};

// The unit neither attacks nor moves while it is in the unit's stunners.
class Stun : public UnitStatus {
    PLATFORM_TYPE(Stun, UnitStatus, "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.Stun")

protected:
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;
};

// A hero's weapon hits deal multiplier times their damage.
class IncreaseDamage : public UnitStatus, public IDamageBooster {
    PLATFORM_TYPE(IncreaseDamage, UnitStatus, "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.IncreaseDamage")

public:
    float multiplier = 1.0f;

    /// multiplier x damage, truncated toward zero.
    int Apply(int incomingDamage) override;
    /// Reads "multiplier".
    void Configure(const Platform::Json& description) override;

protected:
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;
};

// The other side attacks this unit first.
class AttackMagnet : public UnitStatus {
    PLATFORM_TYPE(AttackMagnet, UnitStatus, "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.AttackMagnet")

protected:
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;
};

// Heals a tenth of the unit's maximum (truncated) at every game turn's start.
class AddHP : public UnitStatus {
    PLATFORM_TYPE(AddHP, UnitStatus, "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.AddHP")

protected:
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;
    void KeepSingle() override;

private:
    void OnGameTurnStart();
    Platform::EventToken _turnToken = 0;
};

// Destroys its own object after `turns` game turns; it needs no unit.
class DestroyInTurns : public Platform::SceneComponent {
    PLATFORM_TYPE(DestroyInTurns, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.DestroyInTurns")

public:
    int turns = 1;

    /// Reads "turns".
    void Configure(const Platform::Json& description) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameTurnStart();
    Platform::EventToken _turnToken = 0;
};

// Destroys its own object after `turns` of the unit's own turns.
class DestroyInKnightTurns : public UnitStatus {
    PLATFORM_TYPE(DestroyInKnightTurns, UnitStatus,
                  "Mirelock.Battlefield.Board.Knight.Enemy.UniqueMechanics.DestroyInKnightTurns")

public:
    int turns = 1;

    /// Reads "turns".
    void Configure(const Platform::Json& description) override;

protected:
    void Attach(VeskKnight& unit) override;
    void Detach(VeskKnight& unit) override;

private:
    void OnUnitTurnEnded();
    Platform::EventToken _turnToken = 0;
};

/// Registers the status components with the scene's component registry.
void RegisterStatusComponents();

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::UniqueMechanics
