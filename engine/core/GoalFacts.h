// What the goal kinds read of the pieces they count, beyond kind and colour: each piece implements the one fact it
// has (the snow heap its creature, a jam jar its filling, ...). Owned by the match-3 core; pieces implement them.
#pragma once

#include <string>
#include <vector>

#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

/// A snow heap that may hide a creature for the Blackies goal.
class IHidesCreature {
public:
    virtual ~IHidesCreature() = default;
    virtual bool HasBlackie() const = 0;
};

/// A jam jar: filled once it has taken a colour.
class IFillableJar {
public:
    virtual ~IFillableJar() = default;
    virtual bool IsFilled() const = 0;
};

/// A lily pad that may carry a bobber.
class IBobberHolder {
public:
    virtual ~IBobberHolder() = default;
    virtual bool HasBobber() const = 0;
};

/// One segment of a hose: index 0 is the head; the host id ("x,y" of the hose's host cell) names the hose.
class IHoseSegment {
public:
    virtual ~IHoseSegment() = default;
    virtual int Index() const = 0;
    virtual std::string GetHostId() const = 0;
};

/// A piece that covers several cells: its parts' cells and its own.
class IMultiCellPiece {
public:
    virtual ~IMultiCellPiece() = default;
    virtual std::vector<Platform::GridPoint> AllPoints() const = 0;
};

/// A piece holding a set number of goal items (the bugs of a jar, the items of a tray).
class IItemCounter {
public:
    virtual ~IItemCounter() = default;
    virtual int IntValue() const = 0;
};

}  // namespace Quorvane::Match3
