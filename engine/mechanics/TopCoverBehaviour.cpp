/*
 * Forwards each popped colour token to the top cover of the cell that is the direct parent of this
 * part, and does nothing if that cell or its cover is absent.
 */
#include "engine/mechanics/TopCoverBehaviour.h"

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/mechanics/TopCoverCellIntMechanic.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

void TopCoverBehaviour::OnEnable() {
    _poppedToken = M3Core::ColorTokenPoppedEvent.Subscribe([this](AbstractToken* token) { OnColorTokenPopped(token); });
}

void TopCoverBehaviour::OnDisable() {
    M3Core::ColorTokenPoppedEvent.Unsubscribe(_poppedToken);
    _poppedToken = 0;
}

void TopCoverBehaviour::OnColorTokenPopped(AbstractToken* token) {
    // The cell is looked up at every pop and not stored, because a pooled part can later lie under
    // another cell.
    Platform::SceneObject* parent = Object().Parent();
    auto* cell = parent ? parent->GetComponent<CellController>() : nullptr;
    if (!cell) return;
    if (auto* cover = dynamic_cast<TopCoverCellIntMechanic*>(cell->TryGetMechanic("TopCoverCell")))
        cover->ColorTokenPopped(token);
}

}  // namespace Quorvane::Match3
