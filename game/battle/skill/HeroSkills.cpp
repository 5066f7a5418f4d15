/*
 * Carries out special skills on the units handed in: an area strike that may jump from unit to
 * unit, a heal, or a status object placed under a unit. Control enters through ActivateImpl;
 * amounts come from Value() or percent, while Configure reads the masks and status templates from
 * the description. The status skills share AttachStatus, and a missing template costs the status
 * but does not stop the rest of the routine. The stun skill hands its weapon to a linked strike
 * and awaits it. Units are held through Ref across waits and tested again afterwards, because they
 * may be gone by then.
 */
#include "game/battle/skill/HeroSkills.h"

#include <algorithm>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/status/UnitStatuses.h"
#include "game/battle/unit/SkillUtils.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/HitHandlers.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/battle/weapon/WeaponSkillHandler.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

namespace UM = Enemy::UniqueMechanics;

namespace {

// The status of the template under the unit, or none (logged) when the template has no such status.
template <typename Status>
Status* AttachStatus(const Platform::ObjectTemplate& templ, VeskKnight& unit, const AbstractSpecialSkill& skill) {
    if (!templ) {
        Platform::Log::Error("The skill " + skill.Object().Name() + " has no status template to attach");
        return nullptr;
    }
    // Each call makes a new object under the unit; nothing here looks for a status of the same
    // kind that is already there.
    Platform::SceneObject* object = Platform::Engine::Instance().Instantiate(templ, &unit.Object());
    auto* status = object ? object->GetComponent<Status>() : nullptr;
    // One test covers both a failed instantiation and a template of another type, so callers must
    // be ready for null.
    if (!status)
        Platform::Log::Error("The skill " + skill.Object().Name() + "'s status template " + templ.Name() +
                             " is not a " + std::string(Status::StaticType().name));
    return status;
}

// Looks at the front entry only: an empty list gives null, and so does a front reference whose
// unit is gone, even when live units follow it.
VeskKnight* First(const std::vector<Platform::Ref<VeskKnight>>& targets) {
    return targets.empty() ? nullptr : targets.front().Get();
}

// Stays silent when the vesk node or the audio manager is absent, so a heal still takes effect
// without them.
void PlayMagicSound() {
    auto* vesk = App::Node::Nodes::GetVesk();
    auto* audio = App::Audio::AudioManager::Instance();
    if (vesk && audio) audio->PlayOneShot(vesk->magicSound, 1.0f);
}

}  // namespace

// ---- DamagePlus2HorSpecialSkill -------------------------------------------------------------------------------------

std::vector<Platform::GridPoint> DamagePlus2HorSpecialSkill::GetPointsAround(Platform::GridPoint centre) const {
    // The board is looked up through the weapon's owner first, then through the unit above this
    // object. It is needed only to test the bounds, so a skill with neither still gets an area.
    std::vector<Platform::GridPoint> area;
    const VeskBoard* grid = nullptr;
    if (const Weapon::VeskWeapon* weapon = veskWeapon.Get())
        if (const VeskKnight* owner = weapon->owner.Get()) grid = owner->board.Get();
    if (!grid)
        if (const VeskKnight* unit = Object().GetComponentInParent<VeskKnight>()) grid = unit->board.Get();
    // Without a board the bounds fall back to a 5 by 5 grid, with x and y from 0 to 4.
    auto onGrid = [grid](Platform::GridPoint p) {
        return grid ? grid->IsOnGrid(p) : p.x >= 0 && p.y >= 0 && p.x < kSide && p.y < kSide;
    };
    // The linear search keeps each cell single, which matters when the mask and the filled row
    // overlap: a cell listed twice would be handed to the hit handler twice.
    auto add = [&area, &onGrid](Platform::GridPoint p) {
        if (onGrid(p) && std::find(area.begin(), area.end(), p) == area.end()) area.push_back(p);
    };
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            if (!damageAreaBoxes[static_cast<std::size_t>(i * kSide + j)]) continue;
            // Mask rows run downwards while grid y runs upwards, hence 2 - i. Flag 7 is row 1,
            // column 2, so its offset is (0, 1); around the centre (3, 1) it marks the cell (3,
            // 2).
            const Platform::GridPoint offset(j - 2, 2 - i);
            // The centre flag is ignored even when set: the first target gets its damage directly,
            // and with aroundSelf the centre is the caster's own cell.
            if (offset == Platform::GridPoint(0, 0)) continue;
            add(centre + offset);
        }
    // Which of the flags is set makes no difference; the row is the centre's, over columns 0 to 4,
    // less the centre itself.
    if (std::any_of(fillLines.begin(), fillLines.end(), [](bool f) { return f; }))
        for (int x = 0; x < kSide; ++x)
            if (x != centre.x) add(Platform::GridPoint(x, centre.y));
    return area;
}

