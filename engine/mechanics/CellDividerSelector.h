// The editor's marker of one selected wall position between two cells, with the steps the wall tool makes there.
// Owned by the wall node, made on the first selection and dropped when the node clears.
#pragma once

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {
class CellController;
}

namespace Quorvane::Match3::Mechanic::Cell {

class CellDividerSelector {
public:
    explicit CellDividerSelector(Platform::SceneObject* instance);

    Platform::Ref<Platform::SceneObject> Instance;
    Platform::GridPoint _p1;
    Platform::GridPoint _p2;

    /// Puts the marker on the cell's side facing p2 and remembers the pair.
    void SetPosition(const CellController& cell, int side, Platform::GridPoint p1, Platform::GridPoint p2);
    /// Where no wall stands yet, makes one of the strength last chosen (unlimited before any choice).
    void AddFirstLevelAutomatically();
    /// Steps the wall `delta` editor steps as one undoable editor command.
    void ChangeValue(int delta);
    /// 0 without a wall; else the wall's life, -1 when unlimited.
    int GetValue() const;
    /// Removes the wall from both cells' records.
    void Remove();
    void SetVisible(bool isVisible);
};

}  // namespace Quorvane::Match3::Mechanic::Cell
