// What the classic control and the controls derived from it answer to the match scanner.
// Declared with the core, whose scanner asks it; the classic control family implements it.
#pragma once

namespace Quorvane::Match3::Control {

class IClassicControlFamily {
public:
    virtual ~IClassicControlFamily() = default;
    // Runs of at most three may be completed into 2x2 squares, in matches and in possible moves.
    virtual bool AllowSquareShape() const = 0;
};

}  // namespace Quorvane::Match3::Control
