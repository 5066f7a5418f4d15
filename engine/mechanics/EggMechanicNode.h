// The egg node: the egg's and the exit mark's templates, the refill's answer when a new egg is due (one between two
// settled steps, at most two on the board), and gravity's answer that an egg resting on an exit leaves and is
// collected. Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first
// exit drawn or egg made.
#pragma once

#include <string>
#include <vector>

#include "engine/core/M3Gravity.h"
#include "engine/core/MechanicNode.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class AbstractToken;
class CellController;

class EggMechanicNode : public MechanicNode<EggMechanicNode> {
    PLATFORM_TYPE(EggMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.EggMechanicNode")

public:
    Platform::ObjectTemplate Token;    // P: the egg
    Platform::ObjectTemplate EggExit;  // P: the exit mark
    bool canAddEgg = true;             // set on every settled step, cleared by each new egg
    static inline bool _isEnabled = false;

    std::vector<NodeField> Fields() override;

    /// "EggToken" when a new egg is due at the spawn point (and the egg is counted as made); nothing otherwise.
    void DefineNewTokenName(std::string& name, Platform::GridPoint point);
    bool IsTimeForEggToAppear(Platform::GridPoint point) const;
    /// A free egg resting on an exit leaves the board.
    void OnTokenExitEvent(M3Gravity::EventResponse& response, AbstractToken* token, CellController* cell,
                          Platform::GridPoint point);
    /// Takes the egg off the board, counts it and flies it to its goal.
    void CollectEgg(AbstractToken* token, Platform::GridPoint point);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _exitToken = 0;
    Platform::EventToken _nameToken = 0;
    Platform::EventToken _fixedToken = 0;
};

}  // namespace Quorvane::Match3