// Runs one strike and then, when chaining, awaits itself for the next one, so the outermost call
// ends only after the last jump. The divider doubles on each jump and the damage is cut to a whole
// number: a Value of 20 gives 20, 10, 5, then 2.
Platform::FrameRoutine DamagePlus2HorSpecialSkill::ActivateImpl(Platform::Ref<VeskKnight> caster,
                                                                std::vector<Platform::Ref<VeskKnight>> targets,
                                                                float divider) {
    VeskKnight* first = First(targets);
    if (!caster || !first) co_return;
    const int value = Value();
    // Read before the first wait, since the chain line must start here even if the strike removes
    // the unit.
    const Platform::Vec3 from = first->Object().Node().Position();
    const Platform::GridPoint centre = aroundSelf ? caster->point : first->point;
    const std::vector<Platform::GridPoint> area = GetPointsAround(centre);
    const int dmg = static_cast<int>(static_cast<float>(value) / divider);
    Platform::Ref<VeskKnight> firstRef(first);
    // With aroundSelf the listed targets take no direct hit; only the area around the caster is
    // struck. A first target is still required to get this far.
    if (!aroundSelf) {
        Platform::SceneComponent* runner = App::Node::Nodes::GetVesk();
        if (!runner) runner = this;
        co_await runner->StartRoutine(SpecialSkillUtils::DamageMany(this, dmg, targets, false));
    }
    // The awaited damage can take time, and the caster's weapon is reached through the caster, so
    // the reference is tested again before use.
    if (!caster) co_return;
    if (Weapon::VeskWeapon* weapon = caster->weaponInst.Get())
        Weapon::HitHandler::MeleeHitHandler::HitByDamagePoints(*weapon, dmg, area, true);
    // Tested before the current target is recorded, so chainLength counts jumps, not strikes:
    // starting from an empty usedTargets, a length of 2 allows three strikes.
    if (!chain || static_cast<int>(usedTargets.size()) >= chainLength) co_return;
    usedTargets.push_back(firstRef);
    std::vector<VeskKnight*> candidates = GetAllTargets(*caster);
    // Units already struck are dropped, so the chain does not return to one; it ends early when no
    // other unit is left.
    std::erase_if(candidates, [this](const VeskKnight* unit) {
        return std::any_of(usedTargets.begin(), usedTargets.end(),
                           [unit](const Platform::Ref<VeskKnight>& used) { return used.Get() == unit; });
    });
    if (candidates.empty()) co_return;
    co_await Platform::WaitSeconds(kChainPause);
    Platform::Ref<VeskKnight> next(Platform::RandomItem(candidates));
    if (!caster || !next) co_return;
    co_await ContinueChainLine(*caster, *next, from);
    if (!caster || !next) co_return;
    std::vector<Platform::Ref<VeskKnight>> jump{next};
    // The next strike sees only the chosen unit as its target, and its own area is worked out
    // afresh.
    co_await ActivateImpl(caster, std::move(jump), divider * 2.0f);
}

// Draws the line of a jump, then explodes it at the end of the wait. The caster and target
// references are used only before the wait, as the units may be gone after it; the handler is kept
// in a Ref for the same reason. Without a handler the pause still passes.
Platform::FrameRoutine DamagePlus2HorSpecialSkill::ContinueChainLine(VeskKnight& caster, VeskKnight& target,
                                                                     Platform::Vec3 from) {
    Platform::Ref<Weapon::SpecialSkillHandler> handler(caster.specialSkillHandler.Get());
    if (Weapon::SpecialSkillHandler* h = handler.Get()) {
        h->isExploded = false;
        h->_targets = {&target.Object().Node()};
        h->StartLineAtPosition(from + Weapon::SpecialSkillHandler::centerOffset);
    }
    co_await Platform::WaitSeconds(kChainLineSeconds);
    if (Weapon::SpecialSkillHandler* h = handler.Get()) h->Explode();
}

void DamagePlus2HorSpecialSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    using App::Node::NodeFields::Find;
    if (const Platform::Json* boxes = Find(d, "damageAreaBoxes"))
        Weapon::ReadFlagMask(*boxes, damageAreaBoxes, "damageAreaBoxes");
    if (const Platform::Json* lines = Find(d, "fillLines")) Weapon::ReadFlagMask(*lines, fillLines, "fillLines");
}

// ---- HealSpecialSkill -----------------------------------------------------------------------------------------------

void HealSpecialSkill::Apply(VeskKnight& unit, float percent) {
    PlayMagicSound();
    if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->ShowHealFx(unit.Object());
    // Rounding goes to the nearest whole number, with halves to the even one: 25 percent of a
    // maxHP of 50 is 12.5 and heals 12.
    unit.Heal(Platform::RoundHalfEven(static_cast<float>(unit.maxHP) * percent / 100.0f));
}

void HealSpecialSkill::RestoreMP(VeskKnight& unit, int value) {
    PlayMagicSound();
    if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->ShowHealFx(unit.Object());
    unit.FillMP(value);
}

Platform::FrameRoutine HealSpecialSkill::ActivateImpl(Platform::Ref<VeskKnight>,
                                                      std::vector<Platform::Ref<VeskKnight>> targets, float) {
    // All heals happen before the wait, each with its own sound and effect; the divider plays no
    // part.
    for (const auto& target : targets)
        if (VeskKnight* unit = target.Get()) Apply(*unit, percent);
    co_await Platform::WaitNextFrame();
}

