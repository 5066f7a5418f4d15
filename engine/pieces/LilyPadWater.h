// What the lily pads ask of the water feature, which lives a layer above them: the bobber's view template, the
// water outline redraw and the water's palette tiles. Owned by the board pieces; the board mechanics fill the hooks
// when they register, and until then a pad has no bobber picture, no outline to redraw and no palette tiles.
#pragma once

#include <functional>

#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

struct LilyPadWater {
    /// The water node's bobber view (none while the water feature is not registered).
    static inline std::function<Platform::ObjectTemplate()> BobberTemplate;
    /// Redraws the water outline of every water cell.
    static inline std::function<void()> UpdateWaterBorders;
    /// Adds the water cell and lily-pad tiles to the editor's connected palette.
    static inline std::function<void()> AddPaletteTiles;

    static Platform::ObjectTemplate Bobber() { return BobberTemplate ? BobberTemplate() : Platform::ObjectTemplate(); }
    static void RedrawBorders() {
        if (UpdateWaterBorders) UpdateWaterBorders();
    }
    static void PaletteTiles() {
        if (AddPaletteTiles) AddPaletteTiles();
    }
};

}  // namespace Quorvane::Match3
