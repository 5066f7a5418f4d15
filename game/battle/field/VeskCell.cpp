/*
 * Finds child objects by name and switches them: callers show or hide the selection marker, while
 * the dark sprite follows the point of the parent's match-3 cell, checked every frame.
 */
#include "game/battle/field/VeskCell.h"

#include "engine/core/CellController.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board {

void VeskCell::Awake() {
    if (!selected)
        if (Platform::SceneObject* marker = Object().FindChild("Selected")) selected = marker;
}

void VeskCell::Select(bool on) {
    if (Platform::SceneObject* marker = selected.Get()) marker->SetActive(on);
}

void VeskCellSpriteHandler::Start() {
    if (!spriteRenderer) spriteRenderer = Object().GetComponent<Platform::SpriteDrawer>();
    if (!cellBlack)
        if (Platform::SceneObject* dark = Object().FindChild("Black"))
            cellBlack = dark->GetComponent<Platform::SpriteDrawer>();
    Refresh();
}

void VeskCellSpriteHandler::LateUpdate() {
    Refresh();
}

void VeskCellSpriteHandler::Refresh() {
    const Platform::SceneObject* parent = Object().Parent();
    const auto* cell = parent ? parent->GetComponent<Quorvane::Match3::CellController>() : nullptr;
    // Nothing has been shown at first, so the first call that finds a parent cell sets the tint;
    // later only a changed point does. (2, 3) turns the dark sprite on, (2, 4) turns it off.
    if (!cell || _shown == cell->Point) return;
    _shown = cell->Point;
    if (Platform::SpriteDrawer* dark = cellBlack.Get()) dark->Object().SetActive(IsDark(cell->Point));
}

}  // namespace Mirelock::Battlefield::Board