// ---- PoisonAllSkill -------------------------------------------------------------------------------------------------

void PoisonAllSkill::ApplyPoison(VeskKnight& target, float total) {
    // The cast drops the fraction, so the ticks may add up to less than the total: 10 over turns =
    // 2 is 10 / 3, a tick of 3 and 9 in all.
    if (auto* status = AttachStatus<UM::Poison>(poison, target, *this))
        status->poisonValue = static_cast<int>(total / static_cast<float>(turns + 1));
}

Platform::FrameRoutine PoisonAllSkill::ApplyPoison(Platform::Ref<VeskKnight> unit, int value) {
    if (VeskKnight* target = unit.Get()) ApplyPoison(*target, static_cast<float>(value));
    // Besides ending the routine, co_return is what makes this function a coroutine, as it awaits
    // nothing.
    co_return;
}

Platform::FrameRoutine PoisonAllSkill::ActivateImpl(Platform::Ref<VeskKnight>,
                                                    std::vector<Platform::Ref<VeskKnight>> targets, float) {
    const int value = Value();
    for (const auto& target : targets)
        if (VeskKnight* unit = target.Get()) ApplyPoison(*unit, static_cast<float>(value));
    co_return;
}

void PoisonAllSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    using namespace App::Node::NodeFields;
    ReadValue(d, "turns", turns);
    ReadTemplate(d, "poison", poison);
}

// ---- StunSkill ------------------------------------------------------------------------------------------------------

void StunSkill::Awake() {
    // A link set beforehand is kept; the search is only for an empty one.
    if (!damageSkill) damageSkill = Object().GetComponentInChildren<DamagePlus2HorSpecialSkill>(true);
}

Platform::FrameRoutine StunSkill::ActivateImpl(Platform::Ref<VeskKnight> caster,
                                               std::vector<Platform::Ref<VeskKnight>> targets, float) {
    // The stun goes on before the strike and only on the first target, while the strike below gets
    // the whole list.
    if (VeskKnight* first = First(targets)) AttachStatus<UM::Stun>(stun, *first, *this);
    if (DamagePlus2HorSpecialSkill* strike = damageSkill.Get()) {
        // The strike looks for its board through the weapon first, so the weapon is handed over
        // before each activation.
        strike->veskWeapon = veskWeapon;
        // Awaited to the end, including chain jumps; the divider is always 1, so the strike starts
        // at its full Value.
        co_await strike->ActivateImpl(caster, targets, 1.0f);
    } else {
        Platform::Log::Error("The stun skill " + Object().Name() + " has no damage skill to strike with");
    }
    co_await Platform::WaitNextFrame();
}

void StunSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    App::Node::NodeFields::ReadTemplate(d, "stun", stun);
}

// ---- the shields ----------------------------------------------------------------------------------------------------

void AbsorbingShieldSkill::Apply(VeskKnight& target, int value) {
    // The capacity is written after the object has been made, so the status must not rely on
    // shieldValue while it is being instantiated.
    if (auto* status = AttachStatus<UM::AbsorbingShield>(shield, target, *this)) status->shieldValue = value;
}

Platform::FrameRoutine AbsorbingShieldSkill::Apply(Platform::Ref<VeskKnight> unit, int value) {
    if (VeskKnight* target = unit.Get()) Apply(*target, value);
    co_return;
}

Platform::FrameRoutine AbsorbingShieldSkill::ActivateImpl(Platform::Ref<VeskKnight>,
                                                          std::vector<Platform::Ref<VeskKnight>> targets, float) {
    // Later targets are ignored, and an empty list does nothing.
    if (VeskKnight* first = First(targets)) Apply(*first, Value());
    co_return;
}

void AbsorbingShieldSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    App::Node::NodeFields::ReadTemplate(d, "shield", shield);
}

Platform::FrameRoutine BubbleShieldSkill::ActivateImpl(Platform::Ref<VeskKnight>,
                                                       std::vector<Platform::Ref<VeskKnight>> targets, float) {
    // The bubble gets no amount from the skill; whatever limits it comes from its template.
    if (VeskKnight* first = First(targets)) AttachStatus<UM::BubbleShield>(bubbleShield, *first, *this);
    co_await Platform::WaitNextFrame();
}

void BubbleShieldSkill::Configure(const Platform::Json& d) {
    AbstractSpecialSkill::Configure(d);
    App::Node::NodeFields::ReadTemplate(d, "bubbleShield", bubbleShield);
}

// Lists the concrete skills only; a further skill class needs its own line here.
void RegisterHeroSkillComponents() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<DamagePlus2HorSpecialSkill>();
    ComponentRegistry::Register<HealSpecialSkill>();
    ComponentRegistry::Register<PoisonAllSkill>();
    ComponentRegistry::Register<StunSkill>();
    ComponentRegistry::Register<AbsorbingShieldSkill>();
    ComponentRegistry::Register<BubbleShieldSkill>();
}

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
