// The battlefield grid above the match-3 board: a square grid of cell objects, where each cell lies in the world, and
// which unit stands on which cell (a larger footprint has one entry per covered cell). Points run from (0, 0) at the
// bottom left; rows grow upwards. A scene component of the battle scene; the footprints call back into it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/BoardLayout.h"
#include "platform/grid/GridPoint.h"
#include "platform/grid/PointGrid.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
class SceneObject;
}  // namespace Platform

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
class VeskKnightSize;
}  // namespace Mirelock::Battlefield::Board::Knight

namespace Mirelock::Battlefield::Board {

class VeskCell;

class VeskBoard : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskBoard, Platform::SceneComponent, "Mirelock.Battlefield.Board.VeskBoard")

public:
    using GridPoint = Platform::GridPoint;
    using VeskKnight = Knight::VeskKnight;
    using VeskKnightSize = Knight::VeskKnightSize;

    static constexpr float kCellUnits = 115.0f;  // a cell template of x scale 1 is this wide
    /// How many random places NextRandomPoint draws before it searches the range in order.
    static constexpr int kRandomDraws = 64;

    std::unique_ptr<Platform::PointGrid<VeskCell*>> cells;  // none before the first build and after a clear
    Platform::BoardLayout map;                              // grid point to world position
    Platform::OrderedMap<GridPoint, VeskKnight*> tokens;    // the unit on each occupied cell
    Platform::ObjectTemplate cellTemplate;                  // one cell; its x scale sets the cell size
    int size = 4;                                           // cells per side (the battle uses 5)
    Platform::Ref<Platform::SceneObject> gridRoot;          // parent of the cells, made when none is set
    Platform::SceneNode* gridCenter = nullptr;              // the grid's centre in the world

    /// Builds the cells: size x size objects of the template under the grid root, laid out centred on gridCenter.
    void LoadGrid();
    /// Destroys every cell object; cells become none and tokens empty.
    void Clear();

    /// The cell side in world units: the cell template's x scale x 115.
    float ScaledCellSide() const;
    /// The cell template's x scale.
    float CellTemplateScale() const;
    /// The straight-line distance between the two cells' centres in cells (diagonal neighbours are 1.414 apart).
    static float DistanceBetween(GridPoint p1, GridPoint p2);
    /// The world position of a cell's centre (the layout is defined for points off the grid too).
    Platform::Vec3 WorldPosition(GridPoint point) const;

    /// tokens[point] = unit, and the unit's anchor becomes point.
    void AddTokenToModel(GridPoint point, VeskKnight* unit);
    /// The unit's footprint takes the cells at point, then the unit is placed there; the move tween (0.2 s) when
    /// animated, none otherwise.
    Platform::Tween PutOnBoard(GridPoint point, VeskKnight* unit, bool animated);
    /// Places the unit's picture for the cell at point (one unit towards the viewer and 90 down, moved by the
    /// footprint); the move tween when animated.
    Platform::Tween SetTokenVisualPosition(GridPoint point, VeskKnight* unit, bool animated);
    void RemoveFromModel(VeskKnight* unit);

    /// A random free place for the footprint: x in [xMin, xMax), y in [yMin, yMax). A lord footprint gets (1, 1)
    /// when its cells there are free, else the nearest place (by steps from (1, 1)) where it fits. Draws kRandomDraws
    /// random places, then tries the range in order; none (logged as an error) when the range holds no place for the
    /// footprint.
    std::optional<GridPoint> NextRandomPoint(const VeskKnightSize* footprint, int xMin, int xMax, int yMin, int yMax);
    /// Without a footprint: no unit on the point (also off the grid). With one: every covered cell is on the grid
    /// and empty.
    bool CanBeHere(GridPoint point, const VeskKnightSize* footprint) const;
    bool IsOnGrid(GridPoint point) const;
    bool IsEmpty(GridPoint point) const;
    bool IsEmpty(const VeskCell& cell) const;
    /// On the grid and empty.
    bool IsAccessible(GridPoint point) const;
    /// The orthogonal neighbours (E, N, W, S) on the grid whose cell object is active and on which no unit stands.
    std::vector<GridPoint> GetEmptyNeighboursOf(GridPoint point) const;
    /// The unit standing on the point, none when empty.
    VeskKnight* UnitAt(GridPoint point) const;
    VeskCell* CellAt(GridPoint point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<GridPoint> NextLordPoint(const VeskKnightSize& footprint);
    Platform::EventToken _clearToken = 0;
    mutable std::optional<float> _cellScale;
};

}  // namespace Mirelock::Battlefield::Board
