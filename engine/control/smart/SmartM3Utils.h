// The shared smart blast, the boom-and-rocket combo area and the queueing of tokens a blast met while busy.
// Owned by the controls subsystem; static helpers used by every smart bomb and by the battle's trinkets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/OrderedSet.h"
#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"

namespace Platform {
class SceneNode;
class Sequence;
}  // namespace Platform

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class SmartM3Utils {
public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using PointSet = Utils::CollectionUtils::OrderedSet<Platform::GridPoint>;
    using TokenSet = Utils::CollectionUtils::OrderedSet<AbstractToken*>;

    // One smart blast over an area (points may lie outside the board).
    struct SmartBlast {
        AbstractToken* host = nullptr;  // the pop's host; delays are measured from its cell (or the target point)
        AbstractToken* bomb = nullptr;  // the blast's owner for the second-pop queue; the host when none
        PointSet area;
        std::string lockMessage = "Lock";
        float delay = 0.0f;  // the pop's start delay
        bool hasCarpet = false;
        std::optional<Platform::GridPoint> targetPoint;  // delays from this point instead of the host's cell
        std::vector<AbstractToken*> extraTokens;         // popped with the blast (a piece removed by its own blast)
    };

    // Sets off the area's rainbows, pops the bomb-ready tokens of the area without touching neighbours, and
    // queues the area's busy tokens for a second pop. The pop's context; none without a core.
    static std::shared_ptr<PopContext> Blast(const SmartBlast& blast);

    // Busy tokens of the area that are not among the blast's own tokens go to the smart control's queue; with
    // any other control nothing is queued.
    static void AddTokenToPopQueue(AbstractToken* bomb, const PointSet& bombPoints, const TokenSet& bombReadyTokens);
    // Tokens on the points held by another pop and standing on their own cell (not falling), in point order;
    // placeholders, bomb-lockable tokens and free bomb-immune tokens are left out.
    static TokenSet GetLockedTokensByPoints(const PointSet& points);
    // Three rows and three columns through the point, then six small-rocket flights in Green.
    static void BombAndRocketPoints(Platform::GridPoint point, PointSet& bombPoints);
    // The rows and columns of BombAndRocketPoints without the flights.
    static void AddBombAndRocketArea(Platform::GridPoint point, PointSet& bombPoints);

    // "Rocket_" + colour name + "_One": the picture of rockets and square bombs.
    static std::string RocketSpriteName(TokenColor color);
    // The cell's centre in world space, also for points off the board.
    static Platform::Vec3 CellWorldPosition(const Board& board, Platform::GridPoint point);

    // The second pop of a token that a blast found busy: its own cell alone, the bomb-ready tokens there locked,
    // neighbours not hit, by the player, without delay (event "no_delay"). Nothing without a core or pop pipeline.
    static void PopAgainAt(AbstractToken* host, Platform::GridPoint point);
    // The landing squash of a token: its picture (first child) stretches and settles while the token's own scale
    // returns to 1; d = the core's time per cell x 0.1 / 0.187. Nothing for a token without a picture.
    static void SquashJump(Platform::SceneNode& node, Platform::Sequence& jump);

    // The cell carries the "Carpet" mechanic above level 0.
    static bool HasCarpet(Platform::GridPoint point);
};

}  // namespace Quorvane::Match3::Control
