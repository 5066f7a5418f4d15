// The three steps of a cast animation (the caster's glow, the lines to the targets, the explosion), whose events
// arrive at the caster's components as messages. Shared by the hero skill handler and the arcane attack effect.
#pragma once

#include <string_view>

namespace Mirelock::Battlefield::Board::Knight {

/// Runs the caster's step the message names; false for any other message.
template <typename Caster>
bool RunCastStep(Caster& caster, std::string_view name) {
    if (name == "StartCasterFX")
        caster.StartCasterFX();
    else if (name == "StartLine")
        caster.StartLine();
    else if (name == "Explode")
        caster.Explode();
    else
        return false;
    return true;
}

}  // namespace Mirelock::Battlefield::Board::Knight
