/*
 * Builds a battle unit from the parts on its object and keeps its health, mana and points in step
 * with the bars and glows that show them. Awake and OnEnable find parts and subscribe to events;
 * Start equips the weapon, dresses the glows and, in the battle scene alone, runs SetUpInBattle,
 * which settles the unit's side before it makes the hit area and the bars. From then on health and
 * mana change through SetHP and SetMP, and a move takes the unit off the board's model before it
 * is put back.
 */
#include "game/battle/unit/VeskKnight.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/battle/effects/Glows.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/UnitParts.h"
#include "game/battle/unit/VeskKnightDamageDisplay.h"
#include "game/battle/unit/VeskKnightPlayer.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/battle/view/BossBar.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/battle/weapon/WeaponSkillHandler.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight {

namespace {

const Platform::ColorRgba kManaIdle = Platform::ColorRgba::FromHex("#A098CA", Platform::ColorRgba::White);

std::vector<VeskKnight*> LivingOf(const std::vector<Platform::Ref<VeskKnight>>* list) {
    return list ? VeskKnightsWaveHandler::Living(*list) : std::vector<VeskKnight*>{};
}

}  // namespace

VeskKnight::VeskKnight() = default;
VeskKnight::~VeskKnight() = default;

// ---- card interface -----------------------------------------------------------------------------------------------

UI::CardUI::Stats* VeskKnight::GetStats() {
    return Object().GetComponent<UI::CardUI::Stats>();
}

// Title and Name both give the object's name, not knightName.
std::string VeskKnight::Title() const {
    return Object().Name();
}

std::string VeskKnight::Name() const {
    return Object().Name();
}

// ---- properties ---------------------------------------------------------------------------------------------------

void VeskKnight::SetHP(int value) {
    // The inner max keeps the upper bound at 0 or more, because std::clamp is undefined when its
    // bounds are reversed. With maxHP 100, 130 becomes 100 and -5 becomes 0.
    hp = std::clamp(value, 0, std::max(maxHP, 0));
    if (VeskKnightProgressBar* bar = progressBar.Get())
        bar->SetHP(maxHP > 0 ? Platform::Clamp01(static_cast<float>(hp) / static_cast<float>(maxHP)) : 0.0f);
    if (hp <= 0)
        if (VeskKnightProgressBar* bar = progressBar.Get())
            if (Platform::SpriteDrawer* blink = bar->ManaBlinkSprite())
                Platform::Engine::Instance().Tweens().Kill(blink);
}

void VeskKnight::SetMP(float value) {
    mp = std::clamp(value, 0.0f, static_cast<float>(std::max(maxMP, 0)));
    // A unit without a mana maximum counts as full, which also avoids a division by zero.
    const float m = maxMP > 0 ? Platform::Clamp01(mp / static_cast<float>(maxMP)) : 1.0f;
    VeskKnightProgressBar* bar = progressBar.Get();
    if (bar) bar->SetMP(m);
    Platform::SpriteDrawer* blink = bar ? bar->ManaBlinkSprite() : nullptr;
    // A dead unit takes the idle branch below even at full mana, so it neither blinks nor glows.
    if (m >= 1.0f && hp > 0) {
        // SetMP runs again every game turn; without this flag each call at full mana would start
        // one more endless tween on the same sprite.
        if (isSpecialSkillChargedViewActive) return;
        isSpecialSkillChargedViewActive = true;
        if (blink) {
            blink->SetColor(Platform::ColorRgba::Yellow);
            Platform::Ref<Platform::SpriteDrawer> ref(blink);
            // The callbacks hold a ref, so they do nothing once the sprite is gone. The tween's
            // target is the sprite, which is how the Kill calls here and in SetHP find it.
            Platform::Tweens::To([ref] { return ref ? ref->Alpha() : 0.0f; },
                                 [ref](float a) {
                                     if (ref) ref->SetAlpha(a);
                                 },
                                 0.3f, 0.55f)
                .SetLoops(-1, Platform::LoopType::Yoyo)
                .SetTarget(blink)
                .SetLink(blink);
        }
        if (GlowChargeController* glow = glowChargeController.Get()) glow->SetVisible(true);
        return;
    }
    isSpecialSkillChargedViewActive = false;
    if (blink) {
        // Killed before the idle colour is set, or the tween would go on writing its alpha over
        // it.
        Platform::Engine::Instance().Tweens().Kill(blink);
        blink->SetColor(kManaIdle);
    }
    if (GlowChargeController* glow = glowChargeController.Get()) glow->SetVisible(false);
}

