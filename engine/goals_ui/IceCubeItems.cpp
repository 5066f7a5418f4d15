/*
 * Sets an icon's depth from its index and registers both component types.
 */
#include "engine/goals_ui/IceCubeItems.h"

#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"

namespace Quorvane::Match3::Mechanic::Behaviour::IceCube {

void IceCubeItem::Init(int itemsCount) {
    // Integer division forms the groups: 5 / 3 = 1 gives -0.1.
    Node().SetLocalZ(static_cast<float>(itemsCount / 3) * -0.1f);
}

void RegisterIceCubeItemTypes() {
    Platform::ComponentRegistry::Register<IceCubeItem>();
    Platform::ComponentRegistry::Register<IceCubeItems>();
}

}  // namespace Quorvane::Match3::Mechanic::Behaviour::IceCube
