/*
 * Sets the directions each line bomb kind carries and lets the area bomb and the big bomb choose
 * their victims by point and level instead. The big bomb resets its level to the maximum wherever
 * it is initialised, because that level is what its victim selection passes on.
 */
#include "engine/pieces/LineBombKinds.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

const std::vector<GridPoint> HorLineBombToken::Directions{GridPoint::E, GridPoint::W};
const std::vector<GridPoint> VertLineBombToken::Directions{GridPoint::N, GridPoint::S};
const std::vector<GridPoint> CrossLineBombToken::Directions{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
const std::vector<GridPoint> XLineBombToken::Directions{GridPoint::NE, GridPoint::SE, GridPoint::SW, GridPoint::NW};
const std::vector<GridPoint> AreaLineBombToken::Directions{GridPoint::NE, GridPoint::SE, GridPoint::SW, GridPoint::NW};
const std::vector<GridPoint> BigBombToken::Directions{GridPoint::NE, GridPoint::SE, GridPoint::SW, GridPoint::NW};

AbstractToken::OrderedSet<GridPoint> AreaLineBombToken::SelectVictims() {
    return AreaVictims(Point, IntValue());
}

AbstractToken::OrderedSet<GridPoint> BigBombToken::SelectVictims() {
    return AreaVictims(Point, IntValue());
}

void BigBombToken::Init() {
    AbstractLineBombToken::Init();
    SetIntValue(MaxLevel());
}

// The colour is ignored, but the level must still end at MaxLevel(): 99 by default, one above the
// converter's whole-board threshold of 98.
void BigBombToken::InitColor(std::optional<TokenColor>, bool) {
    SetIntValue(MaxLevel());
}

void BigBombToken::UpdateSpriteColor() {
    AbstractLineBonus::UpdateSpriteColor();
}

}  // namespace Quorvane::Match3
