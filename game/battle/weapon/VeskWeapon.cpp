/*
 * Ties a weapon's data to its behaviour in battle and on cards. Start creates the damage area and
 * fills it with markers from the flag mask; turning the area turns the markers, and their world
 * positions are read back as the cells to hit. Hit works out the damage and leaves its delivery to
 * the hit handler, as the choice of a standing cell is left to the position handler. The owner,
 * when there is one, must be set before Start, which reads its board, cell and size. Token
 * scoring, stats and saving don't need the damage area.
 */
#include "game/battle/weapon/VeskWeapon.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/StatusInterfaces.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightPlayer.h"
#include "game/battle/weapon/AttackPositionHandlers.h"
#include "game/battle/weapon/Formulas.h"
#include "game/battle/weapon/HitHandlers.h"
#include "game/battle/weapon/OnHitSkills.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/grid/BoardLayout.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon {

using Platform::GridPoint;
using Quorvane::Match3::TokenColor;

namespace {

constexpr float kPlainCellSide = 130.33333f;  // the layout of a weapon shown outside a battle
constexpr float kTurnTime = 0.3f;
constexpr float kAngleTolerance = 0.5f;
constexpr int kHugeDamagePoints = 20;

// The static empty string gives the returned reference something lasting to point to when no
// engine exists.
const std::string& ActiveSceneName() {
    static const std::string none;
    return Platform::Engine::Exists() ? Platform::Engine::Instance().ActiveScene().Name() : none;
}

// The remainder drops whole turns, so 359.8 and 0 differ by 0.2 and match, as do -90 and 270.
bool SameAngle(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f)) < kAngleTolerance;
}

// The skill templates' cooldowns, read once per template.
std::optional<int> CooldownOfTemplate(const Platform::ObjectTemplate& templ) {
    static Platform::OrderedMap<const void*, int> known;
    // Templates are told apart by their identity, so copies that share one also share the stored
    // cooldown.
    if (auto it = known.find(templ.Identity()); it != known.end()) return it->second;
    if (!Platform::Engine::Exists()) return std::nullopt;
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* probe = engine.Instantiate(templ);
    // The probe exists only to read one field, so it is switched off at once and destroyed before
    // the function returns.
    probe->SetActive(false);
    auto* skill = probe->GetComponent<Knight::SpecialSkill::AbstractSpecialSkill>();
    // -1 stands for a template without a skill component. Such a result isn't stored, so the next
    // request builds a probe again.
    const int cooldown = skill ? skill->cooldown : -1;
    engine.DestroyNow(probe);
    if (cooldown < 0) return std::nullopt;
    known.insert_or_assign(templ.Identity(), cooldown);
    return cooldown;
}

}  // namespace

// Angles are in degrees, with E as the unturned pose. The map is read both ways: from direction to
// angle when turning the area, and from angle to direction when asking where it faces, so no two
// directions may share an angle.
VeskWeapon::VeskWeapon() {
    rotationOnDirection.insert_or_assign(GridPoint::N, 90.0f);
    rotationOnDirection.insert_or_assign(GridPoint::W, 180.0f);
    rotationOnDirection.insert_or_assign(GridPoint::S, 270.0f);
    rotationOnDirection.insert_or_assign(GridPoint::E, 0.0f);
}

// Handlers assigned beforehand are kept. With none found, Hit ends without damage and
// GetBestAttackPosition returns the owner's own cell.
void VeskWeapon::Awake() {
    if (!hitHandler) hitHandler = Object().GetComponent<HitHandler::AbstractHitHandler>();
    if (!attackPositionHandler)
        attackPositionHandler = Object().GetComponent<AttackPosition::AbstractAttackPositionHandler>();
}

// The order matters: BuildMarkers reads damageArea and isUIMode, so both are set before it is
// called, and the area is moved to fit the owner's footprint before markers are placed under it.
void VeskWeapon::Start() {
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* area = engine.CreateObject("DamageArea", &Object());
    area->Node().SetLocalPosition({0.0f, 0.0f, -10.0f});
    area->Node().SetLocalScale(1.0f);
    area->Node().SetLocalY(90.0f);
    damageArea = area;
    const bool inBattle = ActiveSceneName() == "VeskMain";
    // A weapon is in UI mode outside the battle scene, and also inside it while it has no owner.
    isUIMode = !inBattle || !owner;
    if (inBattle && owner)
        if (VeskKnightSize* footprint = owner->veskKnightSize.Get()) footprint->AdjustDamageAreaPosition(*area);
    area->SetActive(showDamageArea);
    engine.DestroyChildren(area, true);
    // On the map scene the weapon stops here, with an empty area, no link to an insect and no
    // skill instance.
    if (ActiveSceneName() == "VeskMap") return;
    BuildMarkers();
    if (owner) veskInsect = owner->insect;
    if (specialSkill) {
        Platform::SceneObject* skillObject = engine.Instantiate(specialSkill, &Object());
        specialSkillInst = skillObject->GetComponent<Knight::SpecialSkill::AbstractSpecialSkill>();
        // The skill gets its link back to this weapon here, right after it is created.
        if (Knight::SpecialSkill::AbstractSpecialSkill* skill = specialSkillInst.Get()) skill->veskWeapon = this;
        // The skill's picture is hidden because the instance is needed for its behaviour, not its
        // looks.
        if (auto* picture = skillObject->GetComponentInChildren<Platform::SpriteDrawer>(true))
            picture->Object().SetActive(false);
    }
}

