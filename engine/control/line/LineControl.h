// The rules object of the connect-a-line board mode: the player drags through same-coloured neighbours in eight
// directions and a released line of three or more pops as one request carrying the line's damage. Owned by the
// controls subsystem; one scene component beside the core, wired like the classic control.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ControlBehaviour.h"
#include "engine/core/IControl.h"
#include "engine/core/ILineEnemies.h"
#include "engine/core/OrderedSet.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class SoundClip;
}  // namespace Platform

namespace Quorvane::Match3 {
class Board;
class PuzzleTargetInst;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class PopTokensHandler;
class ITokenAction;
class HeroController;
class EnemyController;
class ILineBomb;
class ILineEnemySpot;
class ILineHeroList;
class ILineEnemyDetails;
class LineMechanicNode;

// Where the line's damage estimate is shown (the line HUD implements it).
class ILineDamageView {
public:
    virtual ~ILineDamageView() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void ClearDamageText() = 0;
};

class LineControl : public ControlBehaviour, public IControl, public ILineEnemies {
    PLATFORM_TYPE(LineControl, ControlBehaviour, "Quorvane.Match3.Control.LineControl")

public:
    using GridPoint = Platform::GridPoint;
    using Vec3 = Platform::Vec3;
    using TokenSet = Utils::CollectionUtils::OrderedSet<AbstractToken*>;

    static constexpr float PinchDelta = 0.05f;
    static constexpr const char* NodesFolderName = "M3LineMechanics";
    static constexpr float BombMp = 2.0f;
    static constexpr float FadedAlpha = 0.75f;

    /// What the enemy generator is asked for: a queue for a level without a goal, and the editor's switches
    /// ("WOFx": no boxers).
    struct EnemyGeneratorSettings {
        bool noTarget = false;
        std::map<std::string, int> args;
    };
    /// An enemy template stands for itself by its prototype, the node's built copy of it.
    using EnemyTemplate = const EnemyController*;

    LineControl();
    ~LineControl() override;

    // ---- fields, in declared order ----
    Platform::Ref<M3Core> m3Core;
    Platform::Ref<PopTokensHandler> popTokensHandler;
    Platform::Ref<Quorvane::Match3::Board> board;
    const Platform::SoundClip* ConnectClip = nullptr;
    /// The line being drawn, first token first; shared with the carry-forward swaps that reorder it.
    std::shared_ptr<TokenSet> _tokens;
    std::vector<Platform::SceneObject*> _selections;
    Utils::CollectionUtils::OrderedSet<GridPoint> _selectedPoints;
    std::vector<Platform::SceneObject*> _rays;
    bool _doneScanForLineCheck = false;
    std::vector<AbstractToken*> _fadeList;
    Platform::Sequence _waitingForShakeSeq;
    Platform::Sequence _shakingSeq;
    std::vector<AbstractToken*> _shakingList;
    /// Index colour - 1; the colours without a hero hold none and fight with `emptyHero`.
    std::vector<HeroController*> _heroes;
    /// The mode's own token kinds (its bombs, converter and barrels), read once by the token factory.
    TokenMakerList _tokenMakers;
    std::vector<std::unique_ptr<ITokenAction>> _swaps;
    std::vector<std::unique_ptr<ITokenAction>> _rotations;
    static const std::array<const char*, 6> _spriteNames;

    // Templates of the ray between two tokens and of the marker on a cell a bomb will hit.
    Platform::ObjectTemplate Plasma;
    Platform::ObjectTemplate Selection;
    /// The hero of the colours without one; when none, the node's empty hero.
    HeroController* emptyHero = nullptr;
    ILineDamageView* damageView = nullptr;
    /// The enemy queue, the current enemy first.
    std::vector<EnemyController*> _enemies;
    // The line HUD's enemy spot and hero list, and the editor's enemy list; any may be none.
    ILineEnemySpot* enemySpot = nullptr;
    ILineHeroList* heroItems = nullptr;
    ILineEnemyDetails* MockUI = nullptr;
    /// The y the core's node takes when a puzzle clears: below the heroes and the enemy spot of the line scene.
    float coreRestY = -410.0f;
    /// The last damage text shown.
    std::string damageText;

