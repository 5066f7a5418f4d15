/*
 * Keeps a 2 by 2 block of cells in step with the one host piece that owns it. Events of the host's
 * own life drive it: joining the model fills the other cells with parts, leaving the model empties
 * them again. Hits arrive as pop requests, and the last request taken is remembered so that
 * several cells touched by one request cost the host a single hit.
 */
#include "engine/pieces/MultiCellToken.h"

#include <string>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/pieces/BoomBoxPart.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

std::vector<GridPoint> MultiCellToken::BlockPoints(GridPoint host) {
    return {host, host + GridPoint::N, host + GridPoint::E, host + GridPoint::N + GridPoint::E};
}

// After a clearing pass _area is empty, so just the host's own point is returned.
std::vector<GridPoint> MultiCellToken::AllPoints() const {
    std::vector<GridPoint> points = _area;
    points.push_back(Point);
    return points;
}

void MultiCellToken::Awake() {
    AbstractToken::Awake();
    if (!tokenPart) tokenPart = Platform::TemplateRegistry::FindOrLoad("Templates/BoomBoxPart");
}

// The handlers capture this, so each subscription made here must be ended in OnDisable; its token
// is kept for that.
void MultiCellToken::OnEnable() {
    AbstractToken::OnEnable();
    _addedToken = OnAddedToModelEvent.Subscribe([this] { UpdateArea(false); });
    _removedToken = OnRemovedFromModelEvent.Subscribe([this] { UpdateArea(true); });
    _poppedToken = OnRemovedByPopEvent.Subscribe([this] { OnRemovedByPop(); });
    _tileToken = UpdateForToolbarTileViewEvent.Subscribe([this] { UpdateToolbarTile(); });
}

void MultiCellToken::OnDisable() {
    OnAddedToModelEvent.Unsubscribe(_addedToken);
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    OnRemovedByPopEvent.Unsubscribe(_poppedToken);
    UpdateForToolbarTileViewEvent.Unsubscribe(_tileToken);
    _addedToken = _removedToken = _poppedToken = _tileToken = 0;
    AbstractToken::OnDisable();
}

void MultiCellToken::UpdateToolbarTile() {
    if (!sprite) return;
    Platform::SceneNode& node = sprite->Node();
    const Platform::Vec3 scale = node.LocalScale();
    node.SetLocalScale(Platform::Vec3(scale.x / 2, scale.y / 2, scale.z));
    node.SetLocalPosition(Platform::Vec3(0, 0, 0));
}

void MultiCellToken::Clear() {
    AbstractToken::Clear();
    _size = BlockSize;
    _area.clear();
    // Forgets the last request, so a reused piece starts with no hit taken.
    _lastTrayTokenPopContext.reset();
}

void MultiCellToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (IsFree()) victims.Add(this);
}

void MultiCellToken::OnPop() {
    if (TakeRequest(popContext)) OnHit(popContext);
}

// Requests are compared by identity, not by content, and a null request is refused. Holding the
// shared pointer keeps the old request alive, so a new one cannot appear at the same address and
// be mistaken for it. Just the latest is remembered: after A and then B, A would count as new
// again.
bool MultiCellToken::TakeRequest(const std::shared_ptr<PopContext>& request) {
    if (!request || request == _lastTrayTokenPopContext) return false;
    _lastTrayTokenPopContext = request;
    return true;
}

// Unlike TakeRequest this records nothing, so asking does not use up the hit that OnPop will take.
bool MultiCellToken::IsNewFreeHit() const {
    return popContext != _lastTrayTokenPopContext && IsFree();
}

// With the host at (3, 5) the pass visits (3, 5), (3, 6), (4, 5) and (4, 6), and the first is
// passed over as the host's own cell. The list is emptied first, so it holds the parts of this
// pass alone.
void MultiCellToken::UpdateArea(bool onlyClear) {
    _area.clear();
    // The point and the size are read afresh at every step: a cell's update may move nothing, but it is the rule.
    for (int x = Point.x; x < Point.x + _size.x; ++x)
        for (int y = Point.y; y < Point.y + _size.y; ++y)
            if (!UpdateAreaPoint(onlyClear, {x, y})) return;
}

// A part whose host is gone belongs to no one and may be cleared or replaced; this piece's own
// parts do not count as another's either.
bool MultiCellToken::BelongsToAnotherBlock(const AbstractToken* token) const {
    if (!token || token == this) return false;
    if (const auto* part = dynamic_cast<const BoomBoxPart*>(token)) {
        const AbstractToken* host = part->_host.Get();
        return host && host != this;
    }
    return dynamic_cast<const MultiCellToken*>(token) != nullptr;
}

bool MultiCellToken::UpdateAreaPoint(bool onlyClear, GridPoint point) {
    if (point == Point) return true;
    Board* b = board();
    if (!b) return false;
    CellController* cell = b->GetCell(point);
    // A missing or hidden cell gets no part, but the pass goes on to the rest of the block.
    if (!cell || !cell->IsVisible()) return true;
    AbstractToken* token = b->GetToken(point);
    if (BelongsToAnotherBlock(token)) {
        // Blocks never share a cell: the level check refuses such levels, and the editor keeps the first block.
        if (!onlyClear)
            Platform::Log::Warning(std::string(TypeName()) + " at " + Point.ToString() + ": the cell " +
                                   point.ToString() + " belongs to another block and stays without a part");
        return true;
    }
    // An empty cell counts as a stranger too, because the cast of a null token gives null.
    if (onlyClear && StopsClearingAtStranger() && !dynamic_cast<BoomBoxPart*>(token)) {
        Platform::Log::Warning("YO!!!");
        return false;
    }
    // Must come before the removal below, while the token can still be handed over.
    if (token && ClearAreaMessage() && (token->IsMoving() || token->HasBlanket()))
        b->ClearMovingMark(token, ClearAreaMessage());
    // Both passes empty the cell; when placing, this makes room for the part.
    b->RemoveByPoint(point);
    if (onlyClear) return true;
    AbstractToken* added = b->AddByPoint(point, tokenPart, std::nullopt, nullptr);
    // A cell enters _area only once its part really exists and has been given its host.
    if (auto* part = dynamic_cast<BoomBoxPart*>(added)) {
        part->Init(this);
        _area.push_back(point);
    }
    return true;
}

}  // namespace Quorvane::Match3
