// The dirt node: the dirt view and the board-wide dirt rules, dirty refill tokens of the collect colour, dirt that
// spreads through a match, and dirty tokens kept from their collect goal. Owned by the board mechanics; a scene
// singleton under "M3/MECHANICS" for one puzzle, listening only while enabled.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/M3Gravity.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/PopContext.h"

class M3Core;

namespace Quorvane::Match3 {

class AbstractToken;
class SimpleToken;

class DirtMechanicNode : public MechanicNode<DirtMechanicNode> {
    PLATFORM_TYPE(DirtMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.DirtMechanicNode")

public:
    Platform::ObjectTemplate Dirt;  // P
    static inline const std::array<int, 2> MechanicLevels{0, 1};

    std::vector<NodeField> Fields() override;

    /// Refill: a new plain token of the collect goal's colour is dirty with weight "freq" against 10.
    static void TryAddFlasher(const std::string& tokenName, AbstractToken* newToken);
    /// Before a pop: one dirty token makes every token of a match dirty (not in a bomb's or the pickaxe's pop).
    static void DirtMarkAllMatchedTokens(Control::PopContext& context);
    /// A dirty plain token is not collected for its goal.
    static void StopCollectable(SimpleToken* token, M3Gravity::EventResponse& response);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _refillToken = 0;
    Platform::EventToken _prePopToken = 0;
    Platform::EventToken _collectToken = 0;
    Platform::Ref<M3Core> _subscribedCore;
};

}  // namespace Quorvane::Match3
