// Places the battle's board: cells of a given side, centred on the world position of the grid-centre node.
// Owned by the battle; the board asks it for its layout when its scene object carries this component.
#pragma once

#include "platform/grid/BoardLayout.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneNode.h"

namespace Mirelock::Battlefield {

class VeskM3BoardAlignment : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskM3BoardAlignment, Platform::SceneComponent, "Mirelock.Battlefield.VeskM3BoardAlignment")

public:
    Platform::SceneNode* gridCenter = nullptr;

    // A board of width x height cells of `side` world units, centred on the grid-centre node.
    Platform::BoardLayout SetUpMap(float side, int width, int height) const {
        Platform::Vec2 centre{0.0f, 0.0f};
        if (gridCenter) {
            const Platform::Vec3 p = gridCenter->Position();
            centre = Platform::Vec2{p.x, p.y};
        }
        return Platform::BoardLayout::WindowedAt(width, height, side, centre);
    }
};

}  // namespace Mirelock::Battlefield
