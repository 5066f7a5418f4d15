/*
 * The part shared by all special skills: their texts, their strength, their choice of targets and
 * the order of a cast. Both casts fix the target list first, then play the caster's animation, or
 * only show the title when there is no handler, then run the concrete skill's ActivateImpl and
 * clear the player's selection. A cast spans many frames, so units are kept as Refs and the caster
 * is checked again after the animation.
 */
#include "game/battle/unit/HeroSkillBase.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/battle/weapon/WeaponSkillHandler.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::SpecialSkill {

namespace {

// Raw pointers from the side lists are turned into Refs before a coroutine keeps them across
// frames.
std::vector<Platform::Ref<VeskKnight>> Refs(const std::vector<VeskKnight*>& units) {
    return {units.begin(), units.end()};
}

constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

std::string AbstractSpecialSkill::title() const {
    std::string key = Object().Name();
    // Loops because a copy of a copy carries the suffix twice: "Fire(Clone)(Clone)" has to become
    // "Fire" to match the table's key.
    for (std::size_t at = key.find(kCloneSuffix); at != std::string::npos; at = key.find(kCloneSuffix))
        key.erase(at, kCloneSuffix.size());
    return App::Utils::VeskTextTab::Skills()[key].value_or("");
}

std::string AbstractSpecialSkill::descriptionFormatted() const {
    char buf[32];
    // to_chars writes the shortest form, "25" or "12.5", where std::to_string would give
    // "25.000000"; that one serves only if the conversion fails.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, percent);
    const std::string number = ec == std::errc() ? std::string(buf, end) : std::to_string(percent);
    std::string text = description;
    // The search resumes behind the inserted number and its "%", so every placeholder is replaced
    // and inserted text is not scanned again.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size() + 1))
        text.replace(at, 3, number + "%");
    return text;
}

Platform::SceneObject* AbstractSpecialSkill::iconGO() const {
    for (const auto& child : Object().Children())
        if (child->ActiveSelf()) return child.get();
    return nullptr;
}

float AbstractSpecialSkill::BaseValue() const {
    if (Object().GetComponent<Enemy::VeskInsect>()) {
        auto save = App::Json::Persistence::Save();
        UI::CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
        // Without the card node, a save or a location the power is 0, and the skill's value with
        // it.
        const int power = cards && save && save->location ? cards->GetEnemyPowerAtLocation(*save->location) : 0;
        return static_cast<float>(power) / kEnemyPowerPerSkillValue;
    }
    const Weapon::VeskWeapon* weapon = veskWeapon.Get();
    return weapon ? static_cast<float>(weapon->GetValueAtLevel()) : 0.0f;
}

int AbstractSpecialSkill::Value() const {
    // An enemy power of 120 gives a base of 10; at 25 percent that is 2.5, which rounds to 2. A
    // weapon value of 14 gives 3.5, which rounds to 4.
    return Platform::RoundHalfEven(BaseValue() * percent / 100.0f);
}

void AbstractSpecialSkill::ShowTitleOver(const VeskKnight& unit, const std::string& text) {
    if (!text.empty()) App::Utils::TextUtils::ShowTextOverKnight(unit.Object(), text, 1.0f);
}

// The references are used only before the wait at the end. Code added after that wait would need
// its own Ref to the caster, which may be gone by then.
Platform::FrameRoutine AbstractSpecialSkill::CastAnimation(VeskKnight& caster,
                                                           const std::vector<Platform::Ref<VeskKnight>>& targets) {
    Weapon::SpecialSkillHandler* handler = caster.specialSkillHandler.Get();
    if (!handler) co_return;
    handler->SetUp(*this);
    ShowTitleOver(caster, title());
    AnimController* anim = caster.animController.Get();
    Platform::AnimationPlayer* player = anim ? anim->Animator.Get() : nullptr;
    // Reset before the trigger: a flag still true from an earlier cast would end the wait below at
    // once, before this cast's explosion.
    handler->isExploded = false;
    handler->_targets.clear();
    for (const auto& target : targets)
        if (VeskKnight* unit = target.Get()) handler->_targets.push_back(&unit->Object().Node());
    if (player) {
        player->SetTrigger("Cast");
    } else {
        Platform::Log::Warning("The caster " + caster.knightName + " has no animation to cast with: it explodes now");
        // With no player no animation event can bring the explosion, so it is called directly;
        // otherwise the wait below would have nothing to end it.
        handler->Explode();
    }
    // Watched through a Ref so that the wait also ends when the handler is destroyed in the middle
    // of the cast.
    Platform::Ref<Weapon::SpecialSkillHandler> watched(handler);
    while (watched && !watched->isExploded) co_await Platform::WaitNextFrame();
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetAllTargets(const VeskKnight& caster) const {
    // aroundSelf overrides the target team. The cast drops const only because the returned list
    // holds mutable units.
    if (aroundSelf) return {const_cast<VeskKnight*>(&caster)};
    return targetTeam == SpecialSkillTargetTeam::Enemies ? caster.Enemies() : caster.OurGuys();
}

std::vector<VeskKnight*> AbstractSpecialSkill::OneOrAll(std::vector<VeskKnight*> side) const {
    // The empty side returns here, so RandomItem below gets at least one unit to choose from.
    if (targetType != SpecialSkillTargetType::One || side.empty()) return side;
    for (VeskKnight* unit : side)
        if (unit->IsSelectedByPlayer()) return {unit};
    return {Platform::RandomItem(side)};
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetEnemyKnights(const VeskKnight& caster) const {
    return OneOrAll(caster.Enemies());
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetOurKnights(const VeskKnight& caster) const {
    return OneOrAll(caster.OurGuys());
}

std::vector<VeskKnight*> AbstractSpecialSkill::GetTargetsAsEnemy(const VeskKnight& caster) const {
    return targetTeam == SpecialSkillTargetTeam::Enemies ? GetEnemyKnights(caster) : GetOurKnights(caster);
}

Platform::FrameRoutine AbstractSpecialSkill::ActivateWithTarget(Platform::Ref<VeskKnight> caster,
                                                                Platform::Ref<VeskKnight> target) {
    VeskKnight* picked = target.Get();
    if (!caster || !picked) co_return;
    // The whole side is taken from the picked unit, not from targetTeam, so the pick alone decides
    // which side is hit.
    const std::vector<Platform::Ref<VeskKnight>> targets =
        Refs(targetType == SpecialSkillTargetType::One ? std::vector<VeskKnight*>{picked} : picked->OurGuys());
    if (caster->specialSkillHandler)
        co_await CastAnimation(*caster, targets);
    else
        ShowTitleOver(*caster, title());
    // The caster may have died during the animation; the skill then has no effect.
    if (!caster) co_return;
    // Each player cast starts with no used targets, and this must happen before ActivateImpl,
    // which may fill the list.
    Clear();
    co_await ActivateImpl(caster, targets, 1.0f);
    // A selection left standing would be preferred by the next OneOrAll over a random unit.
    VeskKnight::ClearPlayerSelection();
}

Platform::FrameRoutine AbstractSpecialSkill::ActivateAsEnemy(Platform::Ref<VeskKnight> caster) {
    VeskKnight* unit = caster.Get();
    if (!unit) co_return;
    // Chosen once, before the animation: a random pick made again afterwards could strike another
    // unit than the one the cast was aimed at.
    const std::vector<Platform::Ref<VeskKnight>> targets = Refs(GetTargetsAsEnemy(*unit));
    if (unit->specialSkillHandler)
        co_await CastAnimation(*unit, targets);
    else
        ShowTitleOver(*unit, title());
    if (!caster) co_return;
    // Unlike the player's cast, usedTargets stays: a chaining enemy skill remembers its earlier casts' units.
    co_await ActivateImpl(caster, targets, 1.0f);
    VeskKnight::ClearPlayerSelection();
}

void AbstractSpecialSkill::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "description", description);
    ReadValue(d, "targetTeam", targetTeam);
    ReadValue(d, "targetType", targetType);
    ReadValue(d, "cooldown", cooldown);
    ReadValue(d, "percent", percent);
    ReadValue(d, "aroundSelf", aroundSelf);
    ReadValue(d, "chain", chain);
    ReadValue(d, "chainLength", chainLength);
    // The base only stores these effect templates; CastAnimation passes them on by giving the
    // whole skill to the handler's SetUp.
    ReadTemplate(d, "casterFX", casterFX);
    ReadTemplate(d, "arcaneExplosion", arcaneExplosion);
    ReadTemplate(d, "targetFX", targetFX);
    ReadTemplate(d, "arcaneLine", arcaneLine);
}

}  // namespace Mirelock::Battlefield::Board::Knight::SpecialSkill
