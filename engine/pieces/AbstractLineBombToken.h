// The bombs of the line mode: line bonuses that fire as bombs when a line through them is released, and when
// another blast reaches them. Owned by the board pieces; the line control previews and turns them while a line is
// drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/control/TokenActions.h"
#include "engine/control/line/LinePieceHooks.h"
#include "engine/pieces/AbstractLineBonus.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class AbstractLineBombToken : public AbstractLineBonus, public Control::ILineBomb, public Control::IInvertibleToken {
    PLATFORM_TYPE(AbstractLineBombToken, AbstractLineBonus, "Quorvane.Match3.Mechanic.Token.AbstractLineBombToken")

public:
    bool IsBomb() const override { return true; }
    void OnPop() override;
    void UpdateSpriteColor() override;

    /// The directions the blast runs along; a reached bomb sharing one of them is turned.
    virtual const std::vector<Platform::GridPoint>& LineBombDirections() const = 0;
    /// The kind a turn makes of this bomb; empty when it cannot be turned.
    std::string InvertedTokenName() const override = 0;
    /// The end of the symbol's sprite name after the colour's line prefix ("_Horizontal").
    virtual std::string SymbolSuffix() const = 0;

    OrderedSet<Platform::GridPoint> SelectVictims() override = 0;
    bool CanRotate(AbstractToken* nextBomb) override;
};

// A bomb whose blast runs straight along its directions, as far as its level.
class BaseLineBombToken : public AbstractLineBombToken {
    PLATFORM_TYPE(BaseLineBombToken, AbstractLineBombToken, "Quorvane.Match3.Mechanic.Token.BaseLineBombToken")

public:
    static constexpr int Max = 6;

    /// The own cell, then the cells at distance 1 along every direction, then 2, up to the level.
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int MaxLevel() const override { return Max; }
};

/// The own cell, then the cells of the converter's area of level `level` around it, nearest first, then by row
/// and column.
Utils::CollectionUtils::OrderedSet<Platform::GridPoint> AreaVictims(Platform::GridPoint point, int level);

}  // namespace Quorvane::Match3
