// The ice-cube counter icons of the cooler piece: one icon per cube, three per level, in an item list.
// Owned by the board UI; the cooler's view holds the list and stacks the icons at its full level.
#pragma once

#include "engine/goals_ui/ItemsController.h"

namespace Quorvane::Match3::Mechanic::Behaviour::IceCube {

class IceCubeItem : public Items::Common::ItemController {
    PLATFORM_TYPE(IceCubeItem, Items::Common::ItemController, "Quorvane.Match3.Mechanic.Behaviour.IceCube.IceCubeItem")

public:
    /// Stacks the icon by its index: each group of three lies 0.1 nearer the viewer than the one before
    /// (icons 0-2 at depth 0, 3-5 at -0.1, 6-8 at -0.2).
    void Init(int itemsCount);
};

class IceCubeItems : public Items::Common::ItemsController<IceCubeItem> {
    PLATFORM_TYPE(IceCubeItems, Platform::SceneComponent, "Quorvane.Match3.Mechanic.Behaviour.IceCube.IceCubeItems")
};

/// Registers both components with the scene's component registry; RegisterEngineTypes calls it.
void RegisterIceCubeItemTypes();

}  // namespace Quorvane::Match3::Mechanic::Behaviour::IceCube
