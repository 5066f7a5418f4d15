// A water cell: a current toward one side that carries whatever lies on the cell onward after every counted move,
// the arrow that shows it, and the floating lily pad, which a closed-pad token keeps shut until pops open it.
// Owned by its cell's mechanics ("ArrowCell"); the water node builds the streams and moves them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/BoardMechanics.h"
#include "engine/mechanics/MechanicSubscriptions.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class WaterBordersHandler;

class ArrowCellIntMechanic : public AbstractCellIntMechanic, public ILillyPadCell {
public:
    explicit ArrowCellIntMechanic(CellController* cell);
    ~ArrowCellIntMechanic() override;

    int ArrowDirection = 0;  // index into CellController::BorderDirections: where the current leaves the cell
    std::unique_ptr<WaterBordersHandler> _waterBordersHandler;
    bool _forToolbarOnly = false;      // a palette preview never places a closed-pad token
    bool _loadingClosedLevel = false;  // the record's closed level is not read yet: a loaded closed pad stays
    /// Where the editor last inserted water.
    static inline Platform::GridPoint prevInsertPoint{0, 0};

    // ---- slots ----
    void OnShiftPlus() override;
    void OnShiftMinus() override;
    void RunOnEditorInsert() override;
    void UpdateMechanicView() override;
    std::string MechanicKey() const override { return "ArrowCell"; }
    int ValuesLimit() const override { return 2; }
    bool Rotate() override;
    void Clear() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgs(const JsonArgs& args) override;
    /// Requires "level" and "arrowDirection" (0 to 3); "closedLevel" is optional.
    void LoadArgsInternal(const JsonArgs& args) override;

    // ---- the lily pad ----
    /// The closed level of the cell's lily pad, 0 without a pad.
    int ClosedLevelOnLilly() const override;
    void SetClosedLevelOnLilly(int value) override;

    /// The same as UpdateMechanicView (the lily pad asks it when it closes again).
    void UpdateView() { UpdateMechanicView(); }
    /// Turns the arrow part to the current.
    void UpdateArrow();
    void UpdateWaterBorders();
    Platform::GridPoint GetDirection() const;
    /// Adds the water cell tiles (open, closed) and the lily-pad tiles (free, with a bobber, with a duck) to the
    /// editor's connected palette.
    static void CellOnUpdateConnectedToolbarEvent();

private:
    // The level and the direction of the record, each followed by a view update.
    void LoadLevelAndDirection(const JsonArgs& args);

    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3
