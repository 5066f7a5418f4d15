// One unit on the battlefield grid: a hero of the player, an enemy, a boss or the reward chest. Its kind comes from
// the components on its template (VeskKnightPlayer for heroes, VeskInsect for enemies, a footprint, a skill), not from
// subclasses. It holds health, mana and the points of its turn, takes its turn (targeting, walking, attacking), takes
// damage and dies. The same component is the hero card of the menus. A scene component on the unit's object, made by
// the unit factory; its turn, damage and death are in VeskKnightTurn.cpp and VeskKnightDamage.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/TokenColor.h"
#include "game/battle/turn/KnightValues.h"
#include "game/shell/CardHandles.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

class AnimController;
class GlowChargeController;

namespace Platform {
class SceneNode;
class SceneObject;
class SpriteDrawer;
class TextLabel;
class TouchItem;
class Collider2D;
}  // namespace Platform

namespace Mirelock::Json {
class VeskSaveJson;
}
namespace Mirelock::Player {
class VeskKnightWeaponHolderBone;
}

namespace Mirelock::Battlefield {
class VeskKnightsWaveHandler;
}
namespace Mirelock::Battlefield::Board {
class VeskBoard;
}

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnightSize;
class VeskKnightDamageDisplay;
class VeskKnightProgressBar;
namespace Weapon {
class VeskWeapon;
class SpecialSkillHandler;
}  // namespace Weapon
namespace Enemy {
class VeskInsect;
}
namespace SpecialSkill {
class AbstractSpecialSkill;
}
using AbstractSpecialSkill = SpecialSkill::AbstractSpecialSkill;
using VeskKnightWeaponHolderBone = Player::VeskKnightWeaponHolderBone;

// Found on a unit at its death and run one after the other (the chest and the ore give their rewards).
class IRewardContainerOnDieEventHandler {
public:
    virtual ~IRewardContainerOnDieEventHandler() = default;
    virtual Platform::FrameRoutine GiveReward() = 0;
};
// The last step of a death; the unit itself is one.
class IOnDieFinalEventHandler {
public:
    virtual ~IOnDieFinalEventHandler() = default;
    virtual Platform::FrameRoutine OnDieFinal() = 0;
};