// Markers become children of the area, so they turn along with it. In battle the area must hold
// nothing else, since MarkerPoints takes each child for a cell to hit.
void VeskWeapon::BuildMarkers() {
    Platform::SceneObject* area = damageArea.Get();
    auto* vesk = App::Node::Nodes::GetVesk();
    if (!area || !vesk) return;
    const VeskBoard* grid = owner ? owner->board.Get() : nullptr;
    const Platform::BoardLayout layout = grid ? grid->map : Platform::BoardLayout::Plain(kPlainCellSide);
    const GridPoint anchor = owner ? owner->point : GridPoint::Zero;
    auto& engine = Platform::Engine::Instance();
    for (int r = 0; r < kMaskSide; ++r)
        for (int c = 0; c < kMaskSide; ++c) {
            if (!damageAreaBoxes[static_cast<std::size_t>(r * kMaskSide + c)] || !vesk->DamageAreaCell) continue;
            Platform::SceneObject* marker = engine.Instantiate(vesk->DamageAreaCell, area);
            // Row 2, column 2 of the mask is the anchor cell, and rows count downwards while grid
            // y grows upwards. Row 0, column 2 lies at (0, 2) from the anchor, row 2, column 3 at
            // (1, 0).
            const Platform::Vec2 at = layout.GridToWorld(anchor + GridPoint(c - 2, 2 - r));
            const float z = marker->Node().Position().z;
            marker->Node().SetPosition({at.x, at.y, z});
        }
    if (!isUIMode || !vesk->Pointer) return;
    // The owner's place marker beside the pattern.
    Platform::SceneObject* mark = engine.Instantiate(vesk->Pointer, area);
    const Platform::Vec2 at = layout.GridToWorld(GridPoint::Zero);
    mark->Node().SetPosition({at.x, at.y, mark->Node().Position().z});
    // The area shrinks and moves only after its children have been placed, so the finished pattern
    // is scaled as a whole.
    area->Node().SetLocalScale(0.3f);
    area->Node().SetLocalPosition({313.0f, 0.0f, -10.0f});
}

// ---- card interface -----------------------------------------------------------------------------------------------

UI::CardUI::Stats* VeskWeapon::GetStats() {
    return Object().GetComponent<UI::CardUI::Stats>();
}

std::string VeskWeapon::Name() const {
    return Object().Name();
}

// The object's name is the key into the text table and doubles as the title when no text is found.
std::string VeskWeapon::Title() const {
    return App::Utils::VeskTextTab::Weapons()[Name()].value_or(Name());
}

void VeskWeapon::Equip(UI::CardUI::CardUITemplateHolder& holder) {
    if (auto save = App::Json::Persistence::Save()) save->EquipWeapon(holder);
}

void VeskWeapon::AddWeaponToSave() {
    if (auto save = App::Json::Persistence::Save()) {
        save->AddWeapon(Name());
        App::Json::Persistence::Commit();
    }
}

void VeskWeapon::EquipToSave() {
    auto save = App::Json::Persistence::Save();
    if (!save) return;
    // Adding comes first because equipping needs the record it returns; one commit then covers
    // both changes.
    auto record = save->AddWeapon(Name());
    save->EquipWeaponSilently(std::string(Platform::EnumName(knightName)), *record);
    App::Json::Persistence::Commit();
}

// ---- battle -------------------------------------------------------------------------------------------------------

int VeskWeapon::GetValueAtLevel() const {
    if (weaponJson) return GetValueAtLevel(*weaponJson);
    return GetValueAtLevel(App::Json::VeskWeaponJson());
}

int VeskWeapon::GetValueAtLevel(const App::Json::VeskWeaponJson& record) const {
    const auto* stats = Object().GetComponent<UI::CardUI::Stats>();
    // A missing Damage stat is logged and counts as 0 rather than stopping the battle.
    if (!stats || !stats->HasStat(UI::CardUI::SkillType::Damage)) {
        Platform::Log::Error("The weapon " + Name() + " has no Damage stat");
        return 0;
    }
    return stats->GetStatValueAtLevel(UI::CardUI::SkillType::Damage, record);
}

