// The level editor's two board tools behind the board's touch handler: choosing the wall side under the pointer
// and dragging a treasure from one cell to another. Owned by the editor selection; the touch handler shares them.
#pragma once

#include <optional>
#include <utility>

#include "engine/core/IControl.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"

class M3Core;

namespace Platform {
class SceneObject;
}

namespace Mirelock::Tools {

using PointPair = std::pair<Platform::GridPoint, Platform::GridPoint>;

class EditorDividersControl : public Quorvane::Match3::Control::ITouchControl {
public:
    explicit EditorDividersControl(M3Core* core);

    /// The press's cell and the neighbour across the side nearest to the press; the cell twice off the board.
    PointPair GetPoints(Platform::GridPoint point, Platform::Vec3 position) const;
    /// Puts the wall selector on that side (adding a wall there when none is); a held press keeps its side.
    void OnDown(Platform::GridPoint point, Platform::Vec3 position) override;
    void OnUp(Platform::GridPoint, Platform::Vec3) override {}
    void OnDrag(Platform::GridPoint) override {}

    Platform::Ref<M3Core> _m3Core;
    std::optional<PointPair> _lastDividerPoints;
};

class EditorTreasureControl : public Quorvane::Match3::Control::ITouchControl {
public:
    explicit EditorTreasureControl(M3Core* core);

    void OnDown(Platform::GridPoint point, Platform::Vec3 position) override;
    void OnDrag(Platform::GridPoint point) override;
    /// Gives the treasure to the cell released on, with its direction, and takes it off the start cell.
    void OnUp(Platform::GridPoint point, Platform::Vec3 position) override;

    Platform::Ref<M3Core> _m3Core;
    Platform::Ref<Platform::SceneObject> _treasure;
    Platform::GridPoint _startPoint;
};

}  // namespace Mirelock::Tools
