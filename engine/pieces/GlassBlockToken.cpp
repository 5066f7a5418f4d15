#include "engine/pieces/GlassBlockToken.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"

namespace Quorvane::Match3 {

void GlassBlockToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>&) {
    if (Board* b = board())
        if (CellController* cell = b->GetCell(Point)) cell->UpdateLillyPad();
}

bool GlassBlockToken::IsEmpty() const {
    return !HasBobber() && (*this)["RubberDuck"] == 0;
}

}  // namespace Quorvane::Match3
