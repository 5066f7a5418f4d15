// The roster of a battle: places the player's knights, queues the level's enemy waves (the single "Chest" last),
// spawns one wave at a time with its caption, knows who lives on each side, brings fallen knights back on a revive,
// and starts the units' part of each game turn. A scene component of the battle scene.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/turn/KnightValues.h"
#include "game/shell/MapIndex.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::Json {
class VeskSaveJson;
}
namespace Mirelock::Battlefield::Board {
class VeskBoard;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
class VeskKnightFactory;
}  // namespace Mirelock::Battlefield::Board::Knight

namespace Mirelock::Battlefield {

class VeskPointsDistributor;
class VeskKnightNextTurnDispatcher;
class PlayerNextTurnDispatcher;

class VeskKnightsWaveHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightsWaveHandler, Platform::SceneComponent, "Mirelock.Battlefield.VeskKnightsWaveHandler")

public:
    using VeskKnight = Board::Knight::VeskKnight;
    using ReviveStatus = Battlefield::ReviveStatus;
    using LevelPropsListJson = VeskStory::LevelPropsListJson;
    using LevelPropsJson = VeskStory::LevelPropsJson;
    using GridPoint = Platform::GridPoint;

    static constexpr float kNextWaveDelay = 1.5f;
    static constexpr float kAppearDelay = 0.75f;
    static constexpr float kFadeInTime = 1.0f;
    static constexpr int kEnemyPoints = 10;
    static constexpr int kCratesOnLateLevels = 7;
    static constexpr int kCratesFromLevel = 16;
    static inline const std::string kChestName = "Chest";

    Platform::Ref<Board::VeskBoard> board;
    Platform::Ref<VeskPointsDistributor> pointsDistributor;
    Platform::Ref<VeskKnightNextTurnDispatcher> knightNextTurnDispatcher;
    Platform::Ref<PlayerNextTurnDispatcher> playerNextTurnDispatcher;
    Platform::Ref<Board::Knight::VeskKnightFactory> knightFactory;
    std::vector<Platform::Ref<VeskKnight>> enemies;  // living enemies, in spawn order
    std::vector<Platform::Ref<VeskKnight>> knights;  // living player knights, in creation order
    std::vector<std::string> deadKnights;
    std::vector<std::string> deadEnemies;
    bool isFirstWaveAndKeepBottomRow = false;
    LevelPropsListJson propsList;
    std::deque<std::vector<std::string>> waveQueue;  // the waves still to come
    Platform::Ref<Platform::TextLabel> levelText;
    Platform::Ref<Platform::TextLabel> waveText;
    int totalWaves = 0;  // queued at set-up, the chest wave included

    /// Raised during SetUp after the waves are queued and before the knights are made (battle scenarios). Handlers
    /// must not destroy units.
    static inline Platform::Event<> SetUpEvent;
    /// Set by the play button before a versus battle.
    static inline bool isPVPMatch = false;

    /// The battle's set-up: level properties, the points distributor, the waves, the knights, the first wave, and
    /// the crates of map 1's late levels.
    void SetUp();
    void InitWave();
    /// A hero of the save at the point (with its weapon record and health at its level), appended by the caller.
    VeskKnight* CreateKnight(GridPoint point, const std::string& name, const Json::VeskSaveJson& save);
    void SpawnNextWave();
    /// The enemy of that name at a random free place of its rows; none (logged) for an unknown name or no place.
    VeskKnight* SpawnOne(const std::string& enemyName);
    /// Row 3 for a template whose weapon shoots further than 3; else 1 during the first wave and 0 afterwards.
    int DefineYMin(const Platform::ObjectTemplate& templ) const;
    /// totalWaves minus the waves still queued: 1 while the first wave is on the field.
    int waveNumber() const { return totalWaves - static_cast<int>(waveQueue.size()); }
    void ShowWaveText();
    /// A dying enemy has left the list: the next wave follows after 1.5 s when no enemy is left in the list (a dying
    /// one still counts) and waves are queued.
    void OnInsectDied();
    /// No wave queued and no enemy alive (a unit not yet set up counts as alive).
    bool IsAllClear() const;
    void MarkDead(VeskKnight* knight);
    /// Brings back every hero of the save's knight map that no living knight is, at (int)(percent x maximum) health.
    void Revive(float percent);
    const std::vector<Platform::Ref<VeskKnight>>& MyTeam(const VeskKnight& unit) const;
    const std::vector<Platform::Ref<VeskKnight>>& MyEnemies(const VeskKnight& unit) const;
    bool IsFromEnemyTeam(const VeskKnight& unit, const VeskKnight& other) const;
    /// The living units of a list, in its order.
    static std::vector<VeskKnight*> Living(const std::vector<Platform::Ref<VeskKnight>>& units);
    /// Starts one units' turn: living knights with their points while an enemy lives, then living enemies with 10
    /// while a knight lives. Empties both maps.
    void ActivateThis(KnightValues& pointsMap, KnightValues& mpMap);
    void KillAll();
    void MarkAllDeadAndDestroy();
    Platform::FrameRoutine GoDownAll();
    /// The battle is won: the save's location moves on (not in a versus match), the save is committed, the victory
    /// window opens. Once per battle.
    void Victory();
    /// The battle is lost: the defeat window opens. Once per battle (a revive allows one more).
    void Defeat();
    bool IsBattleOver() const { return _victory || _defeat; }
    bool Won() const { return _victory; }
    bool Lost() const { return _defeat; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Clear();
    void PutCratesOnLateLevels();
    VeskKnight* SpawnPvpKnight(const std::string& name);
    // A wave that put no enemy on the field: the next one follows, or the battle ends.
    void OnWaveEmpty();
    Platform::FrameRoutine SpawnNextWaveLater();
    Platform::FrameRoutine AppearLater(Platform::Ref<VeskKnight> unit);

    Platform::EventToken _clearToken = 0;
    bool _victory = false;
    bool _defeat = false;
};

}  // namespace Mirelock::Battlefield
