// Start boosters: which tokens each key places, and the placing itself.
#include "engine/core/M3StartBoosters.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/FlightTweens.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {
const Platform::SoundClip* RainbowSound() {
    auto* node = ClassicM3MechanicNode::Instance();
    return node ? node->AddRainbowSound : nullptr;
}
const Platform::SoundClip* AppearSound() {
    auto* node = CellMechanicNode::Instance();
    return node ? node->StartBoosterAppear : nullptr;
}

// Depth below the board where a booster starts its flight.
constexpr float kFlightStartY = -1160.0f;

// Swells the sprite over the first half of the flight and back over the second; its scale comes back when killed.
Platform::Sequence ScalePulse(Platform::SpriteView* sprite, float duration) {
    // Without a sprite the sequence stays empty, so the caller can join the result without testing
    // for null.
    Platform::Sequence pulse = Platform::Tweens::NewSequence();
    if (!sprite) return pulse;
    Platform::SceneNode& node = sprite->Node();
    const Platform::Vec3 remembered = node.LocalScale();
    // Each scale step takes half the flight, so a 1.2 second flight swells for 0.6 and shrinks for
    // 0.6.
    const float half = duration / 2;
    pulse.Append(Platform::DOScale(node, Platform::Vec3(1.5f, 1.5f, 1.0f), half).SetEase(Platform::EaseKind::InFlash));
    pulse.Append(Platform::DOScale(node, Platform::Vec3(1.0f, 1.0f, 1.0f), half).SetEase(Platform::EaseKind::OutFlash));
    // The node is captured by reference, so it must still exist when the pulse is killed. The
    // scale is captured by value from before the first step, because by then the tweens have
    // overwritten it.
    pulse.OnKill([&node, remembered] { node.SetLocalScale(remembered); });
    return pulse;
}
}  // namespace

// Only the presence of a key counts, so a key listed twice is placed and spent once. The list is
// cleared even when the board had no room, and a key that placed nothing is not spent.
void M3StartBoosters::AddBoosters() {
    if (!boosters.empty()) {
        SpendBoosterByKey("Rainbow", {"RainbowToken"}, {RainbowSound()});
        SpendBoosterByKey("Bombs", {"BombMatch5", "BombMatch5"}, {AppearSound(), AppearSound()});
        SpendBoosterByKey("RainbowBomb", {"RainbowToken", "BombMatch6"}, {RainbowSound(), AppearSound()});
    }
    boosters.clear();
}

void M3StartBoosters::SpendBoosterByKey(const std::string& boosterKey, const std::vector<std::string>& tokens,
                                        const std::vector<const Platform::SoundClip*>& boosterSound) {
    if (std::find(boosters.begin(), boosters.end(), boosterKey) == boosters.end()) return;
    bool placed = false;
    // AddBooster stands left of the "or" so that it runs for every token; with the operands
    // swapped, the first success would skip the rest. A token without a sound at its index gets a
    // null clip.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        placed = AddBooster(tokens[i], i < boosterSound.size() ? boosterSound[i] : nullptr, false) || placed;
    M3Core* core = M3Core::Instance();
    // The key is spent once however many of its tokens landed: "Bombs" with room for a single bomb
    // places one and still spends one key.
    if (placed && core && core->UIController()) core->UIController()->SpendByKey(boosterKey);
}

bool M3StartBoosters::AddBooster(const std::string& tokenName, const Platform::SoundClip* audioClip,
                                 bool mustHaveInteractiveNeighbours) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return false;
    // The empty case has to leave before the random pick, which needs at least one candidate to
    // index.
    const auto candidates = core->GetTokensForBonusPosition(mustHaveInteractiveNeighbours, false, true);
    if (candidates.empty()) {
        Platform::Log::Info("No more space for booster: " + tokenName);
        return false;
    }
    AbstractToken* picked = candidates[Platform::Random::Range(0, static_cast<int>(candidates.size()))];
    // The point is copied before the model changes, since both the new token and the way back
    // after a failed creation use it.
    const Platform::GridPoint point = picked->Point;
    // The cell is vacated in the model before the new token goes in. The replaced token's object
    // is kept for now, because the failure branch may put it back and the flight's kill callback
    // despawns it.
    board->RemoveTokenFromModelByPoint(point);
    AbstractToken* token = board->AddByPoint(point, tokenName);
    if (!token) {
        // No template for the kind: the replaced token keeps its place.
        board->AddTokenToModel(point, picked);
        return false;
    }
    // The cast decides the ending as well: a bomb is cleared on landing, any other kind is queued
    // for a pop attempt. Its own tweens stop before the flight starts moving and scaling the node.
    auto* bomb = dynamic_cast<IBombTweens*>(token);
    const bool isBomb = bomb != nullptr;
    if (bomb) bomb->StopTweens();

    Platform::SceneNode& node = token->Node();
    // The landing position must be read before the node is moved down, or the flight would end
    // where it starts. Only the local y changes for the start.
    const Platform::Vec3 landing = node.Position();
    const Platform::Vec3 local = node.LocalPosition();
    node.SetLocalPosition(Platform::Vec3(local.x, kFlightStartY, local.z));
    // Read now and captured by value, so the new token can take over the depth of the one it
    // replaces when the flight is killed.
    const float replacedZ = picked->Node().LocalPosition().z;

    Platform::Tween flight = Utils::FlightTweens::DOBalloonPath(node, landing, 7.5f);
    // The core is looked up again on landing instead of being captured, and without one the sound
    // and the queueing are skipped. Rotation and scale are set back to neutral after the flight.
    flight.OnComplete([token, isBomb, audioClip] {
        M3Core* c = M3Core::Instance();
        if (c && c->SoundController()) c->SoundController()->Play(audioClip, 1.0f);
        token->Node().SetLocalRotationZ(0.0f);
        token->Node().SetLocalScale(1.0f);
        if (isBomb)
            token->Clear();
        else if (c)
            c->GoingToPopAttempt.Add(token);
    });
    // Hanging the cleanup on the kill and not on completion means a flight cut short also returns
    // the replaced token to the pool.
    flight.OnKill([token, picked, replacedZ, board] {
        token->Node().SetLocalZ(replacedZ);
        if (IPool* pool = board->Pool) pool->Despawn(&picked->Object());
    });
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(flight);
    // Joined, not appended, so the pulse runs alongside the flight and takes its length from it.
    seq.Join(ScalePulse(token->sprite, flight.Duration()));
    return true;
}

// These direct placements neither read the chosen keys nor spend anything through the UI
// controller.
void M3StartBoosters::AddBooster(std::string_view key) {
    if (key == "Bomb5")
        AddBooster("BombMatch5", AppearSound(), false);
    else if (key == "Bomb6")
        AddBooster("BombMatch6", AppearSound(), false);
}

void M3StartBoosters::AddBoosterByName(std::string_view tokenName) {
    AddBooster(std::string(tokenName), AppearSound(), false);
}

}  // namespace Quorvane::Match3
