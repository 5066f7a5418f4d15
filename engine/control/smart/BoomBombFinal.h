// The second blast of a boom bomb: a colourless piece left on the bomb's cell that goes off in the core's
// activation pass, once nothing on the board moves. Owned by the controls subsystem; a template of
// SmartM3MechanicNode.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"

namespace Quorvane::Match3::Control {

class BoomBombFinal : public Quorvane::Match3::AbstractToken,
                      public Quorvane::Match3::IActivatableMechanic,
                      public Quorvane::Match3::IHideInToolbar {
    PLATFORM_TYPE(BoomBombFinal, Quorvane::Match3::AbstractToken, "Quorvane.Match3.Control.BoomBombFinal")

public:
    int _charges = 0;
    AbstractToken* _host = nullptr;  // the host given to its blast: the token factory's boom bomb

    // ---- replaced operations, in slot order ----
    // No blast takes it while it is free; only its own blast removes it.
    bool IsImmuneToBombs() const override { return true; }
    void Activate() override;

    void Boom();
    void SetPower(int charges) { _charges = charges; }

    // A dormant boom bomb made from the token factory's template, kept under the smart node so that the
    // second blast's delays are those of a bomb host; none when the template is missing.
    static AbstractToken* TemplateBoomBomb();
};

}  // namespace Quorvane::Match3::Control
