/*
 * Answers questions of occupancy, distance and placement for a unit through the cells its shape
 * covers, each being the unit's anchor plus a stored offset. The shapes write and erase the
 * board's tokens, and the board calls them when a unit is placed or removed. For the distance
 * between two units, one shape walks its own cells and asks the other for its nearest cell, so
 * different shapes can be mixed. The unit and board links have to be set first; without a board
 * nothing is registered or accessible.
 */
#include "game/battle/field/VeskKnightSize.h"

#include <algorithm>
#include <limits>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/AttackPositionHandlers.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

using Platform::GridPoint;

// ---- the base -------------------------------------------------------------------------------------------------------

bool VeskKnightSize::CanMoveHere(GridPoint point) const {
    const VeskBoard* grid = board.Get();
    if (!grid) return false;
    if (grid->IsAccessible(point)) return true;
    // Own cells count as free so that a block can overlap itself while moving: a 2 x 2 unit going
    // from (1, 1) to (2, 1) already holds (2, 1) and (2, 2) and needs only (3, 1) and (3, 2).
    return grid->IsOnGrid(point) && grid->UnitAt(point) == veskKnight.Get();
}

float VeskKnightSize::Side() const {
    return board ? board->ScaledCellSide() : VeskBoard::kCellUnits;
}

float VeskKnightSize::CellTemplateScale() const {
    return board ? board->CellTemplateScale() : 1.0f;
}

// ---- one cell -------------------------------------------------------------------------------------------------------

bool VeskKnightSize1::IsAccessible(GridPoint point) const {
    return board && board->IsAccessible(point);
}

void VeskKnightSize1::AddToModel(GridPoint point, VeskKnight* unit) {
    if (board) board->AddTokenToModel(point, unit);
}

void VeskKnightSize1::RemoveFromModel(VeskKnight* unit) {
    if (!board || !unit) return;
    if (auto it = board->tokens.find(unit->point); it != board->tokens.end()) board->tokens.erase(it);
}

bool VeskKnightSize1::ContainsPoint(GridPoint point) const {
    return veskKnight && veskKnight->point == point;
}

// With one cell of its own, a single question to the other shape settles the nearest pair.
float VeskKnightSize1::MinDistanceTo(const VeskKnightSize& other) const {
    const GridPoint own = veskKnight ? veskKnight->point : GridPoint::Zero;
    return VeskBoard::DistanceBetween(other.PointWithMinDistanceTo(own), own);
}

GridPoint VeskKnightSize1::PointWithMinDistanceTo(GridPoint) const {
    return veskKnight ? veskKnight->point : GridPoint::Zero;
}

GridPoint VeskKnightSize1::GetClosestAttackPosition(const AttackPositionHandler& handler, GridPoint,
                                                    const VeskKnight&) const {
    return handler.GetClosestAttackPosition(veskKnight ? veskKnight->point : GridPoint::Zero);
}

void VeskKnightSize1::AdjustUIItemTransform(Platform::SceneNode& node) const {
    node.SetLocalY(90.0f);
    node.SetLocalScale(CellTemplateScale());
}

// ---- several cells --------------------------------------------------------------------------------------------------

bool VeskKnightMultiSize::IsAccessible(GridPoint point) const {
    bool accessible = true;
    for (const GridPoint& offset : _offsets)
        if (!CanMoveHere(point + offset)) {
            accessible = false;
            break;
        }
    Platform::Log::Info("point " + point.ToString() + " isAccessible: " + (accessible ? "True" : "False"));
    return accessible;
}

void VeskKnightMultiSize::AddToModel(GridPoint point, VeskKnight* unit) {
    if (!board) return;
    // Each call sets the unit's point, so the order matters: a 2 x 2 unit at (1, 1) writes (2, 1),
    // (1, 2), (2, 2) and last (1, 1), which remains its point.
    for (const GridPoint& offset : _addOrder) board->AddTokenToModel(point + offset, unit);
}

