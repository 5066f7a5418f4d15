// One pop request: its colour, host piece, cells and tokens, its cause and match shape. Every way a piece leaves
// the board in play goes through one. Owned by whoever asks for the pop; the core's token rules read it.
#pragma once

#include <string>

#include "engine/core/M3Scanner.h"
#include "engine/core/OrderedSet.h"
#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Quorvane::Match3::Control {

class PopContext {
public:
    TokenColor Color = TokenColor::All;
    AbstractToken* host = nullptr;
    Utils::CollectionUtils::OrderedSet<Platform::GridPoint> points;
    Utils::CollectionUtils::OrderedSet<AbstractToken*> tokens;
    bool affectNeighbours = true;
    float delay = 0.0f;
    bool isLaunchRainbow = false;
    bool isDoubleRainbow = false;
    bool byPickaxe = false;
    bool byPlayer = false;
    bool byTractor = false;
    bool bySmartRocket = false;
    AbstractToken* smartRocketPackToken = nullptr;
    M3Scanner::ScanShape shape = M3Scanner::ScanShape::Classic;
    Utils::CollectionUtils::OrderedSet<std::string> events;
    float multiplier = 0.0f;
    int atk = 0;
    bool useTargetPoint = false;
    Platform::GridPoint targetPoint;

    /// The pop's own colour, else the first token's; std::out_of_range without tokens.
    TokenColor GetColor() const;
    bool IsHostBomb() const;
};

}  // namespace Quorvane::Match3::Control
