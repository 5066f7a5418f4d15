// The turn loop: each settled move of the player is one units' turn. PlayerNextTurnDispatcher decides when a units'
// turn may start (after shots and colour dust have landed; waiting turns queue up) and when a game turn ends;
// VeskKnightNextTurnDispatcher activates the units of one units' turn one after the other, each handing on through
// VeskKnight::NextTurnEvent. Scene components of the battle scene.
#pragma once

#include <deque>

#include "engine/core/IActivatableMechanic.h"
#include "game/battle/turn/KnightValues.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform
class M3Core;

namespace Quorvane::Match3 {
class AbstractToken;
}
namespace Quorvane::Match3::Control {
class BoardUIItemHandler;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield {

class VeskPointsDistributor;
class ColorDustHandler;
class ProjectilesHandler;
class VeskKnightsWaveHandler;

class PlayerNextTurnDispatcher : public Platform::SceneComponent, public Quorvane::Match3::IActivatableMechanic {
    PLATFORM_TYPE(PlayerNextTurnDispatcher, Platform::SceneComponent, "Mirelock.Battlefield.PlayerNextTurnDispatcher")

public:
    // A units' turn that had to wait: copies of the distributor's two maps for one move.
    struct TurnInfo {
        KnightValues pointsMap;
        KnightValues mpMap;
    };

    Platform::Ref<VeskPointsDistributor> pointsDistributor;
    Platform::Ref<ColorDustHandler> colorDustHandler;
    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    Platform::Ref<ProjectilesHandler> bombHandler;
    Platform::Ref<Quorvane::Match3::Control::BoardUIItemHandler> boardUIItemHandler;
    Platform::Ref<Platform::TextLabel> queueLengthText;
    Platform::Ref<Platform::SceneObject> moveInProgress;  // active exactly while a units' turn runs
    std::deque<TurnInfo> queue;

    /// Finished game turns of the current battle (0 at every battle build).
    static inline int turnNumber = 0;
    /// Raised at each game-turn start: every unit gains one mana, per-turn effects run. Handlers may start
    /// routines and tweens and destroy units.
    static inline Platform::Event<> GameTurnStartEvent;

    /// Queues itself for the core's activation once the board settles.
    void OnSwapComplete(Quorvane::Match3::AbstractToken* a, Quorvane::Match3::AbstractToken* b);
    /// Starts the move's units' turn, or queues it (with copies of the maps, which empties them) while shots, dust or
    /// another units' turn run.
    void Activate() override;
    bool ShouldWait() const;
    bool MoveInProgress() const;
    void SetMoveInProgress(bool on);
    /// Runs the oldest waiting units' turn, or ends the game turn.
    void TryNextGameTurn();
    void Clear();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::EventToken _swapToken = 0;
    Platform::EventToken _clearToken = 0;
    Platform::Ref<M3Core> _queuedIn;  // the core whose activation queue this was put in
};

class VeskKnightNextTurnDispatcher : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightNextTurnDispatcher, Platform::SceneComponent,
                  "Mirelock.Battlefield.VeskKnightNextTurnDispatcher")

public:
    Platform::Ref<PlayerNextTurnDispatcher> playerNextTurnDispatcher;
    std::deque<Platform::Ref<Board::Knight::VeskKnight>> queue;  // the units still to act in this units' turn
    Platform::Ref<Board::Knight::VeskKnight> acting;             // the unit whose turn runs, none between turns

    void Enqueue(Board::Knight::VeskKnight* unit);
    /// Activates the next living unit (a dead or destroyed one is skipped), or hands back when none is left.
    void OnNextTurn();
    /// Developer: ends the running units' turn at once.
    void SkipTurn();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A unit destroyed in the middle of its turn never ends it: the turn goes on without it.
    void Update() override;

private:
    Platform::EventToken _nextToken = 0;
    Platform::EventToken _clearToken = 0;
};

}  // namespace Mirelock::Battlefield