void VeskKnight::SetPoints(int value) {
    // Stored and shown on the label unclamped; only the bar is limited. 10 points fill a quarter
    // of it, and 50 still show as a full bar.
    points = value;
    if (Platform::TextLabel* label = pointsTextMesh.Get()) label->SetText(std::to_string(points));
    if (VeskKnightProgressBar* bar = progressBar.Get())
        bar->SetPoints(Platform::Clamp01(static_cast<float>(points) / kPointsBarFull));
}

bool VeskKnight::HasSpecialSkill() const {
    // For a hero the answer rests on the equipped weapon and on isPlayer, so both must be settled
    // before MakeBarBlock asks in order to choose its template.
    if (isPlayer) {
        const Weapon::VeskWeapon* w = weaponInst.Get();
        return w && w->specialSkill.IsValid();
    }
    return Object().GetComponent<AbstractSpecialSkill>() != nullptr;
}

AbstractSpecialSkill* VeskKnight::SpecialSkill() const {
    // Goes by the enemy part, found as early as Awake, and not by isPlayer, which SetUpInBattle
    // sets later.
    if (insect) return Object().GetComponent<AbstractSpecialSkill>();
    const Weapon::VeskWeapon* w = weaponInst.Get();
    return w ? w->SpecialSkill() : nullptr;
}

std::vector<VeskKnight*> VeskKnight::Enemies() const {
    // A new list is built on every call, and it is empty without a wave handler. It holds plain
    // pointers, so it should not be kept while units can die.
    const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    return waves ? LivingOf(&waves->MyEnemies(*this)) : std::vector<VeskKnight*>{};
}

std::vector<VeskKnight*> VeskKnight::OurGuys() const {
    const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    return waves ? LivingOf(&waves->MyTeam(*this)) : std::vector<VeskKnight*>{};
}

// ---- life cycle ---------------------------------------------------------------------------------------------------

void VeskKnight::Awake() {
    if (!veskKnightSize) veskKnightSize = Object().GetComponent<VeskKnightSize>();
    if (!insect) insect = Object().GetComponent<Enemy::VeskInsect>();
    // The cast animation's events reach the handler only beside the animation player, on the rig's object.
    if (!specialSkillHandler) specialSkillHandler = Object().GetComponentInChildren<Weapon::SpecialSkillHandler>(true);
}

void VeskKnight::OnEnable() {
    if (!animController) animController = Object().GetComponentInChildren<AnimController>(true);
    if (AnimController* controller = animController.Get()) {
        // Remembered apart from animController, so that OnDisable unsubscribes from the controller
        // that holds the token even if the field has changed meanwhile.
        _listenedController = controller;
        _takeDamageToken = controller->TakeDamageEvent.Subscribe([this] { OnTakeDamageEvent(); });
    }
    // The event belongs to the dispatcher class, not to this unit, and the handler captures a
    // plain this: the subscription must end in OnDisable.
    _gameTurnToken = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { OnGameTurnStart(); });
}

void VeskKnight::OnDisable() {
    if (AnimController* controller = _listenedController.Get())
        controller->TakeDamageEvent.Unsubscribe(_takeDamageToken);
    _listenedController.Reset();
    PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(_gameTurnToken);
}

void VeskKnight::OnDestroy() {
    // Only the unit's own selection is cleared; another unit's stays.
    if (selectedByPlayerKnight.Get() == this) selectedByPlayerKnight.Reset();
}

void VeskKnight::OnGameTurnStart() {
    SetMP(mp + 1.0f);
}

bool VeskKnight::InBattle() const {
    // The same component serves as a card in the menus, so the scene's name decides whether the
    // battle set-up runs.
    return Platform::Engine::Exists() && Platform::Engine::Instance().ActiveScene().Name() == "VeskMain";
}

