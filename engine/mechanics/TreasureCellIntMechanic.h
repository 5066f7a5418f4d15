// Treasures hidden under grass: an idol ("TreasureCell") counts the Treasures goal and flies off once no cell of its
// footprint carries grass; a rocket treasure ("RocketTreasureCell") launches one homing rocket per footprint cell.
// Owned by the anchor cell's mechanics; the treasure node's controller keeps the board's set and reveals them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/Capabilities.h"
#include "engine/core/OrderedSet.h"
#include "engine/mechanics/MechanicSubscriptions.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

class TreasureCellIntMechanicBase : public AbstractCellIntMechanic,
                                    public ICanChangeLevelMechanic,
                                    public ITreasureMechanic {
public:
    explicit TreasureCellIntMechanicBase(CellController* cell);

    int _treasureDirection = 0;  // index into CellController::BorderDirections

    int TreasureDirection() const { return _treasureDirection; }
    /// Stores the direction and turns the treasure's view.
    void SetTreasureDirection(int value);

    // ---- slots ----
    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    /// The idol templates' count + 1: level n is the size of the treasure.
    int ValuesLimit() const override;
    void UpdateMechanicView() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgsInternal(const JsonArgs& args) override;
    void LoadArgs(const JsonArgs& args) override;
    void Toggle() override;
    bool Rotate() override;
    void Clear() override;
    void OnSelectedInToolbar() override;
    /// The footprint is bare: the treasure comes out.
    virtual void OnRevealed() = 0;

    int TreasureLevel() const override { return _intValue; }
    void SetTreasureLevel(int value) override { SetIntValue(value); }
    std::vector<Platform::GridPoint> CoveredPoints() const override;
    void SetDirectionIndex(int index) override { SetTreasureDirection(index); }

    /// The footprint: 2n cells along the direction and n cells to its right-hand side (level n), side rows outer.
    Utils::CollectionUtils::OrderedSet<Platform::GridPoint> GetTreasurePoints() const;
    Platform::GridPoint GetTreasureDirection() const;
    /// Turns the "treasure" part to the direction.
    void UpdateTreasure();
    Platform::SceneObject* GetTreasure() const;
    /// Gives another cell this treasure's level under the same key (the editor's treasure drag).
    void SetSameValueToCell(CellController* cell) const;

    /// North, East, South, West: the directions a placed treasure may take.
    static const std::vector<Platform::GridPoint> TreasureDirections;

protected:
    /// The family's view templates by size.
    virtual const std::vector<Platform::ObjectTemplate>* Templates(bool create) const = 0;

private:
    void OnToolbarPreview();

    MechanicSubscriptions _cellEvents;
};

class TreasureCellIntMechanic : public TreasureCellIntMechanicBase {
public:
    using TreasureCellIntMechanicBase::TreasureCellIntMechanicBase;
    std::string MechanicKey() const override { return "TreasureCell"; }
    /// Counts the Treasures goal and plays the idol's flight off the board; its level goes to 0 at the end.
    void OnRevealed() override;
    void FillHelpListImpl(HelpData& data) override;

protected:
    const std::vector<Platform::ObjectTemplate>* Templates(bool create) const override;
};

class RocketsTreasureCellIntMechanic : public TreasureCellIntMechanicBase {
public:
    using TreasureCellIntMechanicBase::TreasureCellIntMechanicBase;
    std::string MechanicKey() const override { return "RocketTreasureCell"; }
    /// One rocket from each footprint cell to a goal cell (popping it); its level goes to 0 when the last lands.
    void OnRevealed() override;

protected:
    const std::vector<Platform::ObjectTemplate>* Templates(bool create) const override;
};

}  // namespace Quorvane::Match3
