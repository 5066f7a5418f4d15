// The hard blockers that plain pops beside them cannot crack: the ice cube (goal IceCubes; its outer layer breaks
// only under an area pop), the sculpture (goal Sculptures) and the stone (no goal), the last two broken only by
// the pickaxe, smart rockets, stone-breaking bombs and, for the sculpture, a double rainbow. Owned by the board
// pieces.
#pragma once

#include "engine/pieces/HiddenBombToken.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class IceCubeToken : public HiddenBombToken, public ICollectableMechanic, public ICanUpdateTarget {
    PLATFORM_TYPE(IceCubeToken, HiddenBombToken, "Quorvane.Match3.Mechanic.Token.IceCubeToken")

public:
    int _level = 1;  // 1 intact, 0 cracked; not stored in the level document

    int Level() const { return _level; }
    void SetLevel(int value);

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::IceCubes;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    /// Only a cracked cube joins a pop beside it.
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void UpdateView() override;
};

class SculptureToken : public AbstractToken,
                       public ICanUpdateTarget,
                       public ICollectableMechanic,
                       public ICanChangeLevelMechanic {
    PLATFORM_TYPE(SculptureToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.SculptureToken")

public:
    int _intValue = 0;

    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Sculptures;
    }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return 3; }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    /// The current pop may crack it.
    bool Qualifies() const;
};

class StoneToken : public HiddenBombToken, public ICanChangeLevelMechanic {
    PLATFORM_TYPE(StoneToken, HiddenBombToken, "Quorvane.Match3.Mechanic.Token.StoneToken")

public:
    Platform::SpriteView* chainSprite = nullptr;  // "Scaler/Chain", shown while chained
    Platform::SceneObject* bombPocket = nullptr;  // "Scaler/Pocket", shown unchained with a bomb inside
    int _intValue = 0;                            // 1 chained

    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return 2; }
    /// The current pop may crack it (a double rainbow does not).
    bool IsEffective() const;

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void UpdateView() override;

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3