void VeskKnight::Start() {
    for (Platform::AnimationPlayer* player : Object().GetComponentsInChildren<Platform::AnimationPlayer>(true)) {
        player->animatePhysics = true;
        player->cullCompletely = true;
    }
    // Asked again to catch an enemy part added since Awake.
    if (!insect) insect = Object().GetComponent<Enemy::VeskInsect>();
    // The enemy part gives the health the set-up below starts from.
    if (Enemy::VeskInsect* enemy = insect.Get()) enemy->EnsureStats();
    // Comes before DressGlows, since equipping can give a hero its colours and the glows take the
    // first of them.
    EquipWeapon(weapon);
    // Replaces the whole list, including colours read by Configure, so an enemy has exactly one
    // colour here.
    if (Enemy::VeskInsect* enemy = insect.Get()) knightColors = {enemy->color};
    DressGlows();
    if (!InBattle()) return;
    SetUpInBattle();
}

void VeskKnight::DressGlows() {
    const TokenColor main = knightColors.empty() ? TokenColor::All : knightColors.front();
    const Platform::ColorRgba color = VeskKnightColorHandler::GetColorByTokenColor(main);
    // The glows are looked up beside the animation controller; a unit without one is searched on
    // its own object.
    Platform::SceneObject* animated = animController ? &animController->Object() : &Object();
    if (auto* glow = animated->GetComponent<GlowContoller>()) {
        // Outside the battle only enemies show this glow.
        glow->SetVisible(InBattle() || insect);
        glow->SetColor(color);
    }
    glowChargeController = animated->GetComponent<GlowChargeController>();
    if (GlowChargeController* charge = glowChargeController.Get()) charge->SetColor(color);
}

void VeskKnight::SetUpInBattle() {
    // MakeBarBlock reads knightColors[0] without a test, so the list must not be empty past this
    // point.
    if (knightColors.empty()) {
        Platform::Log::Error(knightName + " has no colour: its weapon or enemy part gives none");
        knightColors.push_back(TokenColor::All);
    }
    // The hero roster decides the side. This has to come before the touch item and the bars, which
    // choose name, layer and template by isPlayer. Without a wave handler the flag keeps its
    // value.
    if (const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get()) {
        isPlayer = false;
        for (const auto& knight : waves->knights)
            if (knight.Get() == this) isPlayer = true;
    }
    MakeTouchItem();
    MakeBarBlock();
    // The bars exist from here on, so the first values are also shown.
    SetHP(maxHP);
    SetMP(0);
    if (auto* particles = Object().GetComponentInChildren<Platform::ParticleEffect>(true))
        particles->Node().SetLocalScale(100.0f);
    // The percent is used as a plain factor, and the fraction is dropped: 0.5 of 301 gives 150.
    if (reviveStatus) SetHP(static_cast<int>(reviveStatus->percent * static_cast<float>(maxHP)));
    // Only a unit without a weapon keeps this first point of mana; the weapon step below sets it
    // back to 0.
    SetMP(mp + 1.0f);
    damageDisplay = Object().AddComponent<VeskKnightDamageDisplay>();
    if (Weapon::SpecialSkillHandler* handler = specialSkillHandler.Get()) {
        Platform::SceneObject* spriteNode = weaponSprite ? &weaponSprite->Object() : &Object();
        Platform::SceneObject* castPoint = spriteNode->FindChild("CastPoint");
        // A weapon picture without such a child serves as the cast point itself.
        if (!castPoint) castPoint = spriteNode;
        castPoint->SetActive(true);
        handler->_castPoint = &castPoint->Node();
    }
    if (Weapon::VeskWeapon* w = weaponInst.Get()) {
        // The weapon's cooldown becomes the mana maximum. SetMP has to follow, so that the bar and
        // the charged view are worked out against the new maximum.
        if (const std::optional<int> cooldown = w->SpecialSkillCooldown()) maxMP = *cooldown;
        SetMP(0);
    }
    // Set last: whoever asks IsSetUp can then count on the health, the bars and the mana being in
    // place.
    _setUp = true;
}

void VeskKnight::MakeTouchItem() {
    auto* node = App::Node::Nodes::Knight();
    if (!node || !node->veskKnightUIItem) return;
    auto& engine = Platform::Engine::Instance();
    // The hit area sits two levels below the unit, so a shot finds the unit as its collider's grandparent.
    Platform::SceneObject* holder = engine.CreateObject("HitArea", &Object());
    Platform::SceneObject* item = engine.Instantiate(node->veskKnightUIItem, holder);
    // Projectiles and area effects tell heroes from enemies by the name of the unit's hit area.
    item->SetName(isPlayer ? "Sprite" : "EnemyCollider");
    uiItem = item->GetComponentInChildren<Platform::TouchItem>(true);
    if (VeskKnightSize* footprint = veskKnightSize.Get()) footprint->AdjustUIItemTransform(item->Node());
    // The shots meet the box of the touch item.
    if (Platform::TouchItem* touch = uiItem.Get()) {
        auto* collider = touch->Object().AddComponent<Platform::Collider2D>();
        // Size and offset are copied once, so a later change of the touch shape would not reach
        // the collider.
        collider->SetBox(touch->Shape().size, touch->Shape().offset);
        collider->SetLayer(isPlayer ? kHeroesLayer : kEnemiesLayer);
        hitArea = collider;
    }
}

