// A beetle on a plain token: counted for the Beetles goal when its token is removed by a pop, it hops to a nearby
// plain token every second move. Owned by its token's mechanic table; queued in the core's activation queue by
// BeetleMechanicNode, which also holds its view.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class BeetleIntMechanic : public AbstractTokenIntMechanic, public IActivatableMechanic {
public:
    static constexpr int NumberOfMovesForJump = 2;

    explicit BeetleIntMechanic(AbstractToken* token);

    int _counter = 0;  // moves waited since the last hop

    std::string MechanicKey() const override { return "Beetle"; }
    void Activate() override { Jump(); }
    /// Editor: on and off.
    void Toggle() override;
    void Clear() override;
    void UpdateMechanicView() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgsInternal(const JsonArgs& args) override;

    /// One hop attempt: after the second move, onto the nearest plain token without a beetle (up to 4 away).
    void Jump();

private:
    void OnRemovedByPop();
    MechanicSubscriptions _tokenEvents;
};

}  // namespace Quorvane::Match3