// The cells are worked out from the unit's current point, so this has to run before that point
// changes.
void VeskKnightMultiSize::RemoveFromModel(VeskKnight* unit) {
    if (!board || !unit) return;
    for (const GridPoint& offset : _offsets)
        if (auto it = board->tokens.find(unit->point + offset); it != board->tokens.end()) board->tokens.erase(it);
}

// Reads the token map, so a unit not yet added contains no point. Comparing anchors is enough, as
// one cell holds one unit.
bool VeskKnightMultiSize::ContainsPoint(GridPoint point) const {
    VeskKnight* there = board ? board->UnitAt(point) : nullptr;
    if (!there) return false;
    Platform::Log::Info("check " + point.ToString() + " -> " + there->point.ToString());
    return veskKnight && there->point == veskKnight->point;
}

GridPoint VeskKnightMultiSize::PointWithMinDistanceTo(GridPoint point) const {
    const GridPoint anchor = veskKnight ? veskKnight->point : GridPoint::Zero;
    GridPoint best = anchor + _offsets.front();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const GridPoint& offset : _offsets) {
        const float d = VeskBoard::DistanceBetween(point, anchor + offset);
        // For a 2 x 2 unit at (1, 1) and the point (3, 1), the distance falls from 2 at the anchor
        // to 1 at (2, 1), which is the answer. The strict comparison keeps the earlier offset on a
        // tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = anchor + offset;
        }
    }
    return best;
}

float VeskKnightMultiSize::MinDistanceTo(const VeskKnightSize& other) const {
    const GridPoint anchor = veskKnight ? veskKnight->point : GridPoint::Zero;
    float best = std::numeric_limits<float>::infinity();
    for (const GridPoint& offset : _offsets) {
        const GridPoint own = anchor + offset;
        best = std::min(best, VeskBoard::DistanceBetween(other.PointWithMinDistanceTo(own), own));
    }
    return best;
}

GridPoint VeskKnightMultiSize::GetClosestAttackPosition(const AttackPositionHandler& handler, GridPoint anchor,
                                                        const VeskKnight& attacker) const {
    std::vector<GridPoint> own;
    if (board)
        for (const auto& [cell, unit] : board->tokens)
            if (unit == veskKnight.Get()) own.push_back(cell);
    const GridPoint from = attacker.point;
    const auto nearestFirst =
        Platform::OrderBy(own, [from](const GridPoint& cell) { return VeskBoard::DistanceBetween(from, cell); });
    for (const GridPoint& cell : nearestFirst) {
        const GridPoint answer = handler.GetClosestAttackPosition(cell);
        // An answer equal to the attacker's own point would not move it, so the next cell is
        // tried.
        if (answer != from) return answer;
    }
    // Reached when the unit has no tokens or every answer was the attacker's own point. The anchor
    // passed in counts only when no unit is linked.
    return handler.GetClosestAttackPosition(veskKnight ? veskKnight->point : anchor);
}

// Adds to the marker's present position, so it must run once per placement; a second call would
// shift it again.
void VeskKnightMultiSize::AdjustDamageAreaPosition(Platform::SceneObject& area) const {
    const float side = Side();
    area.Node().SetLocalPosition(area.Node().LocalPosition() + Platform::Vec3(side / 2.0f, -side / 2.0f, 0.0f));
}

// The middle of a two-wide block is half a cell right of the anchor's centre, 57.5 for a side of
// 115.
Platform::Vec3 VeskKnightMultiSize::AdjustVisualPosition(Platform::Vec3 position) const {
    return position + Platform::Vec3(Side() / 2.0f, 0.0f, 0.0f);
}

void VeskKnightMultiSize::AdjustUIItemTransform(Platform::SceneNode& node) const {
    node.SetLocalY(Side() / 2.0f + 90.0f);
    node.SetLocalScale(CellTemplateScale() * 2.0f);
}

}  // namespace Mirelock::Battlefield::Board::Knight