void VeskKnight::MakeBarBlock() {
    auto* node = App::Node::Nodes::Knight();
    if (!node) return;
    // A bar template on the unit itself wins over the shared ones, which differ by whether the
    // unit has a skill.
    const auto* special = Object().GetComponent<SpecialProgressBar>();
    const Platform::ObjectTemplate& templ =
        special ? special->progressBarTemplate : node->GetProgressBarTemplate(HasSpecialSkill());
    if (!templ) return;
    Platform::SceneObject* block = Platform::Engine::Instance().Instantiate(templ, &Object());
    block->Node().SetLocalY(0.0f);
    progressBar = block->GetComponent<VeskKnightProgressBar>();
    VeskKnightProgressBar* bar = progressBar.Get();
    // Without a bar component the unit still plays: the setters skip what they cannot show.
    if (!bar) return;
    if (!isPlayer) bar->HidePoints();
    if (VeskKnightColorHandler* primary = bar->primaryColorHandler.Get()) primary->SetKnightColor(knightColors[0]);
    VeskKnightColorHandler* secondary = bar->secondaryColorHandler.Get();
    if (secondary && knightColors.size() >= 2) {
        secondary->SetKnightColor(knightColors[1]);
        secondary->Object().SetActive(true);
        if (VeskKnightColorHandler* primary = bar->primaryColorHandler.Get()) {
            // With two colours the handlers swap places, so the main colour stands where the
            // second one was laid out.
            const Platform::Vec3 a = primary->Node().Position();
            primary->Node().SetPosition(secondary->Node().Position());
            secondary->Node().SetPosition(a);
        }
    } else if (secondary) {
        secondary->Object().SetActive(false);
    }
}

// ---- weapon -------------------------------------------------------------------------------------------------------

void VeskKnight::EquipWeapon(const Platform::ObjectTemplate& weaponTemplate) {
    auto& engine = Platform::Engine::Instance();
    weaponHolderBone = Object().GetComponentInChildren<VeskKnightWeaponHolderBone>(true);
    // Clears the picture of an earlier weapon first, even when no new template follows.
    if (VeskKnightWeaponHolderBone* bone = weaponHolderBone.Get()) engine.DestroyChildren(&bone->Object(), true);
    if (!weaponTemplate) return;
    Platform::SceneObject* instance = engine.Instantiate(weaponTemplate, &Object());
    weaponInst = instance->GetComponent<Weapon::VeskWeapon>();
    Weapon::VeskWeapon* w = weaponInst.Get();
    if (!w) {
        Platform::Log::Error("The weapon template " + weaponTemplate.Name() + " has no weapon");
        return;
    }
    if (VeskKnightWeaponHolderBone* bone = weaponHolderBone.Get()) {
        // Runs only for units with the hero part and a holder bone.
        if (auto* player = Object().GetComponent<VeskKnightPlayer>()) player->SetKnightColor(*w);
        weaponSprite = instance->GetComponentInChildren<Platform::SpriteDrawer>(true);
        if (Platform::SpriteDrawer* sprite = weaponSprite.Get()) {
            // The sprite's parent is moved where there is one, so the sprite keeps its own offset
            // and turn inside it.
            Platform::SceneObject* holder = sprite->Object().Parent() ? sprite->Object().Parent() : &sprite->Object();
            holder->SetParent(&bone->Object(), false);
            holder->Node().SetLocalRotationZ(0.0f);
            // Centres the picture on the bone but keeps its z, and with it its depth.
            holder->Node().SetLocalPosition({0.0f, 0.0f, holder->Node().LocalPosition().z});
            // An order of 0 or less leaves the sprite's own order alone.
            if (bone->weaponSortingOrder > 0) sprite->SetSortingOrder(bone->weaponSortingOrder);
        }
    }
    w->board = board;
    w->owner = this;
    // One holder is added on first use and kept; calling InitTemplateHolder again would add a
    // second component.
    if (!weaponTemplateHolder) InitTemplateHolder();
    w->weaponJson = weaponTemplateHolder ? weaponTemplateHolder->weaponJson : nullptr;
}

