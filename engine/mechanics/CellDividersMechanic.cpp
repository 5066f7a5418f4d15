/*
 * Records the walls on a cell's four sides, wears them down on pops, and draws, saves and loads
 * them. One set holds the sides that have a wall, and a map holds the lives of those that can
 * break; a wall without a life entry is unlimited. Edits change these two first and then call
 * UpdateBorders, which redraws from them. Board-wide divider keys belong to the wall node and are
 * rebuilt separately, by the toggles and when a pop brings a wall down.
 */
#include "engine/mechanics/CellDividersMechanic.h"

#include <algorithm>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/PopContext.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/MechanicPalette.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Mechanic::Cell::CellDividersMechanicNode;
using Platform::GridPoint;

namespace {

std::string BorderKey(int side) {
    return "border_" + std::to_string(side);
}

std::string LifeKey(int side) {
    return "lifeOf_" + std::to_string(side);
}

M3Pool* Pool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

}  // namespace

CellDividersMechanic::CellDividersMechanic(CellController* cell) : AbstractCellMechanic(cell) {
    if (!cell) return;
    _cellEvents.Add(cell->UpdateForToolbarTileViewEvent, [this] { OnToolbarPreview(); });
    _cellEvents.Add(cell->UpdateConnectedToolbarEvent, [] { MechanicPalette::WallTiles(); });
}

CellDividersMechanic::~CellDividersMechanic() = default;

// The side number is the index in BorderDirections. Anything but a single step to a neighbour
// gives -1, which the callers treat as no wall.
int CellDividersMechanic::SideOf(GridPoint direction) {
    for (int i = 0; i < 4; ++i)
        if (CellController::BorderDirections[static_cast<std::size_t>(i)] == direction) return i;
    return -1;
}

// ---- queries -------------------------------------------------------------------------------------------------

bool CellDividersMechanic::HasBorderWithDirection(GridPoint direction) const {
    const int side = SideOf(direction);
    return side >= 0 && HasBorderWithDirection(side);
}

bool CellDividersMechanic::HasBorderWith(GridPoint point) const {
    return Cell && HasBorderWithDirection(point - Cell->Point);
}

int CellDividersMechanic::GetBorderWith(GridPoint point) const {
    if (!Cell) return -1;
    const int side = SideOf(point - Cell->Point);
    return side >= 0 && HasBorderWithDirection(side) ? side : -1;
}

// Returns -1 for no wall and -2 for an unlimited one, so 0 is a real life: a wall that falls at
// the next hit.
int CellDividersMechanic::GetBorderLivesWith(GridPoint point) const {
    const int side = GetBorderWith(point);
    if (side < 0) return -1;
    const auto life = _bordersLives.find(side);
    return life == _bordersLives.end() ? -2 : life->second;
}

// ---- changes -------------------------------------------------------------------------------------------------

void CellDividersMechanic::RemoveBorder(GridPoint direction) {
    RemoveByIndex(SideOf(direction));
}

void CellDividersMechanic::RemoveByIndex(int side) {
    _borderIndexes.erase(side);
    UpdateBorders();
}

void CellDividersMechanic::ToggleBorder(int side, bool withShift) {
    if (side < 0 || side > 3) return;
    if (_borderIndexes.contains(side)) {
        _borderIndexes.erase(side);
    } else {
        // A plain toggle makes an unlimited wall, so any life entry for the side has to go; a
        // shifted toggle makes a breakable wall of life 1.
        _borderIndexes.insert(side);
        if (withShift)
            _bordersLives[side] = 1;
        else
            _bordersLives.erase(side);
    }
    UpdateBorders();
}

void CellDividersMechanic::RebuildUnlessPreview() {
    // A toolbar cell is only a sample, so toggling it neither rebuilds the board's divider keys
    // nor marks the level as changed.
    if (Cell && Cell->IsForToolbarOnly) return;
    CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    M3Core::MarkEditorDirty();
}

void CellDividersMechanic::Toggle() {
    ToggleBorder(0, false);
    RebuildUnlessPreview();
}

void CellDividersMechanic::ShiftToggle() {
    ToggleBorder(0, true);
    RebuildUnlessPreview();
}

