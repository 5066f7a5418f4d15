/*
 * Ties the editor's marker to a pair of neighbouring points and reads or changes the wall between
 * them. SetPosition must come first, since the other wall steps work on the pair it stores.
 * Because a wall may be recorded in either cell, reading and removing look at both records.
 */
#include "engine/mechanics/CellDividerSelector.h"

#include <algorithm>
#include <string>

#include "engine/core/CellController.h"
#include "engine/core/IEditorSession.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CellLayerParts.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Mechanic::Cell {

namespace {

CellDividersMechanic* RecordOf(Platform::GridPoint point) {
    CellController* cell = CellLayerParts::CellAt(point);
    return cell ? cell->TryGetMechanicByType<CellDividersMechanic>() : nullptr;
}

}  // namespace

CellDividerSelector::CellDividerSelector(Platform::SceneObject* instance) : Instance(instance) {}

void CellDividerSelector::SetPosition(const CellController& cell, int side, Platform::GridPoint p1,
                                      Platform::GridPoint p2) {
    // The marker object may be gone; the pair is stored all the same, so the wall steps keep
    // working without it.
    if (Platform::SceneObject* marker = Instance.Get()) {
        marker->Node().SetPosition(cell.Node().Position());
        // Each side is a quarter turn clockwise from the one before: side 1 gives -90 degrees,
        // side 3 gives -270.
        marker->Node().SetLocalRotationZ(-90.0f * static_cast<float>(side));
    }
    _p1 = p1;
    _p2 = p2;
}

void CellDividerSelector::AddFirstLevelAutomatically() {
    if (CellDividersMechanicNode::IsThereBorderBetween(_p1, _p2)) return;
    const int initial = CellDividersMechanicNode::InitBorderValue;
    // From no wall, four steps make an unlimited wall and k + 1 steps a wall of life k.
    ChangeValue(initial < 0 ? 4 : initial + 1);
}

void CellDividerSelector::ChangeValue(int delta) {
    const Platform::GridPoint p1 = _p1;
    const Platform::GridPoint p2 = _p2;
    // With an editor session the change goes through its command; without one it is applied to the
    // walls directly.
    if (IEditorSession* session = EditorSession())
        session->ChangeDividerLevel(p1, p2, delta);
    else
        CellDividersMechanicNode::IncBorderBetween(p1, p2, delta);
}

int CellDividerSelector::GetValue() const {
    if (!CellDividersMechanicNode::IsThereBorderBetween(_p1, _p2)) return 0;
    const CellDividersMechanic* first = RecordOf(_p1);
    const CellDividersMechanic* second = RecordOf(_p2);
    const int b1 = first ? first->GetBorderLivesWith(_p2) : -1;
    const int b2 = second ? second->GetBorderLivesWith(_p1) : -1;
    Platform::Log::Info("b1:b2 " + std::to_string(b1) + ":" + std::to_string(b2));
    // A record gives -1 for no wall and -2 for an unlimited one, so the larger value wins. If only
    // one record has the wall, life 1 gives max(1, -1) = 1, and unlimited gives max(-2, -1) = -1.
    return std::max(b1, b2);
}

void CellDividerSelector::Remove() {
    if (!CellDividersMechanicNode::IsThereBorderBetween(_p1, _p2)) return;
    // The same wall faces opposite ways from its two cells, hence the reversed difference for the
    // second. A record without the wall is left unchanged.
    if (CellDividersMechanic* first = RecordOf(_p1)) first->RemoveBorder(_p2 - _p1);
    if (CellDividersMechanic* second = RecordOf(_p2)) second->RemoveBorder(_p1 - _p2);
    // Done once, after both records have dropped the wall, so the rebuild doesn't see half of it.
    CellDividersMechanicNode::UpdateDividerKeysAndCellBorderMasks();
}

void CellDividerSelector::SetVisible(bool isVisible) {
    if (Platform::SceneObject* marker = Instance.Get()) marker->SetActive(isVisible);
}

}  // namespace Quorvane::Match3::Mechanic::Cell
