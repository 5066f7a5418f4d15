/*
 * Breaks the jar in two steps: OnPop plays the effects and sets _poppped, and the removal event
 * then fills the freed cell with honey. Placing it waits for the removal because the jar still
 * holds the cell during the pop.
 */
#include "engine/pieces/HoneyJarToken.h"

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/HoneyMechanicNode.h"
#include "engine/pieces/HoneyToken.h"

namespace Quorvane::Match3 {

void HoneyJarToken::OnEnable() {
    _removedToken = OnRemovedFromModelEvent.Subscribe([this] { OnRemoved(); });
}

void HoneyJarToken::OnDisable() {
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    _removedToken = 0;
}

void HoneyJarToken::Clear() {
    AbstractToken::Clear();
    // Reset so that a reused jar does not leave honey when it is removed without a pop.
    _poppped = false;
}

void HoneyJarToken::OnPop() {
    M3Core* core = Core();
    ConeMechanicNode* cone = ConeMechanicNode::Instance();
    if (core && core->SoundController() && cone) core->SoundController()->Play(cone->CrackSound, 1.0f);
    if (HoneyMechanicNode* node = HoneyMechanicNode::Instance()) ShowDebrisTween(node->Debris);
    _poppped = true;
}

void HoneyJarToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void HoneyJarToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Honey, false, true, false);
}

// A broken jar leaves honey on its cell; that honey waits a move before it grows.
void HoneyJarToken::OnRemoved() {
    // Removal by other means leaves no honey.
    if (!_poppped) return;
    Board* b = board();
    auto* honey = b ? As<HoneyToken>(b->AddByPoint(Point, "HoneyToken", TokenColor::All)) : nullptr;
    if (!honey) return;
    // Makes the new honey and its neighbours redraw their goo edges, which have changed with it.
    honey->OnVisualPositionChangedEvent(true, true);
    honey->justFromJar = true;
}

}  // namespace Quorvane::Match3