// One step towards a stronger wall: none, life 0, 1 and so on up to MaxLives, then unlimited. With
// MaxLives at 2, four steps from nothing end at unlimited, and further steps change nothing.
void CellDividersMechanic::StepUp(int side) {
    if (!_borderIndexes.contains(side)) {
        _borderIndexes.insert(side);
        _bordersLives[side] = 0;
        return;
    }
    const auto life = _bordersLives.find(side);
    if (life == _bordersLives.end()) return;  // unlimited stays unlimited
    if (life->second < MaxLives) {
        ++life->second;
        return;
    }
    // Only the life entry goes; the side stays in the set, which is what makes the wall unlimited.
    _bordersLives.erase(life);
    Platform::Log::Info("REMOVE");
}

// The reverse of StepUp: unlimited falls to MaxLives, a life above 0 loses one, and a wall at life
// 0 disappears.
void CellDividersMechanic::StepDown(int side) {
    if (!_borderIndexes.contains(side)) return;
    const auto life = _bordersLives.find(side);
    if (life == _bordersLives.end()) {
        _bordersLives[side] = MaxLives;
    } else if (life->second > 0) {
        --life->second;
    } else {
        _borderIndexes.erase(side);
        _bordersLives.erase(life);
    }
}

// The sign picks the direction and the size gives the number of steps: -2 on a wall of life 1 goes
// to 0 and then to none. The views are redrawn once, after the last step.
void CellDividersMechanic::IncBorderIndex(int side, int steps) {
    if (side >= 0 && side <= 3)
        for (int i = 0; i < std::abs(steps); ++i) steps > 0 ? StepUp(side) : StepDown(side);
    UpdateBorders();
}

// Works on side 0 alone and stops at MaxLives, so unlike StepUp it can't turn a breakable wall
// into an unlimited one.
void CellDividersMechanic::OnShiftPlus() {
    const auto life = _bordersLives.find(0);
    if (life == _bordersLives.end()) return;
    Platform::Log::Info("++");
    life->second = std::clamp(life->second + 1, 0, MaxLives);
    UpdateBorders();
}

void CellDividersMechanic::OnShiftMinus() {
    const auto life = _bordersLives.find(0);
    if (life == _bordersLives.end()) return;
    life->second = std::clamp(life->second - 1, 0, MaxLives);
    UpdateBorders();
}

bool CellDividersMechanic::Rotate() {
    if (_borderIndexes.empty()) return false;
    // Sides and lives move together into new containers, so no side is overwritten before it has
    // been read. Side 3 wraps to 0, and a wall of life 2 on side 3 becomes one of life 2 on side
    // 0.
    std::set<int> sides;
    for (int side : _borderIndexes) sides.insert((side + 1) % 4);
    std::map<int, int> lives;
    for (const auto& [side, life] : _bordersLives) lives[(side + 1) % 4] = life;
    _borderIndexes = std::move(sides);
    _bordersLives = std::move(lives);
    UpdateBorders();
    return true;
}

// Empties the walls but keeps the cell subscriptions, which Unsubscribe drops.
void CellDividersMechanic::Clear() {
    _borderIndexes.clear();
    _bordersLives.clear();
    UpdateBorders();
}

void CellDividersMechanic::Unsubscribe() {
    _cellEvents.Clear();
}

// ---- damage --------------------------------------------------------------------------------------------------

bool CellDividersMechanic::IsLastPopContext(const Control::PopContext* popContext) const {
    if (!popContext || popContext != _lastPopContext) return false;
    return !_lastPopTracked || !_lastPopLifetime.expired();
}

void CellDividersMechanic::DecreaseBorderLifeByIndex_OnPop(int side, const Control::PopContext* popContext,
                                                           const std::shared_ptr<const Control::PopContext>& lifetime) {
    const auto life = _bordersLives.find(side);
    // Unlimited walls have no entry and take no damage. The last pop is remembered for the whole
    // record, not per side, so one pop wears down at most one wall of this cell, however often it
    // is reported.
    if (life == _bordersLives.end() || IsLastPopContext(popContext)) return;
    // Life counts the hits survived: a wall of life 2 goes to 1, then 0, and falls on the third
    // pop.
    if (life->second > 0) {
        --life->second;
    } else {
        RemoveByIndex(side);
        // Needed only when a wall falls, since losing a life doesn't change where walls stand.
        CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
    }
    UpdateBorders();
    _lastPopContext = popContext;
    _lastPopLifetime = lifetime;
    _lastPopTracked = lifetime != nullptr;
}

// ---- level file ----------------------------------------------------------------------------------------------

