// The line converter: a line bonus that, joined by a line of its colour, recolours the plain tokens around it to
// the line's colour so the line can go on through them; also owns the area shape of the area bombs. Owned by the
// board pieces.
#pragma once

#include <map>
#include <unordered_set>

#include "engine/control/line/LinePieceHooks.h"
#include "engine/pieces/AbstractLineBonus.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class LineConverterToken : public AbstractLineBonus, public Control::ILineConverter {
    PLATFORM_TYPE(LineConverterToken, AbstractLineBonus, "Quorvane.Match3.Mechanic.Token.LineConverterToken")

public:
    static constexpr int Max = 6;

    /// The cells within reach of level `lvl` around `point`, never `point` itself; above 98, every cell of the
    /// current board. Cells off the board may be included.
    static std::unordered_set<Platform::GridPoint> GetPoints(Platform::GridPoint point, int lvl);

    void Clear() override;
    bool IsInteractive() const override { return false; }
    bool IsImmuneToBombs() const override { return true; }
    void OnLostSelection() override { UnConvertAround(); }
    void UpdateSpriteColor() override;
    int MaxLevel() const override { return Max; }

    void ConvertAround(TokenColor color) override;
    void UnConvertAround() override;
    void ClearConverted() { _converted.clear(); }
    std::size_t ConvertedCount() const { return _converted.size(); }

private:
    std::map<AbstractToken*, TokenColor> _converted;
};

}  // namespace Quorvane::Match3
