// The content of one chest about to be granted: card templates by family and supplies. A plain object owned by
// whoever asked for it until Persistence::CollectLoot grants it.
#pragma once

#include <vector>

#include "game/shell/SupplyPrice.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Chests {

struct VeskChestContentDataObj {
    std::vector<Platform::Ref<Platform::SceneObject>> trinkets;  // spell card templates
    std::vector<Platform::Ref<Platform::SceneObject>> weapons;   // weapon card templates
    std::vector<Platform::Ref<Platform::SceneObject>> arrows;    // arrow card templates
    std::vector<WeaponUI::SupplyPrice> inventoryItems;
};

}  // namespace Mirelock::UI::Chests
