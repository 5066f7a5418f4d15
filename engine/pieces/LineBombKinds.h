// The six line bomb kinds: straight ones along a row, a column, both axes or both diagonals; an area bomb that
// grows with its level; and the colourless big bomb that clears the board. Owned by the board pieces; made by
// name through the line control's token makers.
#pragma once

#include "engine/pieces/AbstractLineBombToken.h"

namespace Quorvane::Match3 {

class HorLineBombToken : public BaseLineBombToken {
    PLATFORM_TYPE(HorLineBombToken, BaseLineBombToken, "Quorvane.Match3.Mechanic.Token.HorLineBombToken")

public:
    static const std::vector<Platform::GridPoint> Directions;
    static constexpr const char* InvertedName = "VertLineBombToken";
    const std::vector<Platform::GridPoint>& LineBombDirections() const override { return Directions; }
    std::string InvertedTokenName() const override { return InvertedName; }
    std::string SymbolSuffix() const override { return "_Horizontal"; }
};

class VertLineBombToken : public BaseLineBombToken {
    PLATFORM_TYPE(VertLineBombToken, BaseLineBombToken, "Quorvane.Match3.Mechanic.Token.VertLineBombToken")

public:
    static const std::vector<Platform::GridPoint> Directions;
    static constexpr const char* InvertedName = "HorLineBombToken";
    const std::vector<Platform::GridPoint>& LineBombDirections() const override { return Directions; }
    std::string InvertedTokenName() const override { return InvertedName; }
    std::string SymbolSuffix() const override { return "_Vertical"; }
};

class CrossLineBombToken : public BaseLineBombToken {
    PLATFORM_TYPE(CrossLineBombToken, BaseLineBombToken, "Quorvane.Match3.Mechanic.Token.CrossLineBombToken")

public:
    static const std::vector<Platform::GridPoint> Directions;
    static constexpr const char* InvertedName = "XLineBombToken";
    const std::vector<Platform::GridPoint>& LineBombDirections() const override { return Directions; }
    std::string InvertedTokenName() const override { return InvertedName; }
    std::string SymbolSuffix() const override { return "_Cross"; }
};

class XLineBombToken : public BaseLineBombToken {
    PLATFORM_TYPE(XLineBombToken, BaseLineBombToken, "Quorvane.Match3.Mechanic.Token.XLineBombToken")

public:
    static const std::vector<Platform::GridPoint> Directions;
    static constexpr const char* InvertedName = "CrossLineBombToken";
    const std::vector<Platform::GridPoint>& LineBombDirections() const override { return Directions; }
    std::string InvertedTokenName() const override { return InvertedName; }
    std::string SymbolSuffix() const override { return "_Diagonal"; }
};

// Hits the converter's area of its level around itself; never turned.
class AreaLineBombToken : public AbstractLineBombToken {
    PLATFORM_TYPE(AreaLineBombToken, AbstractLineBombToken, "Quorvane.Match3.Mechanic.Token.AreaLineBombToken")

public:
    static const std::vector<Platform::GridPoint> Directions;
    int _maxLevel = 5;
    const std::vector<Platform::GridPoint>& LineBombDirections() const override { return Directions; }
    std::string InvertedTokenName() const override { return {}; }
    std::string SymbolSuffix() const override { return "_Area"; }
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int MaxLevel() const override { return _maxLevel; }
};

// Colourless, so no line takes it: it fires only when a blast reaches it, and at its top level clears the board.
class BigBombToken : public AbstractLineBombToken {
    PLATFORM_TYPE(BigBombToken, AbstractLineBombToken, "Quorvane.Match3.Mechanic.Token.BigBombToken")

public:
    static const std::vector<Platform::GridPoint> Directions;
    int _maxLevel = 99;
    TokenColor Color() const override { return TokenColor::All; }
    void SetColor(TokenColor) override {}
    void Init() override;
    void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) override;
    /// The line bonus's own drawing: a colourless piece keeps its template's picture.
    void UpdateSpriteColor() override;
    const std::vector<Platform::GridPoint>& LineBombDirections() const override { return Directions; }
    std::string InvertedTokenName() const override { return {}; }
    std::string SymbolSuffix() const override { return {}; }
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    int MaxLevel() const override { return _maxLevel; }
};

}  // namespace Quorvane::Match3
