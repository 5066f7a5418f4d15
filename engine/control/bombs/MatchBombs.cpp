#include "engine/control/bombs/MatchBombs.h"

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "platform/scene/ObjectTemplate.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;

AbstractToken::OrderedSet<GridPoint> BombTokenBase::SelectVictims() { return {Point}; }

void BombTokenBase::Clear() {
    AbstractToken::Clear();
    _isBombLocked = false;
    _bornFrom.reset();
}

void BombTokenBase::InitBomb(PopContext& context) { _bornFrom = std::make_shared<PopContext>(context); }

namespace {

bool IsFreeColorToken(const AbstractToken* token) {
    return token && dynamic_cast<const AbstractColorToken*>(token) && token->IsFree() && !token->IsMoving();
}

}  // namespace

bool RainbowToken::CanExplode() const {
    Board* b = const_cast<RainbowToken*>(this)->board();
    if (!b) return false;
    for (GridPoint d : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W})
        if (IsFreeColorToken(b->GetToken(Point + d))) return true;
    return false;
}

std::optional<AbstractToken::OrderedSet<AbstractToken*>> RainbowToken::SelectRainbowVictims(
    AbstractToken* other) const {
    if (!other || other->Color() == TokenColor::All) return std::nullopt;
    Board* b = const_cast<RainbowToken*>(this)->board();
    if (!b) return std::nullopt;
    OrderedSet<AbstractToken*> victims;
    victims.Add(const_cast<RainbowToken*>(this));
    const TokenColor color = other->Color();
    for (const auto& [point, token] : b->Tokens())
        if (token != this && IsFreeColorToken(token) && token->Color() == color) victims.Add(token);
    return victims;
}

AbstractToken::OrderedSet<GridPoint> RainbowToken::SelectDoubleRainbowVictims() const {
    OrderedSet<GridPoint> points;
    points.Add(Point);
    Board* b = const_cast<RainbowToken*>(this)->board();
    if (!b) return points;
    for (const auto& [point, cell] : b->Cells())
        if (cell && cell->IsVisible()) points.Add(point);
    return points;
}

void RegisterBombComponentTypes() {
    Platform::ComponentRegistry::Register<BombMatch4>();
    Platform::ComponentRegistry::Register<BombMatch5>();
    Platform::ComponentRegistry::Register<BombMatch6>();
    Platform::ComponentRegistry::Register<BombMatch7>();
    Platform::ComponentRegistry::Register<RainbowToken>();
}

}  // namespace Quorvane::Match3::Control
