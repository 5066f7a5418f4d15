// The coloured pieces that only pops of their own colour hit: the colourful cupcake (goal ColorfulCupcakes, shown
// with the hits it still needs), the refrigerator that gives out three ice-cream bottles over three hits, and the
// bottle itself (goal RefrigeratorBottle), matched like a plain token. Owned by the board pieces.
#pragma once

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"

namespace Platform {
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class ColorfulCupcakeToken : public AbstractColorToken,
                             public ICanUpdateTarget,
                             public ICollectableMechanic,
                             public ICanChangeLevelMechanic {
    PLATFORM_TYPE(ColorfulCupcakeToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.ColorfulCupcakeToken")

public:
    Platform::TextLabel* textMesh = nullptr;  // "Scaler/Text": the hits still needed
    int _intValue = 0;

    void UpdateSpriteColor() override;
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::ColorfulCupcakes;
    }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return 3; }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    bool IsReadyForMatching() const override { return false; }
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;

protected:
    void Awake() override;
};

class RefrigeratorToken : public AbstractColorToken, public ICanUpdateTarget, public ICollectableMechanic {
    PLATFORM_TYPE(RefrigeratorToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.RefrigeratorToken")

public:
    Platform::TextLabel* textMesh = nullptr;  // "Scaler/Text"
    int bottlesLeft = 3;                      // not stored in the level document
    Platform::SpriteView* item2 = nullptr;    // "Scaler/Item2"
    Platform::SpriteView* item3 = nullptr;    // "Scaler/Item3"

    /// Hits a piece when the popper's colour (a rainbow's: its pop's colour) is the piece's.
    static void AddIfSameColor(AbstractToken* piece, AbstractToken* popped, OrderedSet<AbstractToken*>& victims);

    int BottlesLeft() const { return bottlesLeft; }
    void SetBottlesLeft(int value);

    void UpdateSpriteColor() override;
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::RefrigeratorBottle;
    }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    /// One bottle out: now when a plain token is ready, else once the board has settled.
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    bool IsReadyForMatching() const override { return false; }

protected:
    void Awake() override;
};

class RefrigeratorBottleToken : public AbstractColorToken,
                                public ICollectableMechanic,
                                public IHideInToolbar,
                                public IDoNotDespawnWhenCreatesBomb {
    PLATFORM_TYPE(RefrigeratorBottleToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.RefrigeratorBottleToken")

public:
    void OnPop() override;
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    void UpdateSpriteColor() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::RefrigeratorBottle;
    }
};

}  // namespace Quorvane::Match3
