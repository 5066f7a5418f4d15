#include "engine/mechanics/FlasherIntMechanic.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/FlasherBehaviour.h"
#include "engine/mechanics/FlasherMechanicNode.h"
#include "engine/mechanics/OverlayParts.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
const std::string kPart = "flasher";

// A flasher blinks its token's colour: a colourless token other than the empty placeholder carries none, and a
// level does not load one onto it either.
bool CanCarry(const AbstractToken* token) {
    return token && (token->Color() != TokenColor::All || Is<EmptyToken>(token));
}
}  // namespace

void FlasherIntMechanic::TryInit() {
    OverlayJsonMechanic::TryInit<FlasherJsonMechanic>("Flasher");
}

void FlasherIntMechanic::Toggle() {
    // The editor's key must not make a flasher that the saved level would drop when it loads.
    if (!CanCarry(Token)) return;
    OverlayJsonMechanic::ToggleMark(*this, &TryInit);
}

void FlasherIntMechanic::UpdateMechanicView() {
    if (!Token) return;
    if (_intValue <= 0) {
        OverlayParts::Remove(*Token, kPart);
        return;
    }
    if (OverlayParts::Find(*Token, kPart)) return;
    FlasherMechanicNode* node = FlasherMechanicNode::Instance();
    Platform::SceneObject* part = node ? OverlayParts::Show(*Token, kPart, node->Flasher, -0.101f) : nullptr;
    if (auto* behaviour = part ? part->GetComponent<FlasherBehaviour>() : nullptr)
        behaviour->HostToken = Platform::Ref<SimpleToken>(As<SimpleToken>(Token));
}

void FlasherIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    if (!CanCarry(Token)) return;
    AbstractTokenIntMechanic::LoadArgsInternal(args);
    _intValue = OverlayArgs::Clamp(_intValue, 0, 1, MechanicKey(), Token);
}

}  // namespace Quorvane::Match3