void VeskKnight::AssignWeaponFromSave(const App::Json::VeskKnightJson& record, const Json::VeskSaveJson& save) {
    // The record is used without a test, so the id must be present in the save.
    const auto weaponRecord = save.GetWeaponJsonById(record.weaponId);
    auto* cards = App::Node::Nodes::Cards();
    // Only the template changes here. The weapon itself appears when EquipWeapon next runs, as it
    // does in Start.
    weapon = cards ? cards->GetWeaponTemplateByName(weaponRecord->name) : Platform::ObjectTemplate();
}

void VeskKnight::InitTemplateHolder() {
    weaponTemplateHolder = Object().AddComponent<UI::CardUI::CardUITemplateHolder>();
}

// ---- small operations ---------------------------------------------------------------------------------------------

void VeskKnight::ShowValueText(int value) {
    if (auto* vesk = App::Node::Nodes::GetVesk())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(vesk->healSound, 1.0f);
    // On a board the text rises over the unit's cell, not over the node, which may still be
    // moving.
    const Platform::Vec3 at = (board ? board->WorldPosition(point) : Node().Position()) + Platform::Vec3(0, 75, -1);
    // Green with grey: the component sums of the two colours (0.5, 1.5, 0.5, 2), as the label draws them.
    Texts::ShowFloatingTextAt(std::to_string(value), at, 1.0f, Platform::ColorRgba(0.5f, 1.5f, 0.5f, 2.0f));
}

void VeskKnight::Heal(int value) {
    // The text shows the amount asked for, not the amount gained: 90 of 100 healed by 30 ends at
    // 100 and shows 30.
    SetHP(hp + value);
    ShowValueText(value);
}

void VeskKnight::FillMP(int value) {
    SetMP(mp + static_cast<float>(value));
    ShowValueText(value);
}

void VeskKnight::FillMp() {
    // Unlike FillMP, which differs only in case, this plays no sound and shows no text.
    SetMP(static_cast<float>(maxMP));
}

void VeskKnight::HalfHP() {
    VeskKnightProgressBar* bar = progressBar.Get();
    // The wide boss bar halves with its own tween, and the health follows when it has.
    if (auto* boss = bar ? bar->Object().GetComponent<BossProgressBar>() : nullptr) {
        // The callback holds a ref because the unit may be gone before the tween ends. Until then
        // maxHP keeps its old value.
        boss->Half().OnComplete([unit = Platform::Ref<VeskKnight>(this)] {
            if (VeskKnight* u = unit.Get()) {
                u->maxHP = u->maxHP / 2;
                u->SetHP(u->hp);
            }
        });
        return;
    }
    if (bar)
        if (Platform::SceneObject* health = bar->healthProgressBar ? &bar->healthProgressBar->Object() : nullptr)
            health->Node().SetLocalScale(Platform::Vec3(0.5f, 1.0f, 1.0f));
    // SetHP runs again even though hp is unchanged, to clamp it and redraw the share: 60 of 75
    // becomes 37 of 37, a full bar at half width.
    maxHP = maxHP / 2;
    SetHP(hp);
}

void VeskKnight::MoveTo(GridPoint target) {
    if (!board) return;
    // Removed first, while point still names the old cell. The target is not tested here as it is
    // in StepInDirection, so the caller picks a fitting one.
    board->RemoveFromModel(this);
    board->PutOnBoard(target, this, false);
}

void VeskKnight::StepInDirection(GridPoint direction) {
    if (!board) return;
    const GridPoint target = point + direction;
    // The grid bounds are asked first, so IsEmpty is not called for a cell outside.
    if (!board->IsOnGrid(target) || !board->IsEmpty(target)) return;
    board->RemoveFromModel(this);
    board->PutOnBoard(target, this, false);
}

void VeskKnight::StepBack() {
    // With the area facing (1, 0) the unit steps by (-1, 0). Without a weapon there is no facing
    // and nothing happens.
    if (const Weapon::VeskWeapon* w = weaponInst.Get()) StepInDirection(-w->CurrentDamageAreaDirection());
}

