// The flasher node: the flasher view and the refill rule that makes some new plain tokens flashers.
// Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, listening while enabled.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/MechanicNode.h"

class M3Core;

namespace Quorvane::Match3 {

class AbstractToken;

class FlasherMechanicNode : public MechanicNode<FlasherMechanicNode> {
    PLATFORM_TYPE(FlasherMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.FlasherMechanicNode")

public:
    Platform::ObjectTemplate Flasher;  // P: carries a FlasherBehaviour
    static inline const std::array<int, 2> FlasherLevels{0, 1};

    std::vector<NodeField> Fields() override;

    /// Refill: a new plain token becomes a flasher with weight "freq" against "freq" + 10 per colour.
    static void TryAddFlasher(const std::string& tokenName, AbstractToken* newToken);
    /// std::out_of_range naming "flasherLevel" for a level other than 0 and 1.
    static int GetFlasherWeight(int flasherLevel);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _refillToken = 0;
    Platform::Ref<M3Core> _subscribedCore;
};

}  // namespace Quorvane::Match3
