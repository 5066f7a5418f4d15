/*
 * Small helpers that reach the live core, board, pool and sound controller, and build pop requests
 * for the board pieces. The core is looked up afresh on each call and nothing is cached, so a
 * helper called without a core does nothing or returns a null or neutral value. The two pop
 * helpers share one order: fill the request, lock its tokens on the board, then hand it to the pop
 * handler.
 */
#include "engine/pieces/PieceUtils.h"

#include <algorithm>
#include <string>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/FxUtils.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PopContext.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::PieceUtils {

M3Core* Core() {
    return M3Core::Instance();
}

Board* CoreBoard() {
    // Null without a core, so callers test the result before they use it.
    M3Core* core = Core();
    return core ? core->Board() : nullptr;
}

void Play(Platform::SoundClip* clip) {
    M3Core* core = Core();
    if (clip && core && core->SoundController()) core->SoundController()->Play(clip, 1.0f);
}

void PlaySavedSound() {
    // The node's clip may be unset; Play ignores a null clip.
    if (CellMechanicNode* node = CellMechanicNode::Instance()) Play(node->SavedBlackieSound);
}

void Count(PuzzleTargetType type) {
    M3Core* core = Core();
    if (auto* values = core ? core->PuzzleValues() : nullptr) values->IncTarget(type, TokenColor::All, 1);
}

Platform::Vec3 FlightTarget(PuzzleTargetType type) {
    M3Core* core = Core();
    if (core && core->puzzleTargetHandler) return core->puzzleTargetHandler->GetFlightTarget(type, TokenColor::All);
    return Platform::Vec3(0, 0, 0);
}

void TakeOffAndFly(AbstractToken& token, PuzzleTargetType type) {
    // The piece leaves the model first, yet its object and Point are still read for the flight
    // below, so the removal must leave both usable.
    token.RemoveFromModelByPop(false);
    PlaySavedSound();
    Utils::TweenLibrary::DoSimpleFly(token.Object(), type, token.Point, TokenColor::All);
}

Platform::SpriteView* FirstSprite(Platform::SceneObject* object) {
    // The object's own sprite wins; otherwise the active children are tried in order and their own
    // children are not searched by this loop.
    if (!object) return nullptr;
    if (auto* view = object->GetComponent<Platform::SpriteView>()) return view;
    for (Platform::SceneObject* child : object->ActiveChildren())
        if (auto* view = child->GetComponent<Platform::SpriteView>()) return view;
    return nullptr;
}

void DespawnHeld(Platform::SceneObject* object) {
    // Without a core or a pool the object is left as it is.
    M3Core* core = Core();
    if (object && core && core->Pool) core->Pool->Despawn(object);
}

void ShowSprite(Platform::SpriteView* view, std::string_view name) {
    // The cast gives the null a type, which selects the SetSprite overload that takes a collection
    // and a name.
    if (view) view->SetSprite(static_cast<Platform::SpriteCollection*>(nullptr), name);
}

bool BreaksStone(const Control::PopContext* request, bool doubleRainbowCounts) {
    // A missing request breaks nothing. A request whose only mark is isDoubleRainbow gives true
    // just for callers that pass doubleRainbowCounts.
    if (!request) return false;
    if (request->byPickaxe || request->bySmartRocket) return true;
    if (request->host && request->host->CanDestroyStone()) return true;
    return doubleRainbowCounts && request->isDoubleRainbow;
}

void PopAsBlast(AbstractToken* host, const Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& points,
                bool byTractor) {
    M3Core* core = Core();
    if (!core || !core->popTokensHandler || !core->Board()) return;
    auto request = std::make_shared<Control::PopContext>();
    request->host = host;
    request->points = points;
    request->tokens = core->GetBombReadyTokensByPoints(std::vector<Platform::GridPoint>(points.begin(), points.end()));
    // The lock comes before the hand-over, so the tokens are already held when the handler starts
    // on them.
    core->Board()->Lock(request->tokens, "Lock");
    request->affectNeighbours = false;
    request->byTractor = byTractor;
    core->popTokensHandler->PopTokens(request);
}

void PopSelf(AbstractToken& token) {
    M3Core* core = Core();
    if (!core || !core->popTokensHandler || !core->Board()) return;
    // Unlike PopAsBlast this sets no host and no points, and leaves the neighbour setting at its
    // default.
    auto request = std::make_shared<Control::PopContext>();
    request->tokens.Add(&token);
    core->Board()->Lock(request->tokens, "Lock");
    core->popTokensHandler->PopTokens(request);
}

int ClampLoaded(int value, int low, int high, std::string_view kind, std::string_view field) {
    // Needs low <= high, as std::clamp does. With the range 1..6 a loaded 9 becomes 6 and is
    // logged, while 4 comes back silently.
    const int clamped = std::clamp(value, low, high);
    if (clamped != value)
        Platform::Log::Warning(std::string(kind) + ": \"" + std::string(field) + "\" " + std::to_string(value) +
                               " is outside " + std::to_string(low) + ".." + std::to_string(high) + ", loaded as " +
                               std::to_string(clamped));
    return clamped;
}

}  // namespace Quorvane::Match3::PieceUtils
