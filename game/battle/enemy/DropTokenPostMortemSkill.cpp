/*
 * Turns an enemy's death into a crate on the board. The component listens while enabled and starts
 * a routine on the core; that routine picks a token, marks it as moving, lets a picture fly to it
 * and, on arrival, clears the mark and sets the crate. The routine is static and gets the start
 * position by value, so it does not depend on the dying enemy.
 */
#include "game/battle/enemy/DropTokenPostMortemSkill.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/M3Templates.h"
#include "game/battle/enemy/VeskInsect.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy::PostMortemSkill {

void DropTokenPostMortemSkill::Awake() {
    if (!veskInsect) veskInsect = Object().GetComponent<VeskInsect>();
}

void DropTokenPostMortemSkill::OnEnable() {
    VeskInsect* enemy = veskInsect.Get();
    if (!enemy) return;
    // Remembered apart from veskInsect, which is public and can be set anew, so that unsubscribing
    // reaches the enemy that issued the token.
    _listened = enemy;
    _token = enemy->EnemyDiedEvent.Subscribe([this](VeskInsect*) { OnEnemyDied(); });
}

void DropTokenPostMortemSkill::OnDisable() {
    if (VeskInsect* enemy = _listened.Get()) enemy->EnemyDiedEvent.Unsubscribe(_token);
    _listened = {};
    _token = 0;
}

void DropTokenPostMortemSkill::OnEnemyDied() {
    // The position is read now, while the enemy's node still exists.
    if (M3Core* core = M3Core::Instance()) core->StartRoutine(AddToken("NutToken", Node().Position()));
}

Platform::FrameRoutine DropTokenPostMortemSkill::AddToken(const char* tokenName, Platform::Vec3 from) {
    M3Core* core = M3Core::Instance();
    Quorvane::Match3::Board* board = core ? core->Board() : nullptr;
    if (!board) co_return;
    std::vector<Quorvane::Match3::AbstractToken*> candidates = core->GetTokensForBonusPosition(true, true, true);
    if (candidates.empty()) co_return;
    Platform::Ref<Quorvane::Match3::AbstractToken> chosen(Platform::RandomItem(candidates));
    // Marked for the whole flight; the mark is cleared below with the same reason.
    board->MarkAsMoving(chosen.Get(), kMovingReason);
    const Platform::Vec3 depth(0.0f, 0.0f, -1.0f);
    auto& engine = Platform::Engine::Instance();
    // The flying nut is a picture only: the board's token gets the crate.
    if (const Platform::ObjectTemplate picture = M3Templates::Instance().GetTokenByName(tokenName)) {
        Platform::SceneObject* flying = engine.Instantiate(picture, from + depth);
        if (auto* holder = flying->GetComponent<Quorvane::Match3::AbstractToken>()) holder->SetLevel("Crate", 1);
        Platform::Ref<Platform::SceneObject> flight(flying);
        // The target position is taken at take-off; the picture does not follow the token if that
        // moves.
        co_await Platform::WaitForTween(
            Platform::DOMove(flying->Node(), chosen.Get()->Node().Position() + depth, kFlightSeconds));
        if (Platform::SceneObject* arrived = flight.Get()) engine.Destroy(arrived);
    } else {
        // Without a picture the crate still comes after the same second.
        co_await Platform::WaitSeconds(kFlightSeconds);
    }
    // Time has passed since the choice: the token may be gone and the board another one, so both
    // are fetched again.
    Quorvane::Match3::AbstractToken* token = chosen.Get();
    if (!token) co_return;
    if (Quorvane::Match3::Board* now = core->Board()) now->ClearMovingMark(token, kMovingReason);
    token->SetLevel("Crate", 1);
    if (auto* node = Quorvane::Match3::ClassicM3MechanicNode::Instance())
        if (auto* sound = core->SoundController()) sound->Play(node->AddRainbowSound, 1.0f);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::PostMortemSkill
