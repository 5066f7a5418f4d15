// Makes battle units: instantiates a unit template under the units' root, links it to the grid and the wave handler,
// gives it a one-cell footprint when its template has none, and places it on the grid. A scene component of the
// battle scene.
#pragma once

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
}
namespace Mirelock::Battlefield {
class VeskKnightsWaveHandler;
}
namespace Mirelock::Battlefield::Board {
class VeskBoard;
}

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnight;

class VeskKnightFactory : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightFactory, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.VeskKnightFactory")

public:
    Platform::Ref<VeskBoard> board;
    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    Platform::Ref<Platform::SceneObject> knightsRoot;  // parent of every unit

    /// The new unit on the grid at the point; none (logged) when the template makes no unit. The "Chest" template's
    /// chest gets the save's next chest kind.
    VeskKnight* CreateKnight(Platform::GridPoint point, const Platform::ObjectTemplate& templ);
};

}  // namespace Mirelock::Battlefield::Board::Knight
