// A unit's footprint on the battlefield grid: which cells it fills, whether it fits at a point, how far it is from
// another unit, which of its cells is nearest to a point, where an attacker should stand to hit it, and how its
// picture, damage-area marker and touch item are offset. One cell, a 2 x 2 square, or the boss's 2 x 3 block. A
// component on the unit's object; the unit factory links it to its unit and the grid.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneNode;
class SceneObject;
}  // namespace Platform

namespace Mirelock::Battlefield::Board::Knight::Weapon::AttackPosition {
class AbstractAttackPositionHandler;
}

namespace Mirelock::Battlefield::Board {
class VeskBoard;
}

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnight;

class VeskKnightSize : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightSize, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.VeskKnightSize")

public:
    using GridPoint = Platform::GridPoint;
    using AttackPositionHandler = Weapon::AttackPosition::AbstractAttackPositionHandler;

    Platform::Ref<VeskKnight> veskKnight;
    Platform::Ref<VeskBoard> board;

    /// The unit could stand with its anchor at the point.
    virtual bool IsAccessible(GridPoint point) const = 0;
    /// The offsets of the covered cells from the anchor, in stored order.
    virtual const std::vector<GridPoint>& size2() const = 0;
    /// Registers the unit's cells in the grid's occupancy map; the unit's anchor ends as the point.
    virtual void AddToModel(GridPoint point, VeskKnight* unit) = 0;
    virtual void RemoveFromModel(VeskKnight* unit) = 0;
    /// The point is one of this unit's cells.
    virtual bool ContainsPoint(GridPoint point) const = 0;
    /// The straight-line distance (in cells) between the nearest pair of cells of the two units.
    virtual float MinDistanceTo(const VeskKnightSize& other) const = 0;
    /// This unit's cell nearest to the point (straight-line); among equals the first offset in stored order.
    virtual GridPoint PointWithMinDistanceTo(GridPoint point) const = 0;
    /// Where the attacker should go to hit this unit, as the attacker's weapon strategy answers it.
    virtual GridPoint GetClosestAttackPosition(const AttackPositionHandler& handler, GridPoint anchor,
                                               const VeskKnight& attacker) const = 0;
    /// Shifts a weapon's damage-area marker to the shape's centre.
    virtual void AdjustDamageAreaPosition(Platform::SceneObject& area) const = 0;
    /// The picture's position for the anchor cell's position.
    virtual Platform::Vec3 AdjustVisualPosition(Platform::Vec3 position) const = 0;
    /// The height and scale of the unit's touch item.
    virtual void AdjustUIItemTransform(Platform::SceneNode& node) const = 0;

    /// The grid's cells are free at the point (on the grid, no unit) or held by this unit itself.
    bool CanMoveHere(GridPoint point) const;
    /// The boss block, which the grid always places at (1, 1).
    virtual bool IsLord() const { return false; }

protected:
    float Side() const;
    float CellTemplateScale() const;
};

// One cell: the default, added by the unit factory when a template has no footprint.
class VeskKnightSize1 : public VeskKnightSize {
    PLATFORM_TYPE(VeskKnightSize1, VeskKnightSize, "Mirelock.Battlefield.Board.Knight.VeskKnightSize1")

public:
    bool IsAccessible(GridPoint point) const override;
    const std::vector<GridPoint>& size2() const override { return _offsets; }
    void AddToModel(GridPoint point, VeskKnight* unit) override;
    void RemoveFromModel(VeskKnight* unit) override;
    bool ContainsPoint(GridPoint point) const override;
    float MinDistanceTo(const VeskKnightSize& other) const override;
    GridPoint PointWithMinDistanceTo(GridPoint point) const override;
    GridPoint GetClosestAttackPosition(const AttackPositionHandler& handler, GridPoint anchor,
                                       const VeskKnight& attacker) const override;
    void AdjustDamageAreaPosition(Platform::SceneObject&) const override {}
    Platform::Vec3 AdjustVisualPosition(Platform::Vec3 position) const override { return position; }
    void AdjustUIItemTransform(Platform::SceneNode& node) const override;

private:
    std::vector<GridPoint> _offsets{GridPoint::Zero};
};

// A block of several cells growing right and up; the shared rules of the 2 x 2 and the boss shapes.
class VeskKnightMultiSize : public VeskKnightSize {
    PLATFORM_TYPE(VeskKnightMultiSize, VeskKnightSize, "Mirelock.Battlefield.Board.Knight.VeskKnightMultiSize")

public:
    /// Every covered cell could be entered: free, or this unit's own.
    bool IsAccessible(GridPoint point) const override;
    const std::vector<GridPoint>& size2() const override { return _offsets; }
    void AddToModel(GridPoint point, VeskKnight* unit) override;
    void RemoveFromModel(VeskKnight* unit) override;
    bool ContainsPoint(GridPoint point) const override;
    float MinDistanceTo(const VeskKnightSize& other) const override;
    GridPoint PointWithMinDistanceTo(GridPoint point) const override;
    /// The attacker's answers for this unit's cells, nearest to the attacker first; the first one that differs
    /// from where the attacker stands, else the answer for the anchor.
    GridPoint GetClosestAttackPosition(const AttackPositionHandler& handler, GridPoint anchor,
                                       const VeskKnight& attacker) const override;
    void AdjustDamageAreaPosition(Platform::SceneObject& area) const override;
    Platform::Vec3 AdjustVisualPosition(Platform::Vec3 position) const override;
    void AdjustUIItemTransform(Platform::SceneNode& node) const override;

protected:
    VeskKnightMultiSize(std::vector<GridPoint> offsets, std::vector<GridPoint> addOrder)
        : _offsets(std::move(offsets)), _addOrder(std::move(addOrder)) {}

private:
    std::vector<GridPoint> _offsets;
    std::vector<GridPoint> _addOrder;  // anchor last, so the unit's point ends as the anchor
};

// 2 x 2 cells: Zero, N, E, NE.
class VeskKnightSize2 : public VeskKnightMultiSize {
    PLATFORM_TYPE(VeskKnightSize2, VeskKnightMultiSize, "Mirelock.Battlefield.Board.Knight.VeskKnightSize2")

public:
    VeskKnightSize2()
        : VeskKnightMultiSize({GridPoint::Zero, GridPoint::N, GridPoint::E, GridPoint::NE},
                              {GridPoint::E, GridPoint::N, GridPoint::NE, GridPoint::Zero}) {}
};

// The boss's 2 wide x 3 tall block: N, 2N, E, NE, NE + N, Zero.
class VeskKnightLordSize : public VeskKnightMultiSize {
    PLATFORM_TYPE(VeskKnightLordSize, VeskKnightMultiSize, "Mirelock.Battlefield.Board.Knight.VeskKnightLordSize")

public:
    VeskKnightLordSize()
        : VeskKnightMultiSize({GridPoint::N, GridPoint::N * 2, GridPoint::E, GridPoint::NE,
                               GridPoint::NE + GridPoint::N, GridPoint::Zero},
                              {GridPoint::N, GridPoint::N * 2, GridPoint::E, GridPoint::NE,
                               GridPoint::NE + GridPoint::N, GridPoint::Zero}) {}
    bool IsLord() const override { return true; }
};

}  // namespace Mirelock::Battlefield::Board::Knight
