// The nodes of the grass and ivy features, with the fields the token overlays draw from: the snow on a grass tuft,
// the chain drawn as ivy and the flag that ivy was broken this move. Owned by the board mechanics; the grass and ivy
// rules themselves come with their cell features. Scene singletons under "M3/MECHANICS" for one puzzle.
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class GrassMechanicNode : public MechanicNode<GrassMechanicNode> {
    PLATFORM_TYPE(GrassMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.GrassMechanicNode")

public:
    Platform::ObjectTemplate GrassToken;          // P
    std::vector<Platform::ObjectTemplate> Snows;  // P: a grass tuft's snow, one per level

    std::vector<NodeField> Fields() override;
};

class IvyMechanicNode : public MechanicNode<IvyMechanicNode> {
    PLATFORM_TYPE(IvyMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.IvyMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Fixators;  // P: the chains of a token on an ivy cell, one per chain
    // A chain on an ivy cell broke since the ivy last looked.
    static inline bool KilledIvy = false;

    std::vector<NodeField> Fields() override;
};

}  // namespace Quorvane::Match3