// A weapon with a record takes the player's path, where points, bonuses and boosters count.
// Without a record the damage is the insect's plain attack and the points are ignored. Both paths
// wait for the handler's routine, so Hit ends when the handler's does.
Platform::FrameRoutine VeskWeapon::Hit(Platform::Ref<VeskKnight> target, int points) {
    HitHandler::AbstractHitHandler* handler = hitHandler.Get();
    if (!handler || !target) co_return;
    if (weaponJson) {
        int damage = Formulas::CalculateDamageNew(points, GetValueAtLevel());
        if (VeskKnight* unit = owner.Get()) {
            if (auto* player = unit->Object().GetComponent<VeskKnightPlayer>())
                damage = player->ApplyRochambeauBonus(damage, *target);
            // Each booster works on the result of the one before, so their order in the list can
            // matter: adding 5 to 10 and then doubling would give 30, the other way round 25.
            // Empty references are skipped.
            for (const auto& booster : unit->damageBoosters)
                if (Platform::SceneObject* obj = booster.Get())
                    if (auto* b = obj->GetComponent<IDamageBooster>()) damage = b->Apply(damage);
        }
        // This starts at 21 points and only writes to the log; the damage stays as it is.
        if (points > kHugeDamagePoints) Platform::Log::Info("huge damage: show Super VFX");
        co_await handler->Hit(target, damage);
        co_return;
    }
    // With no insect linked the attack is 0, but the handler still runs its hit.
    const int attack = veskInsect ? veskInsect->Attack : 0;
    Platform::Log::Info("[ENEMY] hit info: DAMAGE:" + std::to_string(attack));
    co_await handler->Hit(target, attack);
}

// The instance made by Start comes first; before that, or without a skill template, a skill on the
// weapon's own object is used.
Knight::SpecialSkill::AbstractSpecialSkill* VeskWeapon::SpecialSkill() const {
    if (Knight::SpecialSkill::AbstractSpecialSkill* inst = specialSkillInst.Get()) return inst;
    return Object().GetComponent<Knight::SpecialSkill::AbstractSpecialSkill>();
}

// Works before Start too: with no instance yet, the cooldown is read from the template. An empty
// result means that there is no skill or no cooldown could be read.
std::optional<int> VeskWeapon::SpecialSkillCooldown() const {
    if (const Knight::SpecialSkill::AbstractSpecialSkill* inst = specialSkillInst.Get()) return inst->cooldown;
    if (!specialSkill) return std::nullopt;
    return CooldownOfTemplate(specialSkill);
}

GridPoint VeskWeapon::CurrentDamageAreaDirection() const {
    const Platform::SceneObject* area = damageArea.Get();
    const float angle = area ? area->Node().LocalRotationZ() : 0.0f;
    for (const auto& [dir, degrees] : rotationOnDirection)
        if (SameAngle(angle, degrees)) return dir;
    // Reached when the angle matches no entry, for example at 45 degrees in the middle of a turn.
    // A missing area counts as angle 0 and so gives E.
    return GridPoint::W;
}

// Each path returns a tween, so a caller can chain it without a null check; when there is nothing
// to turn to, it is empty or lasts no time.
Platform::Tween VeskWeapon::RotateDamageAreaToEnemy(VeskKnight* target) {
    Platform::SceneObject* area = damageArea.Get();
    if (!area) return Platform::Tweens::NewSequence().AsTween();
    Platform::SceneNode& node = area->Node();
    const float current = node.LocalRotationZ();
    if (target && target->IsAlive() && owner) {
        // The target's cell closest to the owner is used, so a large unit is faced by its nearest
        // part and not by its anchor.
        const GridPoint cell = target->GetClosestPointTo(*owner);
        const GridPoint delta = cell - owner->point;
        const float length = std::sqrt(static_cast<float>(delta.x * delta.x + delta.y * delta.y));
        GridPoint dir = GridPoint::Zero;
        if (length > 0.0f)
            dir = GridPoint(static_cast<int>(static_cast<float>(delta.x) / length),
                            static_cast<int>(static_cast<float>(delta.y) / length));
        if (auto it = rotationOnDirection.find(dir); it != rotationOnDirection.end() && dir != GridPoint::Zero) {
            if (SameAngle(current, it->second)) return Platform::DOLocalRotate(node, current, 0.0f);
            return Platform::DOLocalRotate(node, it->second, kTurnTime, Platform::RotateMode::Fast);
        }
    }
    return Platform::DOLocalRotate(node, current, 0.0f);
}

