// A dying enemy's last gift to the board: a nut flies from the enemy to a random plain token, which gets a crate.
// A component of an enemy's template beside its VeskInsect; listens to the enemy's death while enabled.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {
class VeskInsect;
}

namespace Mirelock::Battlefield::Board::Knight::Enemy::PostMortemSkill {

class DropTokenPostMortemSkill : public Platform::SceneComponent {
    PLATFORM_TYPE(DropTokenPostMortemSkill, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Knight.Enemy.PostMortemSkill.DropTokenPostMortemSkill")

public:
    static constexpr float kFlightSeconds = 1.0f;
    static inline const char* const kMovingReason = "insert drop";

    Platform::Ref<Enemy::VeskInsect> veskInsect;

    /// A board routine (it outlives the enemy): the picture of the token flies from `from` to a random free plain
    /// token with an interactive neighbour, which then gets a crate. Nothing without such a token.
    static Platform::FrameRoutine AddToken(const char* tokenName, Platform::Vec3 from);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnemyDied();
    Platform::EventToken _token = 0;
    Platform::Ref<Enemy::VeskInsect> _listened;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::PostMortemSkill
