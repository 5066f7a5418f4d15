// The snow pieces: a snow heap (up to three layers, may hide a creature for the Blackies goal) and a grass tuft
// (fixed, lets falling tokens through, goal Grass). Their layers are the level of the "Snow" overlay each carries.
// Owned by the board pieces.
#pragma once

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"
#include "engine/pieces/SnowPiece.h"

namespace Quorvane::Match3 {

class AbstractSnowToken : public AbstractToken, public ICanUpdateTarget, public ISnowPiece {
    PLATFORM_TYPE(AbstractSnowToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.AbstractSnowToken")

public:
    static constexpr const char* SnowKey = "Snow";
    static constexpr const char* BlackieFlag = "HasBlackie";

    bool _hasBlackie = false;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const { return PuzzleTargetType::Blackies; }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return CanChange(); }
    virtual bool CanChange() const { return false; }
    /// Asks the "Snow" overlay to redraw the snow.
    void UpdateSnowView();

    bool HasBlackie() const override { return _hasBlackie; }
    /// True spawns the creature under the snow, false returns it to the pool.
    void SetHasBlackie(bool value);

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsInteractive() const override { return false; }
    /// Below two layers, or any tractor pop.
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    /// The last layer went: the creature flies to its goal.
    void OnPop() override;
    /// Any neighbour's pop hits it.
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The palette tile's redraw (the snow heap's; a grass tuft counts its pops instead).
    virtual void SubscribeOwnEvents();
    virtual void UnsubscribeOwnEvents();
    /// A piece that came without a stored level (no arguments at all) keeps one layer.
    void OnAdded();

    Platform::EventToken _ownToken = 0;

private:
    void BlackieFlight();
    Platform::EventToken _addedToken = 0;
};

class SnowToken : public AbstractSnowToken {
    PLATFORM_TYPE(SnowToken, AbstractSnowToken, "Quorvane.Match3.Mechanic.Token.SnowToken")
};

class GrassToken : public AbstractSnowToken, public ICollectableMechanic, public IClampedCollectable {
    PLATFORM_TYPE(GrassToken, AbstractSnowToken, "Quorvane.Match3.Mechanic.Token.GrassToken")

public:
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override { return PuzzleTargetType::Grass; }
    bool IsFixed() const override { return true; }
    bool CanChange() const override { return true; }
    void UpdateTarget() override;
    /// [n, n], n the tufts on the board: the Grass goal is exactly that number.
    std::array<int, 2> GetClampRange() const override;

protected:
    void SubscribeOwnEvents() override;
    void UnsubscribeOwnEvents() override;
};

}  // namespace Quorvane::Match3
