/*
 * Runs the glove's trade in two taps: the first picks a token and highlights the neighbours it may
 * trade with, the second swaps with one of them, moves the pick or cancels. The pick lives in
 * three fields of the control, filled by SelectTokenWithGlove and emptied by OnGloveComplete, and
 * the highlighted cells double as the list of legal targets. The model changes only in the
 * callback handed to the display, which also ends the booster. GloveController builds a separate
 * flight animation.
 */
#include "engine/control/GloveBooster.h"

#include <algorithm>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/BoardUIServices.h"
#include "engine/core/CellController.h"
#include "engine/core/IM3UIController.h"
#include "platform/audio/SoundClip.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

bool CanSelectForGlove(const Board& board, const CellController* cell) {
    if (!cell) return false;
    const AbstractToken* token = board.GetToken(cell->Point);
    return token && !token->IsFixed() && token->IsInteractive();
}

AbstractToken* GloveSelectToken(ClassicM3Control& control, Platform::GridPoint point) {
    return control.board ? control.board->GetToken(point) : nullptr;
}

// An earlier pick has to be dropped through OnGloveComplete first; the cell list is overwritten
// here, and tweens still running on the old cells could no longer be stopped.
void SelectTokenWithGlove(ClassicM3Control& control, CellController* cell) {
    Board* board = control.board.Get();
    if (!board || !cell) return;
    control._gloveSelected = GloveSelectToken(control, cell->Point);
    control._gloveSelectedCell = cell;
    const Platform::GridPoint from = cell->Point;
    control._gloveSelectedCells =
        cell->StartOnNeighbours([](CellController* neighbour) { neighbour->StartGloveSelectionTween(); },
                                [board, from](CellController* neighbour) {
                                    return CanSelectForGlove(*board, neighbour) &&
                                           !BoardMechanics().IsThereBorderBetween(from, neighbour->Point);
                                });
    if (control._gloveSelected) control._gloveSelected->SetIsSelected(true);
}

void GloveTrySwap(ClassicM3Control& control, Platform::GridPoint point) {
    M3Core* core = control.m3Core.Get();
    auto* ui = core ? core->UIController() : nullptr;
    AbstractToken* t1 = control._gloveSelected;
    AbstractToken* t2 = GloveSelectToken(control, point);
    if (!ui || !t1 || !t2) return;
    // The callback runs later, so it holds references that it can test instead of bare pointers.
    Platform::Ref<ClassicM3Control> self(&control);
    Platform::Ref<AbstractToken> refA(t1);
    Platform::Ref<AbstractToken> refB(t2);
    ui->AnimateGloveSwap(t1, t2, [self, refA, refB] {
        if (!self) return;
        // If either token is gone the trade is skipped, but the completion below still runs and
        // the chooser closes.
        if (refA && refB && self->board) {
            // A plain trade: no match test and no move; the cascade pops whatever runs it makes.
            self->board->SwapTokensInModel(refA.Get(), refB.Get());
            if (auto* swap = self->swapTokensHandler.Get())
                swap->SwapTokensTween(refA.Get(), refB.Get(), {}, false, "Glove", Platform::Sequence{}, 0.0f);
        }
        OnGloveComplete(*self, true);
    });
}

// Also works with nothing picked, since each field is tested and the cell list may be empty.
void OnGloveComplete(ClassicM3Control& control, bool callUIController) {
    for (CellController* cell : control._gloveSelectedCells)
        if (cell) cell->StopGloveSelectionTween();
    if (control._gloveSelectedCell) control._gloveSelectedCell->SetIsInGameSelected(false);
    if (control._gloveSelected) control._gloveSelected->SetIsSelected(false);
    if (callUIController) {
        M3Core* core = control.m3Core.Get();
        if (auto* ui = core ? core->UIController() : nullptr) ui->OnGlovePopComplete();
    }
    control._gloveSelected = nullptr;
    control._gloveSelectedCell = nullptr;
    control._gloveSelectedCells.clear();
}

void GloveTap(ClassicM3Control& control, Platform::GridPoint point) {
    Board* board = control.board.Get();
    // A hidden or absent cell becomes null, which CanSelectForGlove refuses, so a tap there
    // cancels the glove just as a tap on a fixed token does.
    CellController* cell = board && !board->IsNoCellOrHidden(point) ? board->GetCell(point) : nullptr;
    if (!board || !CanSelectForGlove(*board, cell)) {
        OnGloveComplete(control, true);
        return;
    }
    if (!control._gloveSelected) {
        SelectTokenWithGlove(control, cell);
        return;
    }
    const auto& cells = control._gloveSelectedCells;
    // Only highlighted cells can trade; they already passed the border and selection tests when
    // the pick was made.
    if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
        GloveTrySwap(control, point);
        return;
    }
    // Passing false keeps the chooser open while the pick moves to a cell that isn't a highlighted
    // neighbour.
    OnGloveComplete(control, false);
    SelectTokenWithGlove(control, cell);
}

// The steps run one after another: the move, the sound on arrival, then a fade of 0.3 seconds. A
// duration of 0.5 therefore gives 0.8 seconds in all when there is a sprite view. The clip is held
// by bare pointer and must outlive the sequence.
Platform::Sequence GloveController::Swap(Platform::Vec3 target, const Platform::SoundClip* clip, float duration) {
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    sequence.Append(Platform::DOMove(Node(), target, duration));
    sequence.AppendCallback([clip] {
        if (IBoardUIServices* ui = BoardUIServices(); ui && clip && clip->IsValid()) ui->PlayEngineOneShot(*clip, 1.0f);
    });
    if (auto* view = Object().GetComponentInChildren<Platform::SpriteView>())
        sequence.Append(Platform::DOFade(*view, 0.0f, 0.3f));
    return sequence;
}

}  // namespace Quorvane::Match3::Control
