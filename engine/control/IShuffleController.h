// How a reshuffle is shown: its start, each token reaching its new cell, its end.
// Owned by the controls subsystem.
#pragma once

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Quorvane::Match3::Control {

class IShuffleController {
public:
    virtual ~IShuffleController() = default;
    virtual void OnShuffleStart() = 0;
    virtual void MoveToken(AbstractToken* token) = 0;
    virtual void OnShuffleComplete() = 0;
};

}  // namespace Quorvane::Match3::Control
