// Ice around a token: one or two layers, each pop of the token itself breaks one; the last one counts the Ice
// goal. Owned by its token's mechanic table; its view part, debris and sound come from IceMechanicNode.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class IceIntMechanic : public AbstractTokenIntMechanic,
                       public ICanChangeLevelMechanic,
                       public ICollectableMechanic,
                       public ICanUpdateTarget {
public:
    using AbstractTokenIntMechanic::AbstractTokenIntMechanic;

    std::string MechanicKey() const override { return "Ice"; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    int ValuesLimit() const override { return 3; }
    int ContainerLevel() const override { return _intValue; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Ice;
    }
    bool CanChangeCollectableNumber() const override { return false; }
    void UpdateTarget() override;

    /// One layer off; the token is queued for a match check whatever the ice had.
    bool OnPop() override;
    void UpdateMechanicView() override;
    void LoadArgsInternal(const JsonArgs& args) override;
};

}  // namespace Quorvane::Match3
