// Ivy on a cell: it grows onto neighbouring cells and wraps plain tokens after quiet player moves, and a pop that
// clears the cell's token destroys it. Owned by its cell's mechanics ("Ivy"); the ivy node makes the moves and
// reacts to the pops. Made without a cell it only names its goal kind (the goal icon's adapter).
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/Capabilities.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class AbstractToken;

class IvyCellIntMechanic : public AbstractCellIntMechanic,
                           public ICollectableMechanic,
                           public ICanUpdateTarget,
                           public ICanChangeLevelMechanic {
public:
    explicit IvyCellIntMechanic(CellController* cell);

    /// 0 none, 1 ivy, 2 ivy that wraps the token standing on it when drawn.
    int ValuesLimit() const override { return 3; }
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    std::string MechanicKey() const override { return "Ivy"; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Ivy;
    }
    bool CanChangeCollectableNumber() const override { return false; }
    void UpdateTarget() override;
    void UpdateMechanicView() override;
    void Clear() override;
    void OnSelectedInToolbar() override;

    /// The cell's token when it is a free plain token, else none.
    AbstractToken* GetVictim() const;
    bool CanEat() const { return GetVictim() != nullptr; }
    /// A side neighbour, in a fresh random order, that is visible, has no ivy and is empty or holds a free token.
    CellController* GetNeighbourCell() const;
    bool CanGrow() const { return GetNeighbourCell() != nullptr; }
    /// Wraps the cell's token in one fixator layer drawn as ivy.
    void Eat();
    /// Spreads onto one neighbour, if there is room, and recounts the goal.
    void Grow();

private:
    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3
