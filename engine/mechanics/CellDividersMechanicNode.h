// The wall node: the board-wide walled pairs and cell wall masks built from every cell's wall record, the wall
// questions gravity, the scanner and the controls ask, the damage pops do to walls, and the editor's wall tool.
// Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first wall drawn.
// The walled pairs and the editor's remembered strength are static and outlive a puzzle; the pairs are rebuilt on
// every load.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/M3Gravity.h"
#include "engine/core/MechanicNode.h"
#include "engine/mechanics/DividerKey.h"
#include "platform/grid/GridPoint.h"

class M3Core;

namespace Quorvane::Match3 {
class CellController;
class CellDividersMechanic;
namespace Control {
class PopContext;
}
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Mechanic::Cell {

class CellDividerSelector;

class CellDividersMechanicNode : public MechanicNode<CellDividersMechanicNode> {
    PLATFORM_TYPE(CellDividersMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.Cell.CellDividersMechanicNode")

public:
    CellDividersMechanicNode();
    ~CellDividersMechanicNode() override;

    Platform::ObjectTemplate Border;                     // P: an unlimited wall
    std::vector<Platform::ObjectTemplate> WoodBorders;   // P: walls of life 0, 1 and 2
    Platform::ObjectTemplate DividerSelection;           // the editor's selection marker
    std::unique_ptr<CellDividerSelector> _selector;
    bool _isVisualBordersVisible = false;

    /// The walled pairs; answers every wall question until the next rebuild.
    static inline std::unordered_set<DividerKey, DividerKeyHash> DividerKeys;
    /// The strength the editor gives the next wall it makes: -1 unlimited, else the life.
    static inline int InitBorderValue = -1;

    std::vector<NodeField> Fields() override;

    // ---- queries (static, read only the walled pairs and the masks) ----
    static bool IsThereBorderBetween(Platform::GridPoint p1, Platform::GridPoint p2);
    static bool IsThereBorderBetweenWith(Platform::GridPoint point, Platform::GridPoint direction);
    /// The cell's wall mask has the bit of the side; a diagonal has no bit.
    static bool IsThereBorderWith(const CellController* cell, Platform::GridPoint direction);
    static bool IsThereBorderBetweenDiagAndOrthCases(Platform::GridPoint p1, Platform::GridPoint p2);
    /// Walls close the corner a diagonal step from p1 to p2 crosses.
    static bool IsThereBorderBetweenDiagCase(Platform::GridPoint p1, Platform::GridPoint p2);
    /// The wall bit of a side: N 1, S 2, E 4, W 8; 0 for any other direction.
    static int GetIntBorderMask(Platform::GridPoint direction);

    /// Adds one walled pair without any record (for tools and tests that set up the board's answers directly).
    static void AddBorder(Platform::GridPoint p1, Platform::GridPoint p2) { DividerKeys.insert(DividerKey(p1, p2)); }

    // ---- the rebuild ----
    /// Empties the pairs and masks, then walks every cell in the board's order and its four sides N, E, S, W: a
    /// wall facing a cell keeps one record (the first cell's) and enters the pairs and both masks; a wall facing
    /// the edge stays in its record and blocks nothing.
    static void UpdateDividerKeysAndCellBorderMasks();

    // ---- play ----
    /// Gravity: a wall on the cell's South side is a floor.
    static void OnBorderBelowEvent(M3Gravity::EventResponse& response, CellController* cell);
    /// A pop removed the cell's token: the walls around it are hit, the neighbour's record first.
    static void OnPopEvent(CellController* cell, Control::PopContext* popContext);

    // ---- editor ----
    void SetSelection(Platform::GridPoint p1, Platform::GridPoint p2);
    void RemoveSelected();
    /// Steps the wall between the cells `delta` editor steps (creating it on p1's side facing p2), then rebuilds.
    static void IncBorderBetween(Platform::GridPoint p1, Platform::GridPoint p2, int delta);
    /// The editor's copy buffer holds a cell with walls: the wall tool is in use.
    static bool IsDividerInBuffer();
    void ShowVisualBorders(bool isVisible);
    void OnMouseScroll(int delta, bool& handled);
    /// Hides and forgets the selector.
    void Clear();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::EventToken _popToken = 0;
    Platform::EventToken _borderBelowToken = 0;
    Platform::EventToken _scrollToken = 0;
    Platform::EventToken _clearToken = 0;
    Platform::Ref<M3Core> _clearCore;
};

}  // namespace Quorvane::Match3::Mechanic::Cell
