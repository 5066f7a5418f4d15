// A bomb that can be locked against blasts while it forms or waits.
// Declared with the core, whose blast candidates test for it; the controls' bombs implement it.
#pragma once

#include "engine/core/PopContext.h"

namespace Quorvane::Match3::Control {

class IBombLockable {
public:
    virtual ~IBombLockable() = default;
    virtual bool IsBombLocked() const = 0;
    virtual void SetBombLocked(bool value) = 0;
    virtual void ShowAppearenceFx() = 0;
    virtual void InitBomb(PopContext& context) = 0;
};

}  // namespace Quorvane::Match3::Control
