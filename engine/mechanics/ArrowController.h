// The water streams of the running board and their movement: after every counted move, once the board has settled,
// each stream shifts everything on it (tokens and lily pads) one cell along its current. Owned by the water node
// (one per enabled node); the streams are built once per puzzle load.
#pragma once

#include <vector>

#include "platform/tween/Tween.h"

class M3Core;

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

class CellController;

class ArrowController {
public:
    using Chain = std::vector<CellController*>;

    ArrowController() = default;
    explicit ArrowController(M3Core* core) : _m3Core(core) {}

    /// The streams, from the water cells in the board's cell order: loops, and streams that run off the board or
    /// into a hidden cell (their first cell appended at the end). A stream that ends in a plain cell or runs into
    /// another stream is left out and never moves.
    void UpdateChains();
    /// One more pending step.
    void IncSwaps() { ++_swaps; }
    /// One pending step, if any: every stream shifts by one cell.
    void TryMoveByArrows();
    void Clear();

    bool HasSwaps() const { return _swaps > 0; }
    int Swaps() const { return _swaps; }
    const std::vector<Chain>& Chains() const { return _chains; }

    /// The start of the stream `first` lies on: the walk against the current (neighbours in E, N, W, S order).
    static CellController* TryFindBetterFirst(CellController* first);

private:
    void MoveChain(const Chain& chain);
    /// One item's move from prevCell to cell: straight along the current, or the wrap from the end of an open
    /// stream to its start (out past the edge shrinking and fading, then in from before the start).
    void MoveItem(Platform::Sequence& seq, Platform::SceneObject& item, CellController& cell, CellController& prevCell,
                  bool isLilly);

    M3Core* _m3Core = nullptr;
    int _swaps = 0;
    std::vector<Chain> _chains;
};

}  // namespace Quorvane::Match3
