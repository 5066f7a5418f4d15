// One cell of the battlefield grid and the checkerboard tint of the match-3 board's cells. Components of the cell
// objects that the grid and the board make; each owned by its object.
#pragma once

#include <optional>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class SpriteDrawer;
}  // namespace Platform

namespace Mirelock::Battlefield::Board {

class VeskCell : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskCell, Platform::SceneComponent, "Mirelock.Battlefield.Board.VeskCell")

public:
    Platform::GridPoint point;
    Platform::Ref<Platform::SceneObject> selected;  // shown while the cell is selected (path marks)

    void Select(bool on);

protected:
    // The template names the marker by its child "Selected".
    void Awake() override;
};

// On a child of a match-3 board cell: the cells whose x + y is odd show the dark sprite, so the board reads as a
// checkerboard.
class VeskCellSpriteHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskCellSpriteHandler, Platform::SceneComponent, "Mirelock.Battlefield.Board.VeskCellSpriteHandler")

public:
    Platform::Ref<Platform::SpriteDrawer> spriteRenderer;
    Platform::Ref<Platform::SpriteDrawer> cellBlack;

    /// Whether the board cell at the point is drawn dark.
    static bool IsDark(Platform::GridPoint point) { return (point.x % 2 + 2) % 2 != (point.y % 2 + 2) % 2; }

protected:
    void Start() override;
    // Board cells come from the pool and may stand elsewhere the next time: the tint follows the cell.
    void LateUpdate() override;

private:
    void Refresh();
    std::optional<Platform::GridPoint> _shown;
};

}  // namespace Mirelock::Battlefield::Board
