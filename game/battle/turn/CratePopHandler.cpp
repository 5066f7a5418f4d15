/*
 * Turns board events into projectiles in three steps: the factory makes one from a template, its
 * damage is set, and it is sent off from a board cell. Crate shots start from an event this
 * component listens to while enabled, whereas arrows come from a static call and need no instance.
 * Both depend on the factory held by VeskReferences and do nothing but warn when it is absent.
 */
#include "game/battle/turn/CratePopHandler.h"

#include <stdexcept>

#include "engine/core/AbstractToken.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/IProjectileFactory.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield {

namespace {

// A grid step becomes a flat direction with the same x and y, so (0, 1) gives (0, 1, 0).
Platform::Vec3 Direction(Platform::GridPoint direction) {
    return {static_cast<float>(direction.x), static_cast<float>(direction.y), 0.0f};
}

}  // namespace

IProjectileFactory* CratePopHandler::Factory() {
    VeskReferences* references = VeskReferences::Instance();
    Platform::SceneComponent* component = references ? references->veskProjectileFactory.Get() : nullptr;
    // The reference is typed as a plain scene component, so the cast finds the interface; a
    // missing component and one of another type both end as null.
    auto* factory = dynamic_cast<IProjectileFactory*>(component);
    if (!factory) Platform::Log::WarningOnce("The battle has no projectile factory: the board's shots do not fly");
    return factory;
}

void CratePopHandler::BoomArrow(Platform::GridPoint start, Platform::GridPoint direction,
                                const Platform::ObjectTemplate& arrowTemplate,
                                const App::Json::VeskWeaponJson& arrowRecord, Quorvane::Match3::TokenColor tokenColor) {
    IProjectileFactory* factory = Factory();
    IProjectile* arrow = factory ? factory->CreateProjectile(arrowTemplate, tokenColor) : nullptr;
    if (!arrow) {
        // Factory has already warned when there is none, so this speaks only for a factory that
        // returned no projectile.
        if (factory) Platform::Log::Warning("No projectile for the arrow " + arrowRecord.name);
        return;
    }
    const UI::CardUI::Stats* stats = arrow->ProjectileObject().GetComponent<UI::CardUI::Stats>();
    if (stats && stats->HasStat(UI::CardUI::SkillType::Damage))
        arrow->SetValue(stats->GetStatValueAtLevel(UI::CardUI::SkillType::Damage, arrowRecord));
    else
        // Designer data without a damage stat: the shot keeps its own value rather than stopping the battle.
        Platform::Log::Error("The arrow " + arrowRecord.name + " has no Damage stat");
    arrow->Run(Direction(direction), start);
}

void CratePopHandler::Boom(Platform::GridPoint start, Platform::GridPoint direction,
                           const Platform::ObjectTemplate& projectileTemplate) {
    IProjectileFactory* factory = Factory();
    IProjectile* shot = factory ? factory->CreateProjectile(projectileTemplate, std::nullopt) : nullptr;
    if (!shot) {
        if (factory) Platform::Log::Warning("No projectile for the crate shot");
        return;
    }
    // Stays 0 without cards, a save or a chosen location; the shot then still flies, with a value
    // of 0.
    int power = 0;
    auto save = App::Json::Persistence::Save();
    if (UI::CardUI::VeskCardNode* cards = App::Node::Nodes::Cards(); cards && save && save->location)
        power = cards->GetEnemyPowerAtLocation(*save->location);
    // Integer division drops the remainder: a power of 100 gives 8, and a power below 12 gives 0.
    shot->SetValue(power / kEnemyPowerPerCrateDamage);
    shot->Run(Direction(direction), start);
}

void CratePopHandler::OnCratePop(Quorvane::Match3::AbstractToken* token) {
    App::Node::VeskMechanicNode* vesk = App::Node::Nodes::GetVesk();
    if (!token || !vesk) return;
    Boom(token->Point, Platform::GridPoint::N, vesk->Projectile);
}

void CratePopHandler::OnEnable() {
    // The callback captures this component, so OnDisable has to unsubscribe with the same token.
    _crateToken = Quorvane::Match3::CrateIntMechanic::CratePopEvent.Subscribe(
        [this](Quorvane::Match3::AbstractToken* token) { OnCratePop(token); });
}

void CratePopHandler::OnDisable() {
    Quorvane::Match3::CrateIntMechanic::CratePopEvent.Unsubscribe(_crateToken);
}

}  // namespace Mirelock::Battlefield