// The enemy's footprint makes the choice, asking this weapon's position handler. If the handler or
// the footprint is missing, the owner's cell is returned, meaning stay put; without an owner it is
// the zero cell.
GridPoint VeskWeapon::GetBestAttackPosition(const VeskKnight& enemy) const {
    const AttackPosition::AbstractAttackPositionHandler* handler = attackPositionHandler.Get();
    const VeskKnightSize* footprint = enemy.veskKnightSize.Get();
    if (!handler || !footprint || !owner) return owner ? owner->point : GridPoint::Zero;
    return footprint->GetClosestAttackPosition(*handler, enemy.point, *owner);
}

// The skill component is looked up at each call, so a weapon without one simply returns an empty
// handle and the hit chain goes on.
Platform::RoutineHandle VeskWeapon::OnHitCompleteRoutine() {
    if (auto* skill = Object().GetComponent<Weapon::SpecialSkill::AbstractOnHitSpecialSkill>())
        return skill->OnHitCompleteRoutine();
    return {};
}

// Only the area's active state changes; MarkerPoints doesn't look at it.
void VeskWeapon::SetDamageAreaActive(bool active) {
    if (Platform::SceneObject* area = damageArea.Get()) area->SetActive(active);
}

// A colour of the weapon is worth 2 points wherever it stands in the list. Any other is worth 1
// for a neutral weapon and 0 for the rest.
int VeskWeapon::PointsFor(TokenColor color) const {
    for (TokenColor c : weaponColors)
        if (c == color) return 2;
    return neutralColor ? 1 : 0;
}

// Unlike points, mana depends on the place in the list: with two colours, a token of the first
// gives 0.6 and one of the second 0.3. Other colours give none, even to a neutral weapon.
float VeskWeapon::ManaFor(TokenColor color) const {
    for (std::size_t i = 0; i < weaponColors.size(); ++i)
        if (weaponColors[i] == color) return i == 0 ? 0.6f : 0.3f;
    return 0.0f;
}

void VeskWeapon::ScorePointsByTokenColor(TokenColor color, KnightValues& pointsMap, KnightValues& mpMap) const {
    VeskKnight* unit = owner.Get();
    if (!unit) return;
    // The values are added to what the maps already hold, so scores from many tokens can build up
    // under the same unit.
    pointsMap[unit] += static_cast<float>(PointsFor(color));
    mpMap[unit] += ManaFor(color);
}

// Converts the markers' world positions back to cells, so the result follows the area's present
// rotation. Without an area, an owner or a board the list is empty, and a melee hit then strikes
// nobody.
std::vector<GridPoint> VeskWeapon::MarkerPoints() const {
    std::vector<GridPoint> points;
    const Platform::SceneObject* area = damageArea.Get();
    const VeskBoard* grid = owner ? owner->board.Get() : nullptr;
    if (!area || !grid) return points;
    for (const auto& marker : area->Children()) {
        const Platform::Vec3 at = marker->Node().Position();
        points.push_back(grid->map.WorldToGrid({at.x, at.y}));
    }
    return points;
}

void VeskWeapon::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "knightName", knightName);
    ReadValue(d, "weaponClass", weaponClass);
    ReadValue(d, "weaponColors", weaponColors);
    ReadValue(d, "neutralColor", neutralColor);
    ReadValue(d, "showDamageArea", showDamageArea);
    ReadTemplate(d, "specialSkill", specialSkill);
    // The mask is touched only when the key is present; an entry of the wrong size makes
    // ReadFlagMask throw.
    if (const Platform::Json* boxes = Find(d, "damageAreaBoxes"))
        ReadFlagMask(*boxes, damageAreaBoxes, "damageAreaBoxes");
}

// Accepts a string of digits or an array and demands exactly as many entries as the mask has. For
// a mask of 9, "010 111 010" fits, while "010 111" throws with 6 entries, 9 needed. A value of any
// other kind counts as 0 entries. The mask is cleared first, so after a throw its old contents are
// gone.
void ReadFlagMask(const Platform::Json& value, std::span<bool> mask, std::string_view key) {
    std::fill(mask.begin(), mask.end(), false);
    std::size_t i = 0;
    if (value.is_string()) {
        // Digits row by row from the top; spaces and bars may separate the rows.
        for (char ch : value.get<std::string>()) {
            if (ch != '0' && ch != '1') continue;
            // Entries past the end aren't written but are still counted, which lets the check at
            // the end catch a list that is too long.
            if (i < mask.size()) mask[i] = ch == '1';
            ++i;
        }
    } else if (value.is_array()) {
        for (const auto& v : value) {
            if (i < mask.size()) mask[i] = v.is_boolean() ? v.get<bool>() : v.get<int>() != 0;
            ++i;
        }
    }
    if (i != mask.size())
        throw std::invalid_argument(std::string(key) + ": " + std::to_string(i) + " entries, " +
                                    std::to_string(mask.size()) + " needed");
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
