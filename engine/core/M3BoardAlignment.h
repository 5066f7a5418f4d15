// The board's alignment interface: a component on the board's scene object that lays the board out in its own
// place (the battle centres it on its grid-centre node). Owned by the scene that places it; Board::SetUp asks it.
#pragma once

#include "platform/grid/BoardLayout.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class M3BoardAlignment : public Platform::SceneComponent {
    PLATFORM_TYPE(M3BoardAlignment, Platform::SceneComponent, "Quorvane.Match3.M3BoardAlignment")

public:
    /// The mapping from grid points to world positions of a board of width x height cells of `side` units.
    virtual Platform::BoardLayout SetUpMap(float side, int width, int height) const = 0;
};

}  // namespace Quorvane::Match3
