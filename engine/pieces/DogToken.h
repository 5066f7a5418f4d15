// The dog's pieces on its path of paved cells: the dog (no pop removes it), its bone (goal DogBone) and the coloured
// treats that drop in with the refill; each popped treat owes the dog one step, walked once the board settles.
// Owned by the board pieces; the walk belongs to the dog-path node of the board mechanics.
#pragma once

#include <functional>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

/// What a popped treat asks of the dog-path node: one more step, made once the board settles.
class IDogStepCounter {
public:
    virtual ~IDogStepCounter() = default;
    virtual void OnTreatPopped() = 0;
};

class DogToken : public AbstractToken, public IImmuneToPickaxe {
    PLATFORM_TYPE(DogToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.DogToken")

public:
    /// The editor's tiles of the dog puzzle (the path cell, the dog, the treat, the bone); the board mechanics
    /// install it, and without it nothing is added.
    static inline std::function<void()> FillConnectedToolbar;
    static void TokenOnUpdateConnectedToolbarEvent();
    /// Subscribes the palette handler to the holder's connected-toolbar request.
    static Platform::EventToken SubscribePalette(AbstractMechanicsHolder& holder);

    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _paletteToken = 0;
};

class DogBoneToken : public AbstractToken,
                     public ICanUpdateTarget,
                     public ICollectableMechanic,
                     public IHideInToolbar,
                     public IImmuneToPickaxe {
    PLATFORM_TYPE(DogBoneToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.DogBoneToken")

public:
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::DogBone;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _paletteToken = 0;
};

class DogTreatToken : public AbstractColorToken, public IHideInToolbar {
    PLATFORM_TYPE(DogTreatToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.DogTreatToken")

public:
    static constexpr const char* SettingKey = "DogTreatToken";

    bool CanAffectNeighbours() const override { return true; }
    /// The stored colour when the level loads its colours (or it is forced), else a random one.
    void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) override;
    /// The colour piece's pop, then one step owed to the dog.
    void OnPop() override;
    /// Registers the refill setting {"tFreq": 10, "maxOnField": 3}; an existing one is kept.
    void Init() override;
    void UpdateSpriteColor() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _paletteToken = 0;
    Platform::EventToken _addedToken = 0;
    Platform::EventToken _removedToken = 0;
};

}  // namespace Quorvane::Match3
