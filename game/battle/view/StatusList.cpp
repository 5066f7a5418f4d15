/*
 * Names a status item after its scene object, storing no separate name.
 */
#include "game/battle/view/StatusList.h"

#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

std::string StatusItem::Name() const {
    return Object().Name();
}

}  // namespace Mirelock::Battlefield::Board::Knight
