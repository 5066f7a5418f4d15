/*
 * Turns presses on the board into two kinds of edit: picking a wall side and moving a treasure. A
 * press for walls is reduced to a cell and its neighbour, which go to the wall node as its
 * selection. A treasure move runs through down, drag and up: the press remembers the treasure's
 * object and start cell, the drag moves just that object, and the release changes the cells'
 * mechanics. Both tools fall back to the global core when they hold none of their own.
 */
#include "tools/editor/BoardEditControls.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/TreasureCellIntMechanic.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
using Platform::GridPoint;

namespace {

M3::Board* BoardOf(const Platform::Ref<M3Core>& core) {
    M3Core* c = core ? core.Get() : M3Core::Instance();
    return c ? c->Board() : nullptr;
}

// A mechanic at value 0 counts as no treasure, which is how a start cell reads after its treasure
// has moved away.
M3::TreasureCellIntMechanicBase* TreasureOf(M3::CellController* cell) {
    auto* treasure = cell ? cell->TryGetMechanicByType<M3::TreasureCellIntMechanicBase>() : nullptr;
    return treasure && treasure->IntValue() > 0 ? treasure : nullptr;
}

}  // namespace

// ---- walls ---------------------------------------------------------------------------------------------------

EditorDividersControl::EditorDividersControl(M3Core* core) : _m3Core(core) {}

PointPair EditorDividersControl::GetPoints(GridPoint point, Platform::Vec3 position) const {
    M3::Board* board = BoardOf(_m3Core);
    M3::CellController* cell = board ? board->GetCell(point) : nullptr;
    if (!cell) return {point, point};
    Platform::Vec3 centre = cell->Node().Position();
    // Both points go into the board root's own space, so a moved, turned or scaled board still
    // compares sides along its own axes.
    if (board->root) {
        centre = board->root->Node().InverseTransformPoint(centre);
        position = board->root->Node().InverseTransformPoint(position);
    }
    // With the centre at (1, 2) and a press at (1.4, 1.9), dy is 0.1 and dx is -0.4. The distances
    // are then 0.1, 0, 0, 0.4, and the east neighbour is chosen.
    const float dy = centre.y - position.y;
    const float dx = centre.x - position.x;
    // Below, left of, above and right of the centre; ties go to the earlier side.
    const std::array<float, 4> distances{dy > 0 ? dy : 0.0f, dx > 0 ? dx : 0.0f, dy <= 0 ? -dy : 0.0f,
                                         dx <= 0 ? -dx : 0.0f};
    static const std::array<GridPoint, 4> kSides{GridPoint::S, GridPoint::W, GridPoint::N, GridPoint::E};
    static const std::array<const char*, 4> kSideNames{"S", "W", "N", "E"};
    std::size_t best = 0;
    for (std::size_t i = 1; i < distances.size(); ++i)
        if (distances[i] > distances[best]) best = i;
    Platform::Log::Info(std::string("SIDE: ") + kSideNames[best]);
    return {point, point + kSides[best]};
}

void EditorDividersControl::OnDown(GridPoint point, Platform::Vec3 position) {
    const PointPair points = GetPoints(point, position);
    // The node is told, and hints are stopped, only when the cell or side differs from the last
    // one, so repeated calls from a held button change nothing.
    if (_lastDividerPoints == points) return;
    _lastDividerPoints = points;
    if (auto* node = M3::Mechanic::Cell::CellDividersMechanicNode::Instance())
        node->SetSelection(points.first, points.second);
    if (M3Core* core = _m3Core.Get()) core->StopAllHints();
}

// ---- treasures -----------------------------------------------------------------------------------------------

EditorTreasureControl::EditorTreasureControl(M3Core* core) : _m3Core(core) {}

void EditorTreasureControl::OnDown(GridPoint point, Platform::Vec3) {
    M3::Board* board = BoardOf(_m3Core);
    M3::TreasureCellIntMechanicBase* treasure = TreasureOf(board ? board->GetCell(point) : nullptr);
    if (!treasure) return;
    _treasure = Platform::Ref<Platform::SceneObject>(treasure->GetTreasure());
    _startPoint = point;
}

void EditorTreasureControl::OnDrag(GridPoint point) {
    Platform::SceneObject* treasure = _treasure.Get();
    M3::Board* board = BoardOf(_m3Core);
    if (!treasure || !board) return;
    M3::CellController* cell = board->GetCell(point);
    if (!cell) return;
    const Platform::Vec3 over = cell->Node().Position();
    // The treasure snaps to the cell's centre and keeps its own z, so its depth stays the same
    // while dragged.
    treasure->Node().SetPosition(Platform::Vec3(over.x, over.y, treasure->Node().Position().z));
}

void EditorTreasureControl::OnUp(GridPoint point, Platform::Vec3) {
    if (!_treasure) return;
    // Cleared before the checks below, so the drag ends whichever way this method returns.
    _treasure = nullptr;
    if (point == _startPoint) return;
    M3::Board* board = BoardOf(_m3Core);
    M3::CellController* start = board ? board->GetCell(_startPoint) : nullptr;
    M3::CellController* target = board ? board->GetCell(point) : nullptr;
    M3::TreasureCellIntMechanicBase* treasure = TreasureOf(start);
    if (!treasure || !target) return;
    // The target takes its value and direction while the start cell still has them; zeroing the
    // start first would lose both.
    treasure->SetSameValueToCell(target);
    if (auto* moved = target->TryGetMechanicByType<M3::TreasureCellIntMechanicBase>())
        moved->SetTreasureDirection(treasure->TreasureDirection());
    treasure->SetIntValue(0);
    treasure->SetTreasureDirection(0);
    M3Core::MarkEditorDirty();
}

}  // namespace Mirelock::Tools
