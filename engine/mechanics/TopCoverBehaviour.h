// The cover part's listener: every popped colour token is handed to the top cover of the cell the part lies on.
// Owned by the cover part (a pooled view under its cell); listens while enabled.
#pragma once

#include "platform/core/Event.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class AbstractToken;

class TopCoverBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(TopCoverBehaviour, Platform::SceneComponent, "Quorvane.Match3.Mechanic.TopCoverBehaviour")

public:
    void OnColorTokenPopped(AbstractToken* token);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _poppedToken = 0;
};

}  // namespace Quorvane::Match3
