// A bomb that can be locked against blasts while it forms or waits.
// Owned by the controls subsystem; declared here so that the core's blast candidates can test for it.
#pragma once

#include "engine/control/PopTokensHandler.h"

namespace Quorvane::Match3::Control {

class IBombLockable {
public:
    virtual ~IBombLockable() = default;
    virtual bool IsBombLocked() const = 0;
    virtual void SetBombLocked(bool value) = 0;
    virtual void ShowAppearenceFx() = 0;
    virtual void InitBomb(PopTokensHandler::PopContext& context) = 0;
};

}  // namespace Quorvane::Match3::Control
