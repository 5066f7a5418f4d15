// Honey: a fixed goo cleared by any pop beside it; after each move without a popped honey one honey token grows
// onto a neighbouring cell and swallows the plain token there. Bubbles cost one extra hit. Owned by the board
// pieces; made from HoneyMechanicNode.Token, counted by the one-value Honey goal.
#pragma once

#include <string>

#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/pieces/HoneyLikeToken.h"
#include "platform/audio/SoundClip.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class HoneyToken : public HoneyLikeToken,
                   public IActivatableMechanic,
                   public ICollectableMechanic,
                   public ICanUpdateTarget,
                   public ICanChangeLevelMechanic {
    PLATFORM_TYPE(HoneyToken, HoneyLikeToken, "Quorvane.Match3.Mechanic.Token.HoneyToken")

public:
    Platform::SoundClip* Splash = nullptr;
    Platform::SoundClip* Step = nullptr;
    Platform::SpriteView* bubblesSprite = nullptr;
    int _intValue = 0;  // 1 with bubbles
    bool justFromJar = false;

    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return _intValue <= 0; }
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void Init() override;
    JsonArgs GetArgs() const override;

    void Activate() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Honey;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return 2; }

    /// A free plain token on a cell without water.
    static bool IsTokenEatableByHoney(const AbstractToken* token, Platform::GridPoint point);
    static void EatTokenWithHoney(Platform::GridPoint point);
    static void EatEmptyCellWithHoney(Platform::GridPoint point);
    /// One free honey token, in random order, grows; the Honey goal is recounted.
    static void IncHoney();
    /// Grows onto the first neighbour, North first, that it can take; false when none.
    bool ActivateHoney();
    void OnRemove();

    /// Reads "Splash" and "Step" (clips) and "bubblesSprite" (a child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _bubblesPath, _splashName, _stepName;
    Platform::SoundClip _splashClip, _stepClip;
    Platform::EventToken _removedToken = 0;
    Platform::EventToken _visualToken = 0;
};

}  // namespace Quorvane::Match3
