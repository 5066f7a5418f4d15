/*
 * Joins the victims of a neighbour's pop and, when popped itself, lowers the closed level of the
 * lily pad in its cell by one and plays the nut-cracking sound.
 */
#include "engine/pieces/GlassBlockToken2.h"

#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/TemplateNodes.h"

namespace Quorvane::Match3 {

void GlassBlockToken2::OnNeighbourPop(AbstractToken* /*popped*/, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void GlassBlockToken2::OnPop() {
    Board* b = board();
    CellController* cell = b && b->HasCells() ? b->GetCell(Point) : nullptr;
    // A closed level of 2 becomes 1, and 0 stays 0. A cell without a lily pad is skipped, yet the
    // sound still plays.
    if (auto* pad = cell ? cell->TryGetMechanicByType<ILillyPadCell>() : nullptr; pad && pad->ClosedLevelOnLilly() > 0)
        pad->SetClosedLevelOnLilly(pad->ClosedLevelOnLilly() - 1);
    M3Core* core = Core();
    NutMechanicNode* nuts = NutMechanicNode::Instance();
    if (core && core->SoundController() && nuts && nuts->NutCrackSound)
        core->SoundController()->Play(nuts->NutCrackSound, 1.0f);
}

}  // namespace Quorvane::Match3
