/*
 * Fills a jar with the colour of a popped neighbour and decides when a pop may collect it.
 * OnNeighbourPop notes the popper and its colour, CanBeRemovedByThisPop compares them with the jam
 * or looks at the request, and OnPop fills an empty jar and then drops the popper. That last step
 * keeps each neighbour hit separate from later pops.
 */
#include "engine/pieces/JamJarToken.h"

#include <string>

#include "engine/core/M3Core.h"
#include "engine/pieces/CollectFlight.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"

namespace Quorvane::Match3 {

void JamJarToken::SetJamColor(TokenColor color) {
    _color = color;
    UpdateView();
}

void JamJarToken::UpdateView() {
    PieceUtils::ShowSprite(sprite, IsFilled() ? "ColorChanger2_" + std::string(Platform::EnumName(_color))
                                              : std::string("ColorChanger2_Neutral"));
}

void JamJarToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::JamJar, true, true, false);
}

void JamJarToken::Clear() {
    AbstractToken::Clear();
    _token = nullptr;
    // Going through SetJamColor also redraws the jar as empty.
    SetJamColor(TokenColor::All);
}

bool JamJarToken::CanBeRemovedByThisPop() const {
    // Its first hit only fills it; an overlay takes the hit before the jar.
    if (!IsFilled() || !AbstractToken::CanBeRemovedByThisPop()) return false;
    // A red jar goes with a red neighbour; a blue one leaves it to the request checks below.
    if (_token && _tokenColor == _color) return true;
    const PopContext* request = popContext.get();
    if (!request) return false;
    // A normal bomb collects a jar of any colour, a rainbow only one of the colour it was used on.
    if (request->host && request->host->IsNormalBomb()) return true;
    if (request->host && request->host->IsRainbow() && request->Color == _color) return true;
    return request->bySmartRocket || request->byPickaxe || request->isDoubleRainbow;
}

void JamJarToken::OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    if (!IsFree()) return;
    _token = popped;
    _tokenColor = popped ? popped->Color() : TokenColor::All;
    victims.Add(this);
}

void JamJarToken::OnPop() {
    // A filled jar keeps its first colour, whatever pops beside it later.
    if (!IsFilled() && _token) SetJamColor(_tokenColor);
    // The popper belongs to this pop only; a later area pop must not read it.
    _token = nullptr;
}

void JamJarToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    FlyTiltedToGoal(*this, Quorvane::Match3::PuzzleTargetType::JamJar);
}

}  // namespace Quorvane::Match3