class VeskKnight : public Platform::SceneComponent, public UI::CardUI::IVeskCard, public IOnDieFinalEventHandler {
    PLATFORM_TYPE(VeskKnight, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.VeskKnight")

public:
    using GridPoint = Platform::GridPoint;
    using TokenColor = Quorvane::Match3::TokenColor;
    using IRewardContainerOnDieEventHandler = Knight::IRewardContainerOnDieEventHandler;
    using IOnDieFinalEventHandler = Knight::IOnDieFinalEventHandler;

    static constexpr int kStepCost = 3;          // points per cell walked
    static constexpr float kPointsBarFull = 40;  // points that fill the points bar
    static constexpr float kStepPause = 0.01f;   // between a step and the next decision
    static constexpr float kAfterHitPause = 0.5f;
    // The point-query layers of the units' hit areas.
    static inline const char* const kHeroesLayer = "Heroes";
    static inline const char* const kEnemiesLayer = "Enemies";

    VeskKnight();
    ~VeskKnight() override;

    // ---- fields, in declared order
    GridPoint point;                  // the anchor cell (the footprint's offset (0, 0)); written by the grid
    std::string knightName;           // the template's name; the hero name for heroes
    Platform::ObjectTemplate weapon;  // the weapon card template
    Platform::Ref<Weapon::VeskWeapon> weaponInst;
    int level = 1;  // the hero record's level
    int maxHP = 0;
    int maxMP = 7;
    bool canMove = true;  // false: the unit chooses a target but neither walks nor attacks
    std::optional<ReviveStatus> reviveStatus;
    Platform::Ref<VeskKnightSize> veskKnightSize;
    std::vector<TokenColor> knightColors;  // first = main colour
    Platform::Event<> MyNextTurnEvent;
    Platform::Event<> TakeDamageByProjectileEvent;
    Platform::Event<> BeforeDamageEvent;
    int hp = 0;
    float mp = 0;
    bool isSpecialSkillChargedViewActive = false;
    Platform::Ref<Platform::TextLabel> pointsTextMesh;
    int points = 0;
    Platform::Ref<AnimController> animController;
    Platform::Ref<VeskKnightWeaponHolderBone> weaponHolderBone;
    Platform::Ref<VeskKnightProgressBar> progressBar;
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<Platform::Collider2D> hitArea;  // the box of the touch item that shots meet; off once dead
    bool isPlayer = false;
    Platform::Ref<Enemy::VeskInsect> insect;
    Platform::Ref<Weapon::SpecialSkillHandler> specialSkillHandler;
    Platform::Ref<VeskKnightDamageDisplay> damageDisplay;
    Platform::Ref<Platform::SpriteDrawer> weaponSprite;
    Platform::Ref<Platform::SceneObject> pointer;
    // Status-effect objects now on the unit, in the order added; the status effects add and remove themselves.
    std::vector<Platform::Ref<Platform::SceneObject>> shields, stunners, damageBoosters, attackMagnets;
    Platform::Ref<VeskKnight> targetInstance;
    Platform::Ref<VeskBoard> board;
    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    bool skillTest = false;  // developer switch: the skill counts as ready at any mana
    /// Raised after each own hit (actor, victim).
    Platform::Event<VeskKnight*, VeskKnight*> HitCompleteEvent;
    Platform::Ref<UI::CardUI::CardUITemplateHolder> weaponTemplateHolder;
    Platform::Ref<::GlowChargeController> glowChargeController;  // shown while the skill is charged

    /// Raised whenever any unit ends its turn; the turn dispatcher listens. Handlers may activate the next unit.
    static inline Platform::Event<> NextTurnEvent;
    static inline Platform::Ref<VeskKnight> selectedByPlayerKnight;

    // ---- card interface (a hero shown in the menus)
    UI::CardUI::Stats* GetStats() override;
    std::string Title() const override;
    std::string Desc() const override { return {}; }
    void Equip(UI::CardUI::CardUITemplateHolder&) override {}
    std::string Name() const override;

    // ---- properties
    int HP() const { return hp; }
    /// Clamped to 0..maxHP; shows the health bar; at 0 the mana bar stops blinking.
    void SetHP(int value);
    float MP() const { return mp; }
    /// Clamped to 0..maxMP; shows the mana bar, which blinks while full and the unit lives.
    void SetMP(float value);
    int Points() const { return points; }
    /// Stores the points and shows them on the label and the points bar (full at 40).
    void SetPoints(int value);
    bool IsAlive() const { return hp > 0; }
    bool IsNotPlayer() const { return !isPlayer; }
    bool IsSkillReady() const { return mp >= static_cast<float>(maxMP) || skillTest; }
    /// Whether the unit finished its set-up in the battle (its health is set from then on).
    bool IsSetUp() const { return _setUp; }
    bool HasSpecialSkill() const;
    /// An enemy's own skill component; a hero's weapon skill. None without.
    AbstractSpecialSkill* SpecialSkill() const;
    /// The other side's units, as the wave handler lists them; OurGuys is the unit's own side.
    std::vector<VeskKnight*> Enemies() const;
    std::vector<VeskKnight*> OurGuys() const;
    bool IsSelectedByPlayer() const { return selectedByPlayerKnight.Get() == this; }

    // ---- small operations
    void EquipWeapon(const Platform::ObjectTemplate& weaponTemplate);
    /// The weapon card of the save's record with the hero record's weapon id; std::out_of_range when absent.
    void AssignWeaponFromSave(const App::Json::VeskKnightJson& record, const Json::VeskSaveJson& save);
    void InitTemplateHolder();
    void Heal(int value);
    /// Adds mana, with the heal's sound and green text.
    void FillMP(int value);
    /// Full mana: the skill is ready.
    void FillMp();
    /// Halves the maximum health (integer division) and clamps the health to it.
    void HalfHP();
    /// Off the grid model and onto the point at once.
    void MoveTo(GridPoint target);
    /// One cell in the direction when it is on the grid and free; nothing otherwise.
    void StepInDirection(GridPoint direction);
    /// Against the facing of the weapon's damage area.
    void StepBack();
    /// Off the model, onto the point with the 0.2 s move; ends when the move does.
    Platform::FrameRoutine Go(GridPoint target);
    /// Shows the acting unit's marker and the weapon's damage area (or hides them).
    void SetActive(bool active);
    void SelectByPlayer(bool selected);
    static void ClearPlayerSelection();
    /// Empties the mana and returns the skill's cast on the target.
    Platform::FrameRoutine ActivateWithTarget(Platform::Ref<VeskKnight> target);
    bool ContainsColor(TokenColor color) const;
    /// One of the unit's cells.
    bool ContainsPoint(GridPoint point) const;
    /// Manhattan distance between the two anchors.
    int DistanceFrom(const VeskKnight& other) const;
    /// This unit's cell nearest to the other's anchor.
    GridPoint GetClosestPointTo(const VeskKnight& other) const;
    /// Ends the turn: the marker goes, the unit's own event, then the static one.
    void OnNextTurn();
    void InvokeNextTurnEvent_Dev() { MyNextTurnEvent.Raise(); }
    /// Raises TakeDamageByProjectileEvent, then runs TakeDamage as a routine of the grid's component.
    void TakeDamageByProjectile(int damage);

    // ---- the turn (VeskKnightTurn.cpp)
    /// The unit's turn; returns at once, and the turn ends later with OnNextTurn.
    void Activate();
    void SetAttackTarget(const std::vector<VeskKnight*>& candidates);
    /// The one-cell step towards the best attack position (a main direction, or Zero to stay).
    GridPoint DefineMoveDirection();
    /// The step rule without path finding: the first direction, in a random order, that fits and gets closer.
    GridPoint FindNextPoint(GridPoint current, GridPoint goal) const;
    Platform::FrameRoutine AttackRoutine();
    /// The hit chain of one attack, started at the attack animation's hit moment.
    Platform::FrameRoutine TakeDamageRoutine();
    Platform::FrameRoutine ActivateSkillAsEnemyAndPassTurn(AbstractSpecialSkill* skill);
    void TurnToTarget(float targetX);
    void ErasePath();
    void OnHitComplete(VeskKnight* actor, VeskKnight* victim);
    /// Whether the keep-distance rule applies to the unit ("VeskBow" enemies, "MageStuff" heroes).
    bool KeepsDistance() const;

    // ---- damage and death (VeskKnightDamage.cpp)
    Platform::FrameRoutine TakeDamage(int damage, Platform::Ref<Platform::SceneObject> icon,
                                      Platform::Ref<Platform::SceneObject> attacker);
    void ShowTakeDamageAnimations(int damage, Platform::SceneObject* icon, Platform::SceneObject* attacker);
    Platform::FrameRoutine Die();
    /// The unit's own last step of a death: a hero leaves the roster (the defeat when it was the last), an enemy
    /// leaves a blood puddle and the roster, calls the next wave, and wins the battle when it was the last.
    Platform::FrameRoutine OnDieFinal() override;
    void Victory();

    /// Reads "maxMP", "canMove", "skillTest", "weapon" (a template) and "knightColors".
    void Configure(const Platform::Json& description) override;

protected:
    virtual void OnMyNextTurnEvent() { MyNextTurnEvent.Raise(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool InBattle() const;
    void SetUpInBattle();
    void MakeTouchItem();
    void MakeBarBlock();
    // The colour glow and the charge glow of the animated object take the main colour.
    void DressGlows();
    void OnTakeDamageEvent();
    void OnGameTurnStart();
    void ShowValueText(int value);
    // The keep-distance step: true when the unit stepped away (the turn goes on after the move).
    bool TryKeepDistance(const std::vector<VeskKnight*>& opponents);
    void OnDamageAreaTurned();
    void StepTowardsTarget();
    Platform::FrameRoutine DropsRoutine();
    Platform::FrameRoutine DeathEventRoutine();
    Platform::FrameRoutine OnDieFinalAsPlayer();
    Platform::FrameRoutine OnDieFinalAsEnemy();

    bool _setUp = false;
    Platform::EventToken _takeDamageToken = 0;
    Platform::EventToken _gameTurnToken = 0;
    Platform::Ref<AnimController> _listenedController;
};

}  // namespace Mirelock::Battlefield::Board::Knight
