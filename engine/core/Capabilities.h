// Capability interfaces that pieces, mechanics and goal icons implement, and the one place where
// capability tests are spelled (Is<T> / As<T>). Owned by the match-3 core.
#pragma once

#include <array>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/PuzzleTargetType.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class PuzzleTargetInst;

// True when `obj` (any polymorphic pointer, possibly null) implements T.
template <class T, class U>
bool Is(U* obj) {
    return obj && dynamic_cast<const T*>(obj) != nullptr;
}

// `obj` seen as T, or nullptr.
template <class T, class U>
T* As(U* obj) {
    return obj ? dynamic_cast<T*>(obj) : nullptr;
}

// Told when the pool takes the object back.
class IDespawnListener {
public:
    virtual ~IDespawnListener() = default;
    virtual void OnDespawn() = 0;
};

// A piece or mechanic that counts for one goal kind.
class ICollectableMechanic {
public:
    virtual ~ICollectableMechanic() = default;
    virtual Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const = 0;
};

// A piece that recounts its goal from the board (editor inserts and removals).
class ICanUpdateTarget {
public:
    virtual ~ICanUpdateTarget() = default;
    virtual void UpdateTarget() = 0;
    virtual bool CanChangeCollectableNumber() const = 0;
};

// A mechanic whose level the editor's Shift keys change.
class ICanChangeLevelMechanic {
public:
    virtual ~ICanChangeLevelMechanic() = default;
    virtual int IntValue() const = 0;
    virtual void SetIntValue(int value) = 0;
    virtual int ValuesLimit() const = 0;
};

// A collectable whose goal amount is kept within the pieces on the board.
class IClampedCollectable {
public:
    virtual ~IClampedCollectable() = default;
    // [low, high] of the goal amount; low is the number on the board.
    virtual std::array<int, 2> GetClampRange() const = 0;
};

// Editor page keys.
class IHandlePageUpAndDown {
public:
    virtual ~IHandlePageUpAndDown() = default;
    virtual void OnPageUp() = 0;
    virtual void OnPageDown() = 0;
};

// A level-changing mechanic whose lowest level is not 0.
class IHaveExplicitMinValue {
public:
    virtual ~IHaveExplicitMinValue() = default;
    virtual int MinValue() const = 0;
};

class IRotatable {
public:
    virtual ~IRotatable() = default;
    virtual bool Rotate() = 0;
};

// Markers.
class IHideInToolbar {
public:
    virtual ~IHideInToolbar() = default;
};
class IImmuneToPickaxe {
public:
    virtual ~IImmuneToPickaxe() = default;
};
// The piece stays on its cell when a bomb is created there.
class IDoNotDespawnWhenCreatesBomb {
public:
    virtual ~IDoNotDespawnWhenCreatesBomb() = default;
};

// A free lily pad that can carry a fishing bobber (the water's top-up of bobbers asks it).
class IBobberPad {
public:
    virtual ~IBobberPad() = default;
    virtual bool HasBobber() const = 0;
    /// No bobber and no rubber duck on it.
    virtual bool IsEmpty() const = 0;
    virtual void AddBobber() = 0;
};

// A goal icon's component naming the piece its goal stands for.
class IColleclableHolder {
public:
    virtual ~IColleclableHolder() = default;
    // None when there is no such piece.
    virtual ICollectableMechanic* Collectable() = 0;
};

// A bomb with idle animations (the match bombs): a start booster stops them before the bomb flies onto the board.
class IBombTweens {
public:
    virtual ~IBombTweens() = default;
    /// Kills the pop-in and the idle pulse.
    virtual void StopTweens() = 0;
};

// A piece that points one of the four main ways (the compass); the help demo turns it.
class IDirectedPiece {
public:
    virtual ~IDirectedPiece() = default;
    virtual void SetDirection(Platform::GridPoint direction) = 0;
    /// Turns the piece's view to its direction.
    virtual void UpdateView() = 0;
};

// A collectable piece that tells which live goal of its kind it belongs to (the editor's goal counting).
class ICanFit {
public:
    virtual ~ICanFit() = default;
    virtual bool FitWith(const PuzzleTargetInst& target) const = 0;
    virtual void SetUpTarget(PuzzleTargetInst& target) const = 0;
};

}  // namespace Quorvane::Match3
