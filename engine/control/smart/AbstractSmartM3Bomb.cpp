/*
 * Holds the state that smart bombs share: the lock flag with its overlay, the charges and the
 * record of a combo partner. A swap writes the charges and the partner before the pop, and
 * BoomBomb and RocketBomb read them when they work out their blast areas. Clear readies a bomb for
 * its next use.
 */
#include "engine/control/smart/AbstractSmartM3Bomb.h"

#include <vector>

#include "engine/control/bombs/MatchBombs.h"
#include "engine/control/smart/RocketBomb.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/core/Board.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3::Control {

void AbstractSmartM3Bomb::Clear() {
    AbstractToken::Clear();
    // The part went with the token's parts; a pooled bomb must not come back locked.
    _isBombLocked = false;
    SetColor(RandomColor());
    _bombB = nullptr;
    _charges = 1;
    _comboBomb.clear();
}

void AbstractSmartM3Bomb::SetBombLocked(bool value) {
    _isBombLocked = value;
    auto* node = CellMechanicNode::Instance();
    // Without the node only the flag changes; the overlay needs its BombLock template.
    if (!node) return;
    UpdateTokenPartView(parts, value, "bombLock", &Object(), node->BombLock, SimplyRemovePart, nullptr, -0.2f);
}

void AbstractSmartM3Bomb::InitBomb(PopContext& bombGenContext) {
    // A run with no tokens leaves the random colour that Clear picked.
    if (!bombGenContext.tokens.Empty()) SetColor(bombGenContext.tokens[0]->Color());
}

void AbstractSmartM3Bomb::SetCharges(int charges, AbstractSmartM3Bomb* bombB) {
    _bombB = bombB;
    _charges = charges;
}

void AbstractSmartM3Bomb::SetComboWith(AbstractSmartM3Bomb* comboBomb) {
    // A null partner leaves the earlier record as it was.
    if (!comboBomb) return;
    _comboBomb = std::string(comboBomb->TypeName());
    _comboBombPoint = comboBomb->Point;
    _comboColor = comboBomb->Color();
    auto* rocket = dynamic_cast<RocketBomb*>(comboBomb);
    _comboBombIsHorizontal = rocket && rocket->IsHorizontal();
}

void AbstractSmartM3Bomb::CheckRainbowPop(const Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& points) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    // Gathered before the first pop, so that one rainbow's pop cannot change which tokens the
    // lookup finds.
    std::vector<RainbowToken*> rainbows;
    for (const Platform::GridPoint& p : points)
        if (auto* rainbow = dynamic_cast<RainbowToken*>(board->GetToken(p))) rainbows.push_back(rainbow);
    for (RainbowToken* rainbow : rainbows) rainbow->RainbowRandomPop();
}

float AbstractSmartM3Bomb::RainbowLaunchDelay() const {
    return popContext && popContext->isLaunchRainbow ? 1.0f : 0.0f;
}

bool AbstractSmartM3Bomb::IsOnCarpet() const {
    return SmartM3Utils::HasCarpet(Point);
}

}  // namespace Quorvane::Match3::Control
