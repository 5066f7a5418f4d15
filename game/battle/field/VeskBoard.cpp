/*
 * Keeps the battlefield as two records: the cell objects with their world layout, and the token
 * map from grid point to unit. Placing a unit goes from search to model to picture: a free point
 * is found, the unit's footprint writes a token for each covered cell by calling back into the
 * board, and then the unit's object is moved. Occupancy is read from the tokens alone, so a unit
 * without a token blocks nothing. World positions depend on the layout that LoadGrid sets, and
 * Clear empties both records before the next build.
 */
#include "game/battle/field/VeskBoard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/field/VeskCell.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board {

using Platform::GridPoint;

void VeskBoard::OnEnable() {
    _clearToken = BattlefieldHandler::ClearEvent.Subscribe([this] { Clear(); });
}

void VeskBoard::OnDisable() {
    BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
}

// The first answer is kept, even the fallback of 1 used without a template or an engine, so the
// template has to be set before the first call.
float VeskBoard::CellTemplateScale() const {
    if (!_cellScale) {
        _cellScale = 1.0f;
        if (cellTemplate && Platform::Engine::Exists()) {
            // The template's own scale, read from a probe copy (templates describe objects, not values).
            auto& engine = Platform::Engine::Instance();
            Platform::SceneObject* probe = engine.Instantiate(cellTemplate);
            _cellScale = probe->Node().LocalScale().x;
            engine.DestroyNow(probe);
        }
    }
    return *_cellScale;
}

float VeskBoard::ScaledCellSide() const {
    return CellTemplateScale() * kCellUnits;
}

// Needs no built grid, since only the indices count: (0, 0) to (3, 4) gives 5.
float VeskBoard::DistanceBetween(GridPoint p1, GridPoint p2) {
    // In cells: the world distance over the cell side, which is the same for square cells, without its rounding.
    const float dx = static_cast<float>(p1.x - p2.x);
    const float dy = static_cast<float>(p1.y - p2.y);
    return std::sqrt(dx * dx + dy * dy);
}

Platform::Vec3 VeskBoard::WorldPosition(GridPoint point) const {
    const Platform::Vec2 p = map.GridToWorld(point);
    return {p.x, p.y, gridCenter ? gridCenter->Position().z : 0.0f};
}

// Replaces the cell array without destroying objects from an earlier build, so Clear has to run
// first. The grid root is kept and reused from build to build.
void VeskBoard::LoadGrid() {
    const float side = ScaledCellSide();
    cells = std::make_unique<Platform::PointGrid<VeskCell*>>(size, size, nullptr);
    Platform::Vec2 centre{0.0f, 0.0f};
    if (gridCenter) centre = Platform::Vec2(gridCenter->Position().x, gridCenter->Position().y);
    map = Platform::BoardLayout::WindowedAt(size, size, side, centre);
    auto& engine = Platform::Engine::Instance();
    if (!gridRoot) gridRoot = engine.CreateObject("GridRoot");
    for (const GridPoint& p : cells->Points()) {
        // Without a template the array still exists but holds only nulls, which is why readers of
        // a cell check for null.
        if (!cellTemplate) break;
        Platform::SceneObject* obj = engine.Instantiate(cellTemplate, gridRoot.Get());
        const Platform::Vec2 at = map.GridToWorld(p);
        // Each row lies 0.001 deeper than the one below it, from 1.000 in row 0 to 1.004 in row 4,
        // so no two rows share a depth. The layout's point is set as a local position, so it
        // matches WorldPosition only while the root has no offset or scale.
        obj->Node().SetLocalPosition({at.x, at.y, 1.0f + 0.001f * static_cast<float>(p.y)});
        obj->SetName(std::to_string(p.x) + "," + std::to_string(p.y));
        VeskCell* cell = obj->GetComponent<VeskCell>();
        if (!cell) cell = obj->AddComponent<VeskCell>();
        cell->point = p;
        (*cells)[p] = cell;
    }
}

// Does nothing to the cells when no grid is built. The units themselves are not destroyed here;
// only their tokens go.
void VeskBoard::Clear() {
    if (cells) {
        auto& engine = Platform::Engine::Instance();
        for (auto [p, cell] : *cells)
            if (cell && cell->IsAlive()) engine.DestroyNow(&cell->Object());
    }
    cells.reset();
    tokens.clear();
}

// A token already on the point is overwritten. The unit's old tokens stay, and its point is
// changed here, so a moving unit must leave the model first, while its point still tells where
// those tokens are.
void VeskBoard::AddTokenToModel(GridPoint point, VeskKnight* unit) {
    tokens.insert_or_assign(point, unit);
    unit->point = point;
}

// The model changes at once, even when the picture takes time to arrive, so other units see the
// cells as taken during the tween. Whether the place is free is not checked here.
Platform::Tween VeskBoard::PutOnBoard(GridPoint point, VeskKnight* unit, bool animated) {
    if (VeskKnightSize* footprint = unit->veskKnightSize.Get())
        footprint->AddToModel(point, unit);
    else
        AddTokenToModel(point, unit);
    return SetTokenVisualPosition(point, unit, animated);
}

