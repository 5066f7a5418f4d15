// A token with one of the level's colours, with the engine's colour order and the weighted random colour.
// Owned by the match-3 core; base of the plain token and of the coloured pieces.
#pragma once

#include <array>

#include "engine/core/AbstractToken.h"

namespace Quorvane::Match3 {

class AbstractColorToken : public AbstractToken {
    PLATFORM_TYPE(AbstractColorToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.AbstractColorToken")

public:
    // Blue, Green, Purple, Red, Yellow, Orange: a level with n colours uses the first n.
    static const std::array<TokenColor, 6> ColorList;

    TokenColor _color = TokenColor::Red;

    TokenColor Color() const override { return _color; }
    // All becomes Red; a colour beyond the level's count becomes a random one of the level.
    void SetColor(TokenColor value) override;
    void OnPop() override;
    virtual void UpdateSpriteColor() = 0;

    // Stores the colour as given, without the level's rules (goal icons and copies).
    void SimplySetColor(TokenColor color);
    // Weighted by the core's colour weights over the level's first colours.
    static TokenColor RandomColor();
    // Index in ColorList, -1 when absent.
    static int IndexOfColor(TokenColor color);
    // The colour `shift` places along the level's colours, kept among them (a colour outside the list starts before
    // the first).
    static TokenColor ShiftColorBy(TokenColor colour, int shift);

protected:
    /// The given colour when the level loads its stored colours or the caller forces it, else a random one.
    void SetStoredOrRandomColor(std::optional<TokenColor> tokenColor, bool forceLoadColor);
};

}  // namespace Quorvane::Match3
