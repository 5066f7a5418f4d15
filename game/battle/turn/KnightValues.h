// Points or mana share per battle unit, in the order the units were first given an entry: what a move earned each
// player knight, kept by the points distributor and carried by a waiting units' turn. A plain value.
#pragma once

#include "platform/core/OrderedMap.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield {

using KnightValues = Platform::OrderedMap<Board::Knight::VeskKnight*, float>;

// A hero brought back by a revive starts with (int)(percent x maximum) hit points.
struct ReviveStatus {
    float percent = 0.5f;
};

}  // namespace Mirelock::Battlefield
