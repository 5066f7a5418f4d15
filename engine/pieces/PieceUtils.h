// Small services the board pieces share: the live board and core, sounds through the board's throttle, goal
// counts, flights to a goal and level clamping with a warning. Owned by the board pieces; stateless.
#pragma once

#include <string_view>

#include "engine/core/PuzzleTargetType.h"
#include "platform/math/Vec.h"

namespace Platform {
class SoundClip;
class SceneObject;
class SpriteView;
}  // namespace Platform

class M3Core;

namespace Quorvane::Match3 {

class AbstractToken;
class Board;

namespace PieceUtils {

M3Core* Core();
Board* CoreBoard();
/// Through the board's sound throttle at volume 1; nothing without a clip or a core.
void Play(Platform::SoundClip* clip);
/// The shared sound of a collected piece.
void PlaySavedSound();
/// One toward the goal kind (colour All).
void Count(PuzzleTargetType type);
/// Where a piece of the goal kind flies (the origin without a goal handler).
Platform::Vec3 FlightTarget(PuzzleTargetType type);
/// A collected piece leaves the board model now and its node starts the simple flight to the goal.
void TakeOffAndFly(AbstractToken& token, PuzzleTargetType type);
/// The object's own sprite, else the first one among its active children; none without.
Platform::SpriteView* FirstSprite(Platform::SceneObject* object);
/// Gives a flying object back to the board's pool, if it still exists.
void DespawnHeld(Platform::SceneObject* object);
/// The named picture from whichever collection holds it (a piece's pictures may sit in several).
void ShowSprite(Platform::SpriteView* view, std::string_view name);
/// `value` within [low, high]; a value outside is logged once as a warning naming the field.
int ClampLoaded(int value, int low, int high, std::string_view kind, std::string_view field);

/// Pieces of class T on the board.
template <class T>
int CountOnBoard();

}  // namespace PieceUtils
}  // namespace Quorvane::Match3

#include "engine/core/Board.h"

namespace Quorvane::Match3::PieceUtils {

template <class T>
int CountOnBoard() {
    int n = 0;
    if (Board* board = CoreBoard())
        for (const auto& [point, token] : board->Tokens())
            if (dynamic_cast<const T*>(token)) ++n;
    return n;
}

}  // namespace Quorvane::Match3::PieceUtils

namespace Quorvane::Match3::Control {
class PopContext;
}

namespace Quorvane::Match3::PieceUtils {

/// A pop that cracks stone: by the pickaxe or a smart rocket, or led by a piece that destroys stone; a double
/// rainbow too when `doubleRainbowCounts`.
bool BreaksStone(const Control::PopContext* request, bool doubleRainbowCounts);
/// A blast led by the piece: the tokens at the points that a bomb may take, locked, without neighbour hits.
void PopAsBlast(AbstractToken* host, const Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& points,
                bool byTractor);
/// A pop request of the piece alone, locked: pieces that leave by their own pop once they are spent.
void PopSelf(AbstractToken& token);

}  // namespace Quorvane::Match3::PieceUtils
