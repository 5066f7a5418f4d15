// Places the battle's board: cells of a given side, centred on the world position of the grid-centre node.
// Owned by the battle; the board asks it for its layout (M3BoardAlignment) when its scene object carries it.
#pragma once

#include "engine/core/M3BoardAlignment.h"
#include "platform/grid/BoardLayout.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneNode.h"

namespace Mirelock::Battlefield {

class VeskM3BoardAlignment : public Quorvane::Match3::M3BoardAlignment {
    PLATFORM_TYPE(VeskM3BoardAlignment, Quorvane::Match3::M3BoardAlignment, "Mirelock.Battlefield.VeskM3BoardAlignment")

public:
    Platform::SceneNode* gridCenter = nullptr;

    /// A board of width x height cells of `side` world units, centred on the grid-centre node.
    Platform::BoardLayout SetUpMap(float side, int width, int height) const override {
        Platform::Vec2 centre{0.0f, 0.0f};
        if (gridCenter) {
            const Platform::Vec3 p = gridCenter->Position();
            centre = Platform::Vec2{p.x, p.y};
        }
        return Platform::BoardLayout::WindowedAt(width, height, side, centre);
    }
};

}  // namespace Mirelock::Battlefield
