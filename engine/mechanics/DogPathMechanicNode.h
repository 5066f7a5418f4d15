// The dog-path node: the slab templates and the dog's, bone's and treat's, the dog's path (an A* search over the path
// cells, found once) and the steps it owes: once the board settles after treats were popped, the dog walks one step
// per treat into an empty cell, past a token by swapping with it, or breaks a crate in its way. Owned by the board
// mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first path cell drawn.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/IActivatableMechanic.h"
#include "engine/core/MechanicNode.h"
#include "engine/pieces/DogToken.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class AbstractToken;

class DogPathMechanicNode : public MechanicNode<DogPathMechanicNode>,
                            public IActivatableMechanic,
                            public IDogStepCounter {
    PLATFORM_TYPE(DogPathMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.DogPathMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Covers;           // P: slabs by level - 1
    Platform::ObjectTemplate DogToken;                      // P
    Platform::ObjectTemplate DogBoneToken;                  // P
    Platform::ObjectTemplate DogTreatToken;                 // P
    std::optional<std::vector<Platform::GridPoint>> _path;  // found on first use, then kept
    int _count = 0;                                         // steps the dog owes

    std::vector<NodeField> Fields() override;

    /// One more step owed.
    void Inc() { ++_count; }
    /// A popped treat: one more step, made once the board settles.
    void OnTreatPopped() override;
    /// One step of the dog.
    void Activate() override;
    /// A step is done: the next one follows while steps are owed.
    void NextStep();
    /// From the first dog to the first bone over path cells (empty without them or without a way); found once.
    const std::vector<Platform::GridPoint>& Path();

private:
    void Walk(AbstractToken* dog, Platform::GridPoint next);
    void SwapWith(AbstractToken* dog, AbstractToken* other);
    void BreakCrate(AbstractToken* boxed);
};

}  // namespace Quorvane::Match3
