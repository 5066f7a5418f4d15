// The water node: the outline, arrow, lily-pad and lily-pad token templates, the streams (its ArrowController),
// and the top-up of fishing bobbers on the lily pads after each player move. Owned by the board mechanics; a scene
// singleton under "M3/MECHANICS" for one puzzle, made by the first water cell drawn.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/MechanicNode.h"
#include "engine/mechanics/ArrowController.h"

namespace Quorvane::Match3 {

class WaterMechanicNode : public MechanicNode<WaterMechanicNode>, public IActivatableMechanic {
    PLATFORM_TYPE(WaterMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.WaterMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> WaterBorders;         // P
    std::vector<Platform::ObjectTemplate> WaterOutCorners;      // P
    std::vector<Platform::ObjectTemplate> WaterRightInCorners;  // P
    Platform::ObjectTemplate ArrowMark;                         // P: with an "Arrow" child
    Platform::ObjectTemplate Lilly;                             // P: a LillyController; named "Lilly..."
    Platform::ObjectTemplate GlassBlockToken;                   // P: the free lily-pad token
    Platform::ObjectTemplate GlassBlockToken2;                  // P: the closed-pad token
    Platform::ObjectTemplate Bobber;                            // P
    Platform::ObjectTemplate Bobbers;                           // the Bobbers goal's icon
    Platform::SoundClip* ArrowMoveSwoosh = nullptr;
    std::unique_ptr<Quorvane::Match3::ArrowController> ArrowController;

    std::vector<NodeField> Fields() override;

    /// The bobber top-up after a player move, once the board has settled.
    void Activate() override;
    /// Redraws the water outline of every water cell.
    void UpdateWaterBorders();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
    Platform::EventToken _loadedToken = 0;
    Platform::EventToken _stepToken = 0;
    Platform::EventToken _fixedToken = 0;
    Platform::EventToken _bordersToken = 0;
};

}  // namespace Quorvane::Match3
