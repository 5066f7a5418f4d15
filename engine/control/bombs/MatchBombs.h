// The bombs left behind by runs of four to seven and the rainbow: their blast areas, locks, pop-in and pulse,
// goal counts and the rainbow's victims and rays. Owned by the controls subsystem.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IBombLockable.h"
#include "engine/core/ResponsiveUIElements.h"
#include "platform/core/Event.h"

namespace Quorvane::Match3::Control {

// A token that goes off. Formed ones lock while the pop that made them runs.
class AbstractBomb : public AbstractToken, public IBombLockable, public IBombTweens {
    PLATFORM_TYPE(AbstractBomb, AbstractToken, "Quorvane.Match3.Control.AbstractBomb")

public:
    bool isBombLocked = false;
    TweenSequence _fxSeq;
    TweenSequence _startSeq;

    void Clear() override;
    bool IsBomb() const override { return true; }
    bool CanExplode() const override { return true; }
    void OnPop() override;

    bool IsBombLocked() const override { return isBombLocked; }
    // Shows or removes the lock overlay with the flag.
    void SetBombLocked(bool value) override;
    void ShowAppearenceFx() override { AbstractToken::ShowAppearenceFx(); }
    void InitBomb(PopContext&) override {}

    // The endless idle pulse; only a free bomb pulses.
    void StartTween();
    // Kills the pop-in and the pulse, before the bomb is hidden, moved or pictured elsewhere.
    void StopTweens() override;
    // Energy spheres to the rainbow meter, or a piggy-bank point once the level is over.
    void ChargeRainbowBonus();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The goal a removal by pop counts; none for kinds that count elsewhere or not at all.
    virtual std::optional<PuzzleTargetType> CountedGoal() const { return std::nullopt; }

private:
    Platform::EventToken _removedByPop{};
};

class BombMatch4 : public AbstractBomb, public ICollectableMechanic {
    PLATFORM_TYPE(BombMatch4, AbstractBomb, "Quorvane.Match3.Control.BombMatch4")

public:
    std::array<Platform::GridPoint, 4> _neighbourDirections{Platform::GridPoint::N, Platform::GridPoint::E,
                                                            Platform::GridPoint::S, Platform::GridPoint::W};

    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int BombPrice() const override { return 1; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::BombsMatch4;
    }

protected:
    std::optional<Quorvane::Match3::PuzzleTargetType> CountedGoal() const override { return PuzzleTargetType(); }
};

class BombMatch5 : public AbstractBomb, public ICollectableMechanic, public IHideInToolbar {
    PLATFORM_TYPE(BombMatch5, AbstractBomb, "Quorvane.Match3.Control.BombMatch5")

public:
    OrderedSet<Platform::GridPoint> SelectVictims() override { return GetVictimsByPivot(Point); }
    int BombPrice() const override { return 2; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::BombsMatch5;
    }
    // The 5x5 square around the pivot without its corners, pivot first.
    static OrderedSet<Platform::GridPoint> GetVictimsByPivot(Platform::GridPoint pivot);

protected:
    std::optional<Quorvane::Match3::PuzzleTargetType> CountedGoal() const override { return PuzzleTargetType(); }
};

class BombMatch6 : public AbstractBomb, public ICollectableMechanic, public IHideInToolbar {
    PLATFORM_TYPE(BombMatch6, AbstractBomb, "Quorvane.Match3.Control.BombMatch6")

public:
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int BombPrice() const override { return 3; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::BombsMatch6;
    }

protected:
    std::optional<Quorvane::Match3::PuzzleTargetType> CountedGoal() const override { return PuzzleTargetType(); }
};

class BombMatch7 : public AbstractBomb, public ICollectableMechanic, public IHideInToolbar {
    PLATFORM_TYPE(BombMatch7, AbstractBomb, "Quorvane.Match3.Control.BombMatch7")

public:
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int BombPrice() const override { return 4; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::BombsMatch7;
    }

protected:
    std::optional<Quorvane::Match3::PuzzleTargetType> CountedGoal() const override { return PuzzleTargetType(); }
};

// A four-bomb that rolls along a line of tokens, swapping past each, and fires where the line ends.
class BombMatch4Ball : public AbstractBomb {
    PLATFORM_TYPE(BombMatch4Ball, AbstractBomb, "Quorvane.Match3.Control.BombMatch4Ball")

public:
    std::array<Platform::GridPoint, 4> _neighbourDirections{Platform::GridPoint::N, Platform::GridPoint::E,
                                                            Platform::GridPoint::S, Platform::GridPoint::W};

    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int BombPrice() const override { return 1; }
    // Counts toward the four-bombs goal itself, after the base pop.
    void OnPop() override;

    // The roll and the firing; the board model follows each swap as it is queued.
    TweenSequence Run(Platform::GridPoint direction);
};

// Clears one colour when swapped with a coloured token, the whole board when swapped with another rainbow.
class RainbowToken : public AbstractBomb, public IResponsiveUIElement {
    PLATFORM_TYPE(RainbowToken, AbstractBomb, "Quorvane.Match3.Control.RainbowToken")

public:
    static inline Platform::Event<> RainbowLunchEvent;

    // The editor's step of the rainbow threshold (the HUD's ChangeColorBonus).
    ChangeValueAction GetChangeValueAction() override;

    bool CanAffectNeighbours() const override { return true; }
    bool CanExplode() const override { return GetNeighboursCount() > 0; }
    bool IsRainbow() const override { return true; }
    bool IsImmuneToBombs() const override { return true; }

    // Itself first, then what it clears when it meets `token`; none when there is no colour to clear.
    std::optional<OrderedSet<AbstractToken*>> SelectRainbowVictims(AbstractToken* token) const;
    // Its own cell first, then every visible cell of the board.
    OrderedSet<Platform::GridPoint> SelectDoubleRainbowVictims() const;
    // Rays from the first token to every other one, then a pause; the pops follow the returned sequence.
    TweenSequence LaunchWithRays(const OrderedSet<AbstractToken*>& tokens);
    // Goes off on the colour of a random plain token of the board; nothing when the board has none.
    void RainbowRandomPop();
    // Free coloured tokens on the four neighbour cells.
    int GetNeighboursCount() const;
    // Whether a won level's last rainbow may be swapped with the token.
    static bool CanMatchWith(const AbstractToken* token);
    static void OnRainbowLaunch() { RainbowLunchEvent.Raise(); }
};

// Registers the bomb component types for templates; safe to call more than once.
void RegisterBombComponentTypes();

}  // namespace Quorvane::Match3::Control
