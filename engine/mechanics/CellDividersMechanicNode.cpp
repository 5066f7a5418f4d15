/*
 * Turns the wall records of single cells into two board-wide answers, the set of walled pairs and
 * a bit mask on each cell. The rebuild is the link: it reads the records and writes both answers,
 * and the border queries read only those, so a changed record shows in them after the next
 * rebuild. While enabled, the node passes pops on to the records and answers gravity's floor
 * question from the masks. The editor side follows the copy buffer, and its selector lives from a
 * SetSelection until Clear.
 */
#include "engine/mechanics/CellDividersMechanicNode.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IEditorSession.h"
#include "engine/core/M3Core.h"
#include "engine/core/PopContext.h"
#include "engine/mechanics/CellDividerSelector.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellLayerParts.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Mechanic::Cell {

using Platform::GridPoint;

namespace {

const char* const kKey = "CellDividers";

// The cell's wall record, made empty when it has none (as asking a cell about a wall does).
CellDividersMechanic* RecordOf(CellController* cell) {
    return cell ? dynamic_cast<CellDividersMechanic*>(cell->GetMechanic(kKey)) : nullptr;
}

// The rebuild sees a cell's walls only through this list, so a side missing from the core's own
// directions would enter neither pairs nor masks. The fixed order serves without a core or when
// its list is empty.
const std::vector<GridPoint>& SideOrder() {
    static const std::vector<GridPoint> order{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
    M3Core* core = M3Core::Instance();
    return core && !core->neighbourDirections.empty() ? core->neighbourDirections : order;
}

}  // namespace

CellDividersMechanicNode::CellDividersMechanicNode() = default;
CellDividersMechanicNode::~CellDividersMechanicNode() = default;

std::vector<NodeField> CellDividersMechanicNode::Fields() {
    return {
        {"Border", &Border, nullptr, PoolIt{}},
        {"WoodBorders", nullptr, &WoodBorders, PoolIt{}},
        {"DividerSelection", &DividerSelection, nullptr, std::nullopt},
    };
}

void CellDividersMechanicNode::OnEnable() {
    // The scroll and clear handlers capture this node, so OnDisable has to drop them before the
    // node goes away.
    _scrollToken =
        EditorInput::MouseScrollEvent.Subscribe([this](int delta, bool& handled) { OnMouseScroll(delta, handled); });
    if (M3Core* core = M3Core::Instance()) {
        // The core is remembered so that OnDisable unsubscribes from this very object and not from
        // whichever core runs by then.
        _clearCore = Platform::Ref<M3Core>(core);
        _clearToken = core->ClearEvent.Subscribe([this] { Clear(); });
    }
    _popToken = CellController::OnPopEvent.Subscribe(
        [](CellController* cell, Control::PopContext* context) { OnPopEvent(cell, context); });
    _borderBelowToken = M3Gravity::BorderBelowEvent.Subscribe(
        [](M3Gravity::EventResponse& response, CellController* cell) { OnBorderBelowEvent(response, cell); });
}

void CellDividersMechanicNode::OnDisable() {
    EditorInput::MouseScrollEvent.Unsubscribe(_scrollToken);
    if (M3Core* core = _clearCore.Get()) core->ClearEvent.Unsubscribe(_clearToken);
    CellController::OnPopEvent.Unsubscribe(_popToken);
    M3Gravity::BorderBelowEvent.Unsubscribe(_borderBelowToken);
    _scrollToken = _clearToken = _popToken = _borderBelowToken = 0;
    _clearCore.Reset();
}

void CellDividersMechanicNode::Update() {
    // Polls the copy buffer; ShowVisualBorders returns at once while the answer stays the same, so
    // the cells are walked only on a change.
    ShowVisualBorders(IsDividerInBuffer());
}

// ---- queries -------------------------------------------------------------------------------------------------

bool CellDividersMechanicNode::IsThereBorderBetween(GridPoint p1, GridPoint p2) {
    return !DividerKeys.empty() && DividerKeys.contains(DividerKey(p1, p2));
}

bool CellDividersMechanicNode::IsThereBorderBetweenWith(GridPoint point, GridPoint direction) {
    return IsThereBorderBetween(point, point + direction);
}

// The bits combine: a cell walled on North and East has mask 5. The zero for a diagonal makes the
// test in IsThereBorderWith fail.
int CellDividersMechanicNode::GetIntBorderMask(GridPoint direction) {
    if (direction == GridPoint::N) return 1;
    if (direction == GridPoint::S) return 2;
    if (direction == GridPoint::E) return 4;
    if (direction == GridPoint::W) return 8;
    return 0;
}

bool CellDividersMechanicNode::IsThereBorderWith(const CellController* cell, GridPoint direction) {
    return cell && (cell->BorderMask & GetIntBorderMask(direction)) != 0;
}

bool CellDividersMechanicNode::IsThereBorderBetweenDiagAndOrthCases(GridPoint p1, GridPoint p2) {
    return IsThereBorderBetween(p1, p2) || IsThereBorderBetweenDiagCase(p1, p2);
}

// A diagonal step can round the corner by two routes, x first or y first, and is closed when both
// have a wall. From (0, 0) to (1, 1) they run over (1, 0) and over (0, 1); each of the four tested
// pairs puts one wall on each route. Two walls on the same route, such as p1 to (1, 0) and (1, 0)
// to p2, leave the other open.
bool CellDividersMechanicNode::IsThereBorderBetweenDiagCase(GridPoint p1, GridPoint p2) {
    const GridPoint d = p2 - p1;
    const GridPoint dx{d.x, 0};
    const GridPoint dy{0, d.y};
    if (dx == GridPoint::Zero || dy == GridPoint::Zero) return false;
    const auto walls = [](GridPoint p, GridPoint v) { return IsThereBorderBetweenWith(p, v); };
    return (walls(p2, -dx) && walls(p2, -dy)) || (walls(p1, dx) && walls(p2, -dx)) ||
           (walls(p1, dx) && walls(p1, dy)) || (walls(p1, dy) && walls(p2, -dy));
}

// ---- the rebuild ---------------------------------------------------------------------------------------------

void CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks() {
    DividerKeys.clear();
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return;
    // All masks are cleared before any is built, because a wall also writes to the neighbour:
    // clearing cell by cell would wipe bits set by an earlier cell.
    for (const auto& [point, cell] : board->Cells())
        if (cell) cell->BorderMask = 0;
    // Reading leaves a cell without a record as it is: no record answers like an empty one.
    for (const auto& [point, cell] : board->Cells()) {
        if (!cell) continue;
        CellDividersMechanic* own = cell->TryGetMechanicByType<CellDividersMechanic>();
        for (const GridPoint& d : SideOrder()) {
            // With walls on A's East and B's West, A coming first, B's record loses its West, the
            // pair is stored once, A gets bit 4 and B bit 8. When B's turn comes, its West is
            // already empty.
            CellController* other = board->GetCell(point + d);
            if (!other || !own || !own->HasBorderWithDirection(d)) continue;
            // A pair keeps one wall, on the cell that comes first in the cell order.
            if (auto* theirs = other->TryGetMechanicByType<CellDividersMechanic>();
                theirs && theirs->HasBorderWithDirection(-d))
                theirs->RemoveBorder(-d);
            DividerKeys.insert(DividerKey(point, other->Point));
            other->BorderMask |= GetIntBorderMask(-d);
            cell->BorderMask |= GetIntBorderMask(d);
        }
    }
}

// ---- play ----------------------------------------------------------------------------------------------------

void CellDividersMechanicNode::OnBorderBelowEvent(M3Gravity::EventResponse& response, CellController* cell) {
    if (IsThereBorderWith(cell, GridPoint::S)) response.success = true;
}

void CellDividersMechanicNode::OnPopEvent(CellController* cell, Control::PopContext* popContext) {
    if (!cell || DividerKeys.empty()) return;
    // The popped token still holds its request: knowing its owner tells this request from a later one.
    std::shared_ptr<const Control::PopContext> lifetime;
    // The owner stays null when the token is gone or holds another request; the record then gets
    // only the bare pointer.
    if (cell->Token && cell->Token->GetPopContext().get() == popContext) lifetime = cell->Token->GetPopContext();
    cell->DoWhenBorders([&](CellController* hit, GridPoint direction) {
        if (CellDividersMechanic* record = RecordOf(hit))
            record->DecreaseBorderLifeByIndex_OnPop(CellDividersMechanic::SideOf(direction), popContext, lifetime);
    });
}

// ---- editor --------------------------------------------------------------------------------------------------

void CellDividersMechanicNode::SetSelection(GridPoint p1, GridPoint p2) {
    CellController* cell = CellLayerParts::CellAt(p1);
    if (!cell) return;
    // The selector is made once and reused for later selections. Its marker is null without a
    // template or engine. It takes the current visibility here because ShowVisualBorders acts only
    // on changes.
    if (!_selector) {
        Platform::SceneObject* marker = DividerSelection && Platform::Engine::Exists()
                                            ? Platform::Engine::Instance().Instantiate(DividerSelection, &Object())
                                            : nullptr;
        _selector = std::make_unique<CellDividerSelector>(marker);
        _selector->SetVisible(_isVisualBordersVisible);
    }
    _selector->SetPosition(*cell, CellDividersMechanic::SideOf(p2 - p1), p1, p2);
    _selector->AddFirstLevelAutomatically();
}

void CellDividersMechanicNode::RemoveSelected() {
    if (_selector) _selector->Remove();
}

void CellDividersMechanicNode::IncBorderBetween(GridPoint p1, GridPoint p2, int delta) {
    CellController* first = CellLayerParts::CellAt(p1);
    CellController* second = CellLayerParts::CellAt(p2);
    if (!first) return;
    // The rebuild leaves a pair's wall in one of the two records, so p1's is tried first and p2's
    // next. Changing a record does not touch the pairs or masks, hence the rebuild afterwards.
    if (IsThereBorderBetween(p1, p2)) {
        CellDividersMechanic* own = first->TryGetMechanicByType<CellDividersMechanic>();
        if (own && own->HasBorderWith(p2)) {
            own->IncBorderIndex(own->GetBorderWith(p2), delta);
        } else if (CellDividersMechanic* theirs =
                       second ? second->TryGetMechanicByType<CellDividersMechanic>() : nullptr) {
            theirs->IncBorderIndex(theirs->GetBorderWith(p1), delta);
        }
        UpdateDividerKeysAndCellBorderMasks();
        return;
    }
    // No pair yet, so the wall goes on p1's side. The rebuild never stores a wall facing the
    // board's edge as a pair, so repeated steps on such a wall also come here and change the same
    // record.
    CellDividersMechanic* own = first->TryGetMechanicByType<CellDividersMechanic>();
    if (!own) own = RecordOf(first);
    if (own) own->IncBorderIndex(CellDividersMechanic::SideOf(p2 - p1), delta);
    UpdateDividerKeysAndCellBorderMasks();
    M3Core::MarkEditorDirty();
}

bool CellDividersMechanicNode::IsDividerInBuffer() {
    const IEditorSession* session = EditorSession();
    if (!session) return false;
    const auto& cell = session->CopiedCell();
    return cell && cell->args.mechArgs.contains(kKey);
}

void CellDividersMechanicNode::ShowVisualBorders(bool isVisible) {
    if (isVisible == _isVisualBordersVisible) return;
    if (Board* board = CellLayerParts::BoardOf(); board && board->HasCells())
        for (const auto& [point, cell] : board->Cells())
            if (cell) cell->ShowVisualBorders(isVisible);
    _isVisualBordersVisible = isVisible;
    if (_selector) _selector->SetVisible(isVisible);
}

void CellDividersMechanicNode::OnMouseScroll(int delta, bool& handled) {
    if (handled || !_selector || !IsDividerInBuffer()) return;
    _selector->ChangeValue(delta);
    InitBorderValue = _selector->GetValue();
    handled = true;
}

void CellDividersMechanicNode::Clear() {
    if (!_selector) return;
    _selector->SetVisible(false);
    // The marker is reached through the selector, so it is destroyed before the selector is
    // released; the next SetSelection makes both anew.
    if (Platform::SceneObject* marker = _selector->Instance.Get(); marker && Platform::Engine::Exists())
        Platform::Engine::Instance().Destroy(marker);
    _selector.reset();
}

}  // namespace Quorvane::Match3::Mechanic::Cell
