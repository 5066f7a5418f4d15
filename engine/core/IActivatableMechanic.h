// Capability of a piece or mechanic that acts once the board has settled (the core's activation queue).
// Owned by the match-3 core.
#pragma once

namespace Quorvane::Match3 {

class IActivatableMechanic {
public:
    virtual ~IActivatableMechanic();
    virtual void Activate() = 0;
};

}  // namespace Quorvane::Match3
