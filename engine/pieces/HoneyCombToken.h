// The honeycomb: an indestructible source that puts honey beside itself once the board has been without honey for
// two moves. Owned by the board pieces; made from HoneyMechanicNode.CombToken.
#pragma once

#include <string>

#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/pieces/HoneyLikeToken.h"

namespace Quorvane::Match3 {

class HoneyCombToken : public HoneyLikeToken, public IActivatableMechanic, public IHideInToolbar {
    PLATFORM_TYPE(HoneyCombToken, HoneyLikeToken, "Quorvane.Match3.Mechanic.Token.HoneyCombToken")

public:
    int _moveCounter = 0;  // runs -1, 0, 1

    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    /// Honey on a random neighbour it can take.
    void Activate() override;
    void OnMoveCompleted(const std::string& source);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
    Platform::EventToken _visualToken = 0;
};

}  // namespace Quorvane::Match3
