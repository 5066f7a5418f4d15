/*
 * Takes ice off a token as it is popped, draws the layer that is left and reports the finished ice
 * to the goal. The node supplies pictures, sound and debris, but a pop is carried through without
 * it.
 */
#include "engine/mechanics/IceIntMechanic.h"

#include <cstddef>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"
#include "engine/mechanics/OverlayParts.h"

namespace Quorvane::Match3 {

namespace {
const std::string kPart = "ice";
}

void IceIntMechanic::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Ice, false, true, false);
}

bool IceIntMechanic::OnPop() {
    // The level is kept from before CoverPop so the goal counts only the step to zero: 1 to 0
    // counts one, while 2 to 1 and a pop at 0 count nothing.
    const int before = _intValue;
    IceMechanicNode* node = IceMechanicNode::Instance();
    const bool through = CoverPop(node ? node->GlassHit : nullptr, node ? &node->DebrisIce : nullptr);
    M3Core* core = M3Core::Instance();
    if (core && Token) core->GoingToPopAttempt.Add(Token);
    if (before > 0 && _intValue == 0 && core && core->PuzzleValues())
        core->PuzzleValues()->IncTarget(Quorvane::Match3::PuzzleTargetType::Ice, TokenColor::All, 1);
    return through;
}

void IceIntMechanic::UpdateMechanicView() {
    if (!Token) return;
    // The old layer goes first, so level 0 ends with no ice part.
    OverlayParts::Remove(*Token, kPart);
    if (_intValue <= 0) return;
    IceMechanicNode* node = IceMechanicNode::Instance();
    // Levels start at 1 and pictures at 0: level 2 shows Ices[1].
    const auto index = static_cast<std::size_t>(_intValue - 1);
    if (node && index < node->Ices.size()) OverlayParts::Show(*Token, kPart, node->Ices[index], -0.3f);
}

void IceIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractTokenIntMechanic::LoadArgsInternal(args);
    // ValuesLimit() is 3, so loaded levels are held to 0 through 2.
    _intValue = OverlayArgs::Clamp(_intValue, 0, ValuesLimit() - 1, MechanicKey(), Token);
}

}  // namespace Quorvane::Match3
