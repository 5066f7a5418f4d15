// The snow node: the snow templates, the outline pieces, the debris and the crack sound, and the outline redraws
// batched to one per overlay per frame. Owned by the board mechanics; a scene singleton under "M3/MECHANICS" that
// lives for one puzzle.
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"
#include "engine/core/OrderedSet.h"

namespace Quorvane::Match3 {

class SnowIntMechanic;

class SnowMechanicNode : public MechanicNode<SnowMechanicNode> {
    PLATFORM_TYPE(SnowMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.SnowMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> SnowBorders;         // P
    std::vector<Platform::ObjectTemplate> SnowOutCorners;      // P
    std::vector<Platform::ObjectTemplate> SnowRightInCorners;  // P
    Platform::ObjectTemplate DebrisSnow;                       // P 30
    Platform::SoundClip* SnowCrack = nullptr;
    std::vector<Platform::ObjectTemplate> Snows;       // P: a snow heap's snow, one per level
    std::vector<Platform::ObjectTemplate> SnowsBanks;  // P: snow over any other token, one per level
    Platform::ObjectTemplate Token;                    // P: the snow heap piece
    Platform::ObjectTemplate ItemInSnow;               // P: the creature hidden in a heap
    Utils::CollectionUtils::OrderedSet<SnowIntMechanic*> updateSnowBorders;

    std::vector<NodeField> Fields() override;

    /// Queues the overlay's outline for the next frame's redraw.
    void AddForSnowBordersUpdate(SnowIntMechanic* overlay);
    /// Forgets a queued overlay (it is going away).
    void Forget(SnowIntMechanic* overlay) { updateSnowBorders.Remove(overlay); }

protected:
    void Update() override;
};

}  // namespace Quorvane::Match3