void CellDividersMechanic::SetArgs(JsonArgs& args) {
    if (_borderIndexes.empty()) return;
    JsonIntMap values;
    // A wall on side 2 with life 1 is saved as "border_2": 2 and "lifeOf_2": 1. An unlimited wall
    // has no life key, and its absence is what restores it as unlimited.
    for (int side : _borderIndexes) values.insert_or_assign(BorderKey(side), side);
    for (const auto& [side, life] : _bordersLives) values.insert_or_assign(LifeKey(side), life);
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void CellDividersMechanic::LoadArgs(const JsonArgs& args) {
    // Old documents kept their wall numbers in the plain ints ("2": 2 is a wall on side 2).
    if (!args.ints.empty()) LoadInts(args.ints, true);
    if (const JsonIntMap* values = args.mechArgs.get(MechanicKey())) LoadInts(*values, false);
}

// A wall is recognised by its key alone; the number stored under it is not read. Sides are added
// to those already present, so the two passes of LoadArgs add up.
void CellDividersMechanic::LoadInts(const JsonIntMap& map, bool legacy) {
    for (int side = 0; side < 4; ++side) {
        if (map.contains(BorderKey(side)) || (legacy && map.contains(std::to_string(side))))
            _borderIndexes.insert(side);
        if (const int* life = map.get(LifeKey(side))) _bordersLives[side] = std::clamp(*life, 0, MaxLives);
    }
    UpdateBorders();
}

// ---- view ----------------------------------------------------------------------------------------------------

void CellDividersMechanic::DespawnViews() {
    M3Pool* pool = Pool();
    for (auto& [side, view] : _borders)
        if (view && pool) pool->Despawn(view);
    // The views are forgotten even when there is no pool to return them to.
    _borders.clear();
}

void CellDividersMechanic::UpdateBorders() {
    // Old views go before the early returns, so removing the last wall also clears its picture.
    DespawnViews();
    if (!Cell || _borderIndexes.empty()) return;
    M3Pool* pool = Pool();
    CellDividersMechanicNode* node = CellDividersMechanicNode::Instance();
    if (!pool || !node) return;
    for (int side : _borderIndexes) {
        const auto life = _bordersLives.find(side);
        const Platform::ObjectTemplate* templ = &node->Border;
        if (life != _bordersLives.end()) {
            // The life picks the wooden template. A life past the end of the list has none, so
            // that wall stays in force but isn't drawn.
            const auto index = static_cast<std::size_t>(life->second);
            templ = index < node->WoodBorders.size() ? &node->WoodBorders[index] : nullptr;
        }
        if (!templ || !*templ) continue;
        Platform::SceneObject* view = pool->Spawn(*templ);
        if (!view) continue;
        view->SetActive(true);
        view->SetParent(&Cell->Object(), false);
        // The view comes from a pool, so its scale, position and turn are set on every spawn and
        // not assumed.
        view->Node().SetLocalScale(1.0f);
        view->Node().SetLocalPosition({0.0f, 0.0f, -0.2f});
        view->Node().SetLocalRotationZ(-90.0f * static_cast<float>(side));
        Platform::SceneObject* divider = view->FindChild("Center/New/Divider");
        Platform::SceneObject* shadow = view->FindChild("Center/New/Shadow");
        if (divider && shadow) {
            // The shadow falls on the same side of the line whichever way the wall is turned.
            const bool eastOrSouth = side == 1 || side == 2;
            const Platform::Vec3 scale = divider->Node().LocalScale();
            shadow->Node().SetLocalScale({scale.x, eastOrSouth ? -1.0f : 1.0f, scale.z});
            Platform::Vec3 position = shadow->Node().LocalPosition();
            // This offset is turned along with the wall. On side 0 the shadow lies 34 below; side
            // 2 is turned by 180 degrees, so its +36 also ends up below. Sides 1 and 3 both end up
            // on the right.
            position.y = eastOrSouth ? 36.0f : -34.0f;
            shadow->Node().SetLocalPosition(position);
        }
        _borders[side] = view;
    }
}

void CellDividersMechanic::OnToolbarPreview() {
    if (!Cell) return;
    if (Cell->sprite) Cell->sprite->SetActive(false);
    Platform::Vec3 position = Cell->Node().LocalPosition();
    // Set to a fixed height, not added to, so repeated preview events don't make the cell drift.
    position.y = -56.0f;
    Cell->Node().SetLocalPosition(position);
}

}  // namespace Quorvane::Match3
