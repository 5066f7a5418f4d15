// The walls of one board cell: which of its four sides carry a wall, each wall's life (0 to 2, or unlimited), the
// spawned wall views and the last pop request that hurt one. Owned by its cell's mechanics ("CellDividers"); the wall
// node turns every cell's record into the board-wide walled pairs and wall masks.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/JsonArgs.h"
#include "engine/mechanics/MechanicSubscriptions.h"
#include "platform/grid/GridPoint.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

namespace Control {
class PopContext;
}

class CellDividersMechanic : public AbstractCellMechanic, public ICellDividers {
public:
    explicit CellDividersMechanic(CellController* cell);
    ~CellDividersMechanic() override;

    static constexpr int MaxLives = 2;

    // ---- fields ----
    std::set<int> _borderIndexes;                              // walled sides, N 0, E 1, S 2, W 3
    std::map<int, int> _bordersLives;                          // a side's life; a walled side without one is unlimited
    std::map<int, Platform::SceneObject*> _borders;            // the wall view of each walled side
    const Control::PopContext* _lastPopContext = nullptr;  // the last pop request that hurt a wall here
    // The request's owner when it was known: a freed request and a new one at its address are not the same.
    std::weak_ptr<const Control::PopContext> _lastPopLifetime;
    bool _lastPopTracked = false;

    // ---- the record's slots ----
    void ShiftToggle() override;
    std::string SaveThisMechanicArgsImplicitly() const override { return "CellDividers"; }
    void OnShiftPlus() override;
    void OnShiftMinus() override;
    void Toggle() override;
    void Clear() override;
    void Unsubscribe() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgs(const JsonArgs& args) override;
    bool Rotate() override;
    std::string MechanicKey() const override { return "CellDividers"; }

    // ---- per-cell queries ----
    bool HasBorderWithDirection(int side) const override { return _borderIndexes.contains(side); }
    bool HasBorderWithDirection(Platform::GridPoint direction) const;
    /// A neighbouring point only; any other point has no side and no wall.
    bool HasBorderWith(Platform::GridPoint point) const;
    /// The walled side facing the point, or -1.
    int GetBorderWith(Platform::GridPoint point) const;
    /// -1 without a wall there, -2 for an unlimited wall, else its life.
    int GetBorderLivesWith(Platform::GridPoint point) const;
    std::vector<int> BorderIndexes() const { return {_borderIndexes.begin(), _borderIndexes.end()}; }

    // ---- per-cell changes; each redraws, and only Toggle and ShiftToggle rebuild the board's walls ----
    void RemoveBorder(int side) override { RemoveByIndex(side); }
    void RemoveBorder(Platform::GridPoint direction);
    /// The wall goes; its life entry stays.
    void RemoveByIndex(int side);
    /// Removes a wall (its life entry stays) or adds one: of life 1 with `withShift`, else unlimited.
    void ToggleBorder(int side, bool withShift);
    /// |steps| editor steps through none, life 0, 1, 2, unlimited: up for steps > 0, down for steps < 0.
    void IncBorderIndex(int side, int steps);
    /// The damage of one pop next to the wall on `side`, at most once per request; `lifetime` is the request's
    /// owner when the caller knows it.
    void DecreaseBorderLifeByIndex_OnPop(int side, const Control::PopContext* popContext,
                                         const std::shared_ptr<const Control::PopContext>& lifetime = nullptr);
    /// The request last stored is this one.
    bool IsLastPopContext(const Control::PopContext* popContext) const;
    /// Redraws the wall views.
    void UpdateBorders();

    /// The side index of a direction in CellController::BorderDirections, or -1.
    static int SideOf(Platform::GridPoint direction);

private:
    void LoadInts(const JsonIntMap& map, bool legacy);
    void StepUp(int side);
    void StepDown(int side);
    void DespawnViews();
    void OnToolbarPreview();
    void RebuildUnlessPreview();

    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3
