// The battle scene "VeskMain": the board scene objects with the battle's board rules, the launcher that loads the
// puzzle of the save's current level, the battlefield above the board and the battle's handlers, wired together.
// Also the handle through which a driver plays the battle headless: whether a move is taken now, a swap as the
// player makes it, running until the board takes the next move, and the outcome. Built by the scene registry (the
// scene owns the objects and this handle) or by a caller that owns it.
#pragma once

#include <optional>
#include <utility>

#include "engine/goals_ui/BoardSceneObjects.h"
#include "platform/grid/GridPoint.h"

namespace Platform {
class Engine;
class SceneObject;
class SceneNode;
}  // namespace Platform

namespace Mirelock::Battlefield {

class VeskM3Launcher;
class VeskSmartM3Control;
class VeskControlHandler;
class IsBattleOnIndicator;
class VeskReferences;
class EditorUIHandler;
class VeskKnightsWaveHandler;
class VeskPointsDistributor;
class ColorDustHandler;
class ProjectilesHandler;
class CratePopHandler;
class PlayerNextTurnDispatcher;
class VeskKnightNextTurnDispatcher;
class VeskM3BoardAlignment;
namespace Final {
class BackToMenuButtonHandler;
class VeskSoulKeeper;
}  // namespace Final
namespace Board {
namespace Spell::Projectile {
class VeskProjectileFactory;
}
class BattlefieldHandler;
class VeskBoard;
namespace Knight {
class VeskKnightFactory;
}
}  // namespace Board

struct BattleSceneOptions {
    /// The real match-3 HUD; without it the board talks to a silent display.
    bool hud = true;
    /// The engine's scene owns the objects (the scene built by name).
    bool sceneOwnsObjects = false;
};

class BattleScene : public Quorvane::Match3::UI::BoardSceneObjects {
public:
    static inline const char* const kSceneName = "VeskMain";
    // Where the two grids sit in the portrait screen (world units, y up).
    static constexpr float kBoardCenterY = -420.0f;
    static constexpr float kBattlefieldCenterY = 315.0f;
    // The screen's bottom edge holds the booster bar, right of the board's own boosters.
    static inline const char* const kBottomName = "Bottom";
    static constexpr float kBottomY = -960.0f;
    static constexpr float kBoosterBarX = 318.0f;
    static constexpr float kBoosterBarY = 80.0f;

    enum class Outcome { Playing, Victory, Defeat };

    // The engine must outlive the scene. The launcher starts with the scene's first frame.
    explicit BattleScene(Platform::Engine& engine, BattleSceneOptions options = {});
    ~BattleScene() override;

    /// Registers "VeskMain" with the scene registry: the scene builds a BattleScene that it owns.
    static void RegisterScene();
    /// The battle scene of the active scene, none outside one.
    static BattleScene* Current();

    /// The battlefield has been built for the loaded puzzle.
    bool IsBuilt() const;
    /// The board takes a move now: touches are on, nothing waits to act or fall, and the battle goes on.
    bool CanMove() const;
    /// A swap of two neighbouring cells as the player's touch makes it; false when no move is taken now or the swap
    /// makes no match (it swaps back).
    bool Swap(Platform::GridPoint from, Platform::GridPoint to);
    /// A move the board offers now (the hint's), none without one.
    std::optional<std::pair<Platform::GridPoint, Platform::GridPoint>> FindMove() const;
    /// Runs frames until the board takes a move or the battle is over, at most maxSeconds of simulated time; false
    /// when the time ran out.
    bool RunUntilReady(float maxSeconds = 60.0f);
    Outcome Result() const;

    VeskM3Launcher* launcher = nullptr;
    VeskSmartM3Control* battleControl = nullptr;
    VeskM3BoardAlignment* alignment = nullptr;
    VeskControlHandler* controlHandler = nullptr;
    Platform::SceneObject* battleRoot = nullptr;
    Board::BattlefieldHandler* battlefield = nullptr;
    Board::VeskBoard* field = nullptr;
    VeskKnightsWaveHandler* waves = nullptr;
    Board::Knight::VeskKnightFactory* factory = nullptr;
    VeskPointsDistributor* distributor = nullptr;
    ColorDustHandler* dust = nullptr;
    ProjectilesHandler* projectiles = nullptr;
    Board::Spell::Projectile::VeskProjectileFactory* shotFactory = nullptr;
    CratePopHandler* crateShots = nullptr;
    PlayerNextTurnDispatcher* turns = nullptr;
    VeskKnightNextTurnDispatcher* unitTurns = nullptr;
    VeskReferences* references = nullptr;
    IsBattleOnIndicator* indicator = nullptr;
    EditorUIHandler* editorUI = nullptr;
    Final::BackToMenuButtonHandler* backButton = nullptr;
    Final::VeskSoulKeeper* soulKeeper = nullptr;

private:
    void BuildBattlefield();
    // The back button and the soul counter above the battlefield.
    void BuildInterface();
    // The HUD's level-editor parts go under one interface root that the editor switch hides; its in-game boosters
    // move below the board.
    void ArrangeHud();
};

/// Registers the battle's component types for JSON templates (units, weapons, strategies, views); idempotent.
void RegisterBattleComponentTypes();

}  // namespace Mirelock::Battlefield