    // ---- IControl, in slot order ----
    void SetUpWaitingForShake() override;
    void StopHintAnimation() override;
    void StopWaitingForHint() override;
    void OnFixedUpdate() override;
    IBombLockable* CreateBomb(const TokenList&, AbstractToken*, const TokenList&, PopContext&) override {
        return nullptr;
    }
    bool IsCreatesBomb(PopContext&, const TokenList&, AbstractToken*) override { return false; }
    float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) override;
    void RemoveMatchesBy3(bool) override {}
    bool IsGoodBoard() override;
    void Update_Pop() override;
    void Clear() override;
    void ResetCheck() override { _doneScanForLineCheck = false; }
    std::string FolderName() override { return "M3LinePuzzles"; }
    TokenMakerList TokenMakers() override { return _tokenMakers; }
    std::string NodesFolder() override { return NodesFolderName; }
    void OnPuzzleLoaded() override;
    void OnTokenSelected(GridPoint, bool) override {}
    void ClearBombsOnWin() override;
    void EnsureMoveAvailable() override {}
    bool CanAffectOnPop(GridPoint point, GridPoint direction) override;
    void OnLoadUIMockup() override {}
    void UpdateRainbowView() override {}
    std::shared_ptr<NewPuzzleJson> CreateEmptyPuzzle() override;
    std::array<int, 6> GetSpriteIds(Platform::SpriteView* view) override;
    std::array<std::string, 2> GetTileNames() override { return {"Chocolate2", "ChocolateGold_2"}; }
    /// The mode has no automatic move: throws std::logic_error.
    void NextMove() override;
    void FillPopContexts(AbstractToken*, AbstractToken*, const M3Core::MyScanResult&, const M3Core::MyScanResult&,
                         std::vector<std::shared_ptr<PopContext>>&) override {}
    void LockSwapResult(AbstractToken*, AbstractToken*, const TokenList&, const std::string&) override {}
    void ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) override;
    void OnIncStep() override {}
    void AddJustFinishedPopToken(AbstractToken*) override {}

    // ---- ITouchControl ----
    void OnDrag(GridPoint point) override;
    void OnUp(GridPoint point, Vec3 worldPosition) override;
    void OnDown(GridPoint point, Vec3 worldPosition) override;

    // ---- damage ----
    /// Length multiplier of the line: 1.0, 1.2 from 6 tokens, 1.5 from 10, 2.0 from 15.
    float GetMp() const;
    static float GetMpForLength(int count);
    int GetAttack() const;
    int GetAtkByToken(AbstractToken* token, int colorAtk) const;
    void UpdateDamage();
    /// The hero of the colour, or the empty hero for a colour without one.
    HeroController* GetHeroByColor(TokenColor color) const;
    /// Damage factor of the current enemy against the colour; 1 without enemies.
    float GetColorMultiplier(TokenColor color) const;
    static std::string GetSpriteNameByColor(TokenColor color);

    // ---- goals, heroes and the enemy queue ----
    const std::vector<HeroController*>& Heroes() const { return _heroes; }
    const std::vector<EnemyController*>& Enemies() const { return _enemies; }
    /// The level number in the puzzle name (the text after the first "-"); std::invalid_argument without one.
    int Level() const;
    /// Switches a Points goal with an amount to an Enemies goal with a queue made from it, and back (unless the
    /// args hold "allowConvertEnemies" 0); with neither goal and no switching back, a queue without a goal.
    void ToggleEnemies_Points(const std::optional<std::map<std::string, int>>& args);
    /// The queue for a points budget at the level from the node's enemy templates, the strongest last.
    static std::vector<EnemyTemplate> CreateEnemyTemplateList(int points, int level,
                                                              const std::optional<EnemyGeneratorSettings>& settings);
    /// The same from the given candidates, in their order.
    static std::vector<EnemyTemplate> CreateEnemyTemplateList(const std::vector<EnemyTemplate>& candidates, int points,
                                                              int level, const EnemyGeneratorSettings& settings);
    /// Five heroes, one per colour Red..Yellow: the level's roster, the empty hero where a colour has none.
    void LoadHeroes();
    void LoadEnemies(const std::vector<EnemyTemplate>& templates);
    EnemyController* AddEnemy(EnemyTemplate templ);
    void ClearEnemies();
    void UpdateEnemyView() override;
    void UpdateHeroes();
    /// Hits the current enemy; nothing without one.
    void DamageEnemy(int dmg);
    /// Takes a dead enemy out of the queue; the next one takes the spot and the left-over damage, and one kill
    /// is counted.
    void KillEnemy(EnemyController* enemy, int leftDmg);
    PuzzleTargetInst* FindPointsTarget() const;
    PuzzleTargetInst* FindEnemiesTarget() const;
    EnemyController* CurrentEnemy() const { return _enemies.empty() ? nullptr : _enemies.front(); }

    // ---- ILineEnemies (the Enemies goal's records) ----
    int EnemyCount() const override { return static_cast<int>(_enemies.size()); }
    JsonTargetArgs EnemyArgs(int index) const override;
    bool HasEnemyTemplate(const std::string& typeName) const override;
    void LoadEnemies(const std::vector<std::string>& typeNames) override;
    void LoadEnemyArgs(int index, const JsonTargetArgs& args) override;

    // ---- drawing ----
    /// The pointer lies strictly inside the circle of half a cell side around the cell's centre.
    bool IsPointerOverCell(GridPoint point) const;
    bool IsDistanceShortEnough(GridPoint point) const;
    void AddPoint(GridPoint point);
    void UndoLastToken();
    void FadeOthers(TokenColor color);
    void UnFadeOthers();
    void DrawPlasmaLine(AbstractToken* a, AbstractToken* b);
    static void PutUp(AbstractToken* token);
    void UnSelectAll(bool skipRotations);
    void ProcessBombsInLine();
    void DoBombs(ILineBomb* bomb);
    /// Marks a cell the line's bombs will hit; a reached bomb outside the line may turn and previews its blast.
    void SelectToken(GridPoint cell, AbstractToken* token, ILineBomb* thisBomb);
    const TokenSet& Line() const { return *_tokens; }

    // ---- idle hint ----
    void ScanForPossibleMoves();
    void ShowHintAnimation(const std::vector<AbstractToken*>& tokens);

    /// The auto-play move: draws and releases the line the idle hint would show. Returns the cells of the
    /// popped line, none when no line of three was drawn.
    std::vector<GridPoint> PlayHintLine();

    /// The line control of the running scene, found on first use; none outside the line mode.
    static LineControl* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void DestroyUnit(Platform::SceneComponent* unit) const;
    void UpdateEnemyView(int leftDmg);
    void SwitchPointsToEnemies(PuzzleTargetInst& points, const std::map<std::string, int>& args);
    void SwitchEnemiesToPoints(PuzzleTargetInst& enemies);
    bool IsBlocked() const;
    bool AnyTokenMoving() const;
    void DespawnRays();
    void Despawn(Platform::SceneObject* object) const;
    Platform::SceneObject* Spawn(const Platform::ObjectTemplate& templ) const;
    void OnHintWaitEnded(std::vector<AbstractToken*> tokens);
    /// `damageView`, else the scene's line display.
    ILineDamageView* DamageView() const;
};

// Registers the line control, hero, enemy and line node component types; safe to call more than once.
void RegisterLineComponentTypes();

}  // namespace Quorvane::Match3::Control
