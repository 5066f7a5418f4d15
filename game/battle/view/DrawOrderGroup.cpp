/*
 * Moves a block of drawings through the draw order by adding one shared step to each.
 */
#include "game/battle/view/DrawOrderGroup.h"

#include "game/shell/GameNodeFields.h"
#include "platform/draw/DrawComponent.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

// Going from 10 to 20 turns drawings at 11 and 13 into 21 and 23.
void DrawOrderGroup::SetSortingOrder(int order) {
    const int step = order - _order;
    _order = order;
    if (step == 0) return;
    for (Platform::DrawComponent* drawing : Object().GetComponentsInChildren<Platform::DrawComponent>(true))
        drawing->SetSortingOrder(drawing->SortingOrder() + step);
}

void DrawOrderGroup::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "sortingOrder", _order);
}

}  // namespace Mirelock::Battlefield::Board::Knight
