// The base of the pieces that cover a block of cells (the colour box, the sacks, the tray): the host stands on
// the block's bottom-left cell and fills the rest with parts that forward their hits; a pop request hits the host
// once, however many of its cells it touches. Owned by the board pieces.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/GoalFacts.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3 {

class BoomBoxPart;

class MultiCellToken : public AbstractToken, public IMultiCellPiece {
    PLATFORM_TYPE(MultiCellToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.MultiCellToken")

public:
    /// The block every multi-cell piece covers.
    static constexpr Platform::GridPoint BlockSize{2, 2};

    Platform::ObjectTemplate tokenPart;  // the part template; the child "Part" of the piece's own template
    Platform::GridPoint _size = BlockSize;
    std::vector<Platform::GridPoint> _area;  // the cells the last area update gave a part
    std::shared_ptr<PopContext> _lastTrayTokenPopContext;

    /// The four points of the block at a host point, the host point first.
    static std::vector<Platform::GridPoint> BlockPoints(Platform::GridPoint host);
    /// The parts' points in placing order, then the host's own.
    std::vector<Platform::GridPoint> AllPoints() const override;

    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    void Clear() override;
    /// A pop beside the piece hits it while it is free.
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void OnPop() override;

    /// Places the parts (or with onlyClear removes them) over the block's visible cells; a cell another block
    /// holds is left to that block.
    void UpdateArea(bool onlyClear);
    /// Whether the request has not hit this piece yet; remembers it when it has not.
    bool TakeRequest(const std::shared_ptr<PopContext>& request);
    /// The current request is new and the piece is free: the rule each kind's removal test starts from.
    bool IsNewFreeHit() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// One hit by a request that has not hit the piece before.
    virtual void OnHit(const std::shared_ptr<PopContext>& request) = 0;
    /// A piece removed by a pop: its parts are already gone.
    virtual void OnRemovedByPop() {}
    /// The clearing pass found something other than a part in a covered cell: clearing stops there (the tray).
    virtual bool StopsClearingAtStranger() const { return false; }
    /// The editor palette shows the piece as one tile: its picture at half size on the tile's middle.
    virtual void UpdateToolbarTile();
    /// The message of the moving mark cleared before a covered cell is emptied; none leaves marks alone.
    virtual const char* ClearAreaMessage() const { return nullptr; }

private:
    /// One covered cell; false ends the pass.
    bool UpdateAreaPoint(bool onlyClear, Platform::GridPoint point);
    bool BelongsToAnotherBlock(const AbstractToken* token) const;

    Platform::EventToken _addedToken = 0;
    Platform::EventToken _removedToken = 0;
    Platform::EventToken _poppedToken = 0;
    Platform::EventToken _tileToken = 0;
};

}  // namespace Quorvane::Match3