Platform::FrameRoutine VeskKnight::Go(GridPoint target) {
    if (!board) co_return;
    board->RemoveFromModel(this);
    // The last argument asks for the animated move, whose tween is awaited next; MoveTo passes
    // false and drops the result.
    Platform::Tween move = board->PutOnBoard(target, this, true);
    co_await Platform::WaitForTween(move);
}

void VeskKnight::SetActive(bool active) {
    if (active) {
        // An existing marker is kept, so repeated calls do not stack markers.
        if (!pointer)
            if (auto* vesk = App::Node::Nodes::GetVesk(); vesk && vesk->Pointer) {
                Platform::SceneObject* marker = Platform::Engine::Instance().Instantiate(vesk->Pointer, &Object());
                marker->Node().SetLocalZ(-1.0f);
                pointer = marker;
            }
    } else if (Platform::SceneObject* marker = pointer.Get()) {
        Platform::Engine::Instance().Destroy(marker);
        pointer.Reset();
    }
    if (Weapon::VeskWeapon* w = weaponInst.Get()) w->SetDamageAreaActive(active);
}

void VeskKnight::SelectByPlayer(bool selected) {
    if (selected) {
        SetActive(true);
        // Must come before the assignment: afterwards it would deselect this unit instead of the
        // previous one.
        ClearPlayerSelection();
        selectedByPlayerKnight = this;
    } else if (Platform::SceneObject* marker = pointer.Get()) {
        Platform::Engine::Instance().Destroy(marker);
        pointer.Reset();
    }
}

void VeskKnight::ClearPlayerSelection() {
    // The call cannot loop, since the false branch of SelectByPlayer does not come back here. That
    // branch leaves the static ref alone, hence the reset below.
    if (VeskKnight* selected = selectedByPlayerKnight.Get()) selected->SelectByPlayer(false);
    selectedByPlayerKnight.Reset();
}

Platform::FrameRoutine VeskKnight::ActivateWithTarget(Platform::Ref<VeskKnight> target) {
    // Spent before the skill is looked up, so the mana is gone even when there is no skill, and it
    // is not still full during the cast.
    SetMP(0);
    AbstractSpecialSkill* skill = SpecialSkill();
    if (!skill) co_return;
    co_await skill->ActivateWithTarget(Platform::Ref<VeskKnight>(this), target);
}

bool VeskKnight::ContainsColor(TokenColor color) const {
    return std::find(knightColors.begin(), knightColors.end(), color) != knightColors.end();
}

bool VeskKnight::ContainsPoint(GridPoint p) const {
    const VeskKnightSize* footprint = veskKnightSize.Get();
    // Without a footprint the unit covers its anchor cell alone.
    return footprint ? footprint->ContainsPoint(p) : p == point;
}

int VeskKnight::DistanceFrom(const VeskKnight& other) const {
    // From (1, 2) to (4, 0) it is 3 + 2 = 5. Footprints do not count; GetClosestPointTo takes this
    // unit's into account.
    return Platform::ManhattanDistance(point, other.point);
}

Platform::GridPoint VeskKnight::GetClosestPointTo(const VeskKnight& other) const {
    const VeskKnightSize* footprint = veskKnightSize.Get();
    return footprint ? footprint->PointWithMinDistanceTo(other.point) : point;
}

void VeskKnight::OnNextTurn() {
    // The marker and damage area go first, because a handler of NextTurnEvent may activate the
    // next unit at once, and a later call could undo that.
    SetActive(false);
    OnMyNextTurnEvent();
    NextTurnEvent.Raise();
}

void VeskKnight::TakeDamageByProjectile(int damage) {
    TakeDamageByProjectileEvent.Raise();
    // The board runs the routine, so it is not tied to a unit that this damage may kill. Without a
    // board the unit runs it itself, and there is no icon or attacker to pass on.
    Platform::SceneComponent* owner = board.Get();
    if (!owner) owner = this;
    owner->StartRoutine(TakeDamage(damage, nullptr, nullptr));
}

void VeskKnight::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    // These are starting values: a weapon's cooldown can replace maxMP in battle, an enemy part
    // replaces knightColors, and the weapon read here stays a template until Start.
    ReadValue(d, "maxMP", maxMP);
    ReadValue(d, "canMove", canMove);
    ReadValue(d, "skillTest", skillTest);
    ReadTemplate(d, "weapon", weapon);
    ReadValue(d, "knightColors", knightColors);
}

}  // namespace Mirelock::Battlefield::Board::Knight
