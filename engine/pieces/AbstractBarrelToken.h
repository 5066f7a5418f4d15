// A barrel of the line mode: a fixed piece that pays one unit of its collectable into the running puzzle's
// counters with every hit, shown as "left/max", and goes with its last unit. Owned by the board pieces; the
// coin barrel and the crystal treasure differ only in the counter they fill.
#pragma once

#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"

namespace Platform {
class TextLabel;
}

namespace Quorvane::Match3 {

class AbstractBarrelToken : public AbstractToken,
                            public ICollectableMechanic,
                            public ICanUpdateTarget,
                            public ICanChangeLevelMechanic {
    PLATFORM_TYPE(AbstractBarrelToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.AbstractBarrelToken")

public:
    Platform::TextLabel* CountText = nullptr;  // "Scaler/Text"
    int InitCount = 3;                         // the designer's default maximum
    mutable int _maxCount = 0;                 // 0: not set yet, the first reader takes InitCount
    int _count = 0;

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    /// Only with its last unit, and only while free.
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Bugs;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    /// The maximum.
    int IntValue() const override;
    /// The maximum, at least 1; the units left are kept within 1..maximum.
    void SetIntValue(int value) override;
    int ValuesLimit() const override;
    /// The name of the collectable counter it fills.
    virtual std::string Key() const = 0;

    int Count() const { return _count; }
    void UpdateTextView();

protected:
    void Awake() override;
};

class CoinsBarrelToken : public AbstractBarrelToken {
    PLATFORM_TYPE(CoinsBarrelToken, AbstractBarrelToken, "Quorvane.Match3.Mechanic.Token.CoinsBarrelToken")

public:
    std::string Key() const override { return "coins"; }
};

class CrystalTreasureToken : public AbstractBarrelToken {
    PLATFORM_TYPE(CrystalTreasureToken, AbstractBarrelToken, "Quorvane.Match3.Mechanic.Token.CrystalTreasureToken")

public:
    std::string Key() const override { return "crystal"; }
};

}  // namespace Quorvane::Match3