Platform::Tween VeskBoard::SetTokenVisualPosition(GridPoint point, VeskKnight* unit, bool animated) {
    Platform::Vec3 target =
        WorldPosition(point) + Platform::Vec3(0.0f, 0.0f, -1.0f) + Platform::Vec3(0.0f, -90.0f, 0.0f);
    // A cell centre at (100, 200, 0) has become (100, 110, -1) by now; a two-wide footprint with a
    // side of 115 then moves x to 157.5.
    if (VeskKnightSize* footprint = unit->veskKnightSize.Get()) target = footprint->AdjustVisualPosition(target);
    if (animated) return Platform::DOMove(unit->Node(), target, 0.2f);
    unit->Node().SetPosition(target);
    return {};
}

void VeskBoard::RemoveFromModel(VeskKnight* unit) {
    if (VeskKnightSize* footprint = unit->veskKnightSize.Get()) {
        footprint->RemoveFromModel(unit);
        return;
    }
    // The token is erased only if it is still this unit's, because another unit placed on the same
    // point would have overwritten it.
    if (auto it = tokens.find(unit->point); it != tokens.end() && it->second == unit) tokens.erase(it);
}

std::optional<GridPoint> VeskBoard::NextLordPoint(const VeskKnightSize& footprint) {
    const GridPoint home(1, 1);
    if (CanBeHere(home, &footprint)) return home;
    // Covering the units there would lose them from the grid: the nearest place where the whole block fits.
    std::vector<GridPoint> places;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) places.emplace_back(x, y);
    // The stable sort keeps column order among equal distances, so after (1, 1) come (0, 1), (1,
    // 0), (1, 2) and (2, 1). If only (2, 2) is taken, the block goes to (0, 1), where it covers
    // columns 0 and 1.
    std::stable_sort(places.begin(), places.end(), [home](GridPoint a, GridPoint b) {
        return Platform::ManhattanDistance(a, home) < Platform::ManhattanDistance(b, home);
    });
    for (const GridPoint& p : places)
        if (CanBeHere(p, &footprint)) {
            Platform::Log::Warning("The boss's place (1, 1) is taken: it stands at " + p.ToString());
            return p;
        }
    Platform::Log::Error("No free place for a boss: the wave does not fit on the battlefield");
    return std::nullopt;
}

std::optional<GridPoint> VeskBoard::NextRandomPoint(const VeskKnightSize* footprint, int xMin, int xMax, int yMin,
                                                    int yMax) {
    // A lord ignores the given range and may be placed anywhere on the grid.
    if (footprint && footprint->IsLord()) return NextLordPoint(*footprint);
    // The range limits the anchor only. On a grid of 5, a 2 x 2 block drawn from x 3..4 fits at 3
    // but not at 4, where it would reach column 5.
    const bool emptyRange = xMin >= xMax || yMin >= yMax;
    // With a single fitting place among 25, all 64 draws miss about 7 times in 100, so the ordered
    // search below is needed to be sure of finding it.
    for (int draw = 0; !emptyRange && draw < kRandomDraws; ++draw) {
        const int x = Platform::Random::Range(xMin, xMax);
        const int y = Platform::Random::Range(yMin, yMax);
        if (CanBeHere({x, y}, footprint)) return GridPoint(x, y);
    }
    // A crowded range: the random draws missed, or there is no place at all.
    for (int x = xMin; x < xMax; ++x)
        for (int y = yMin; y < yMax; ++y)
            if (CanBeHere({x, y}, footprint)) return GridPoint(x, y);
    Platform::Log::Error("No free place for a unit in x " + std::to_string(xMin) + ".." + std::to_string(xMax - 1) +
                         ", y " + std::to_string(yMin) + ".." + std::to_string(yMax - 1) +
                         ": the wave does not fit on the battlefield");
    return std::nullopt;
}

// Cells held by the unit itself count as taken here, unlike in the footprint's CanMoveHere, so
// this suits units not yet on the board.
bool VeskBoard::CanBeHere(GridPoint point, const VeskKnightSize* footprint) const {
    if (!footprint) return IsEmpty(point);
    for (const GridPoint& offset : footprint->size2()) {
        const GridPoint p = point + offset;
        if (!IsOnGrid(p) || !IsEmpty(p)) return false;
    }
    return true;
}

bool VeskBoard::IsOnGrid(GridPoint point) const {
    return point.x >= 0 && point.x < size && point.y >= 0 && point.y < size;
}

bool VeskBoard::IsEmpty(GridPoint point) const {
    return tokens.find(point) == tokens.end();
}

bool VeskBoard::IsEmpty(const VeskCell& cell) const {
    return IsEmpty(cell.point);
}

bool VeskBoard::IsAccessible(GridPoint point) const {
    return IsOnGrid(point) && IsEmpty(point);
}

std::vector<GridPoint> VeskBoard::GetEmptyNeighboursOf(GridPoint point) const {
    std::vector<GridPoint> out;
    for (const GridPoint& dir : GridPoint::MainDirections) {
        const GridPoint p = point + dir;
        if (!IsOnGrid(p) || !IsEmpty(p)) continue;
        VeskCell* cell = CellAt(p);
        // A switched-off cell is left out here, although IsAccessible would still accept it.
        // Before a build there are no cells, so the result is empty.
        if (!cell || !cell->Object().ActiveInHierarchy()) continue;
        out.push_back(p);
    }
    return out;
}

Knight::VeskKnight* VeskBoard::UnitAt(GridPoint point) const {
    auto it = tokens.find(point);
    return it == tokens.end() ? nullptr : it->second;
}

VeskCell* VeskBoard::CellAt(GridPoint point) const {
    if (!cells || !cells->Contains(point)) return nullptr;
    return (*cells)[point];
}

}  // namespace Mirelock::Battlefield::Board
