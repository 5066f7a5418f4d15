// The main game node: the battle's shared templates (projectiles, effects, floating texts, buttons), its sounds, the
// rarity frames, and the daily chest and energy recharge times. A game node of the scene, reached through
// Nodes::GetVesk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shell/AssetsCollections.h"
#include "game/shell/GameNode.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/OrderedMap.h"
#include "platform/math/Vec.h"
#include "platform/time/Clock.h"

namespace Mirelock::App::Node {

class VeskMechanicNode : public GMNode<VeskMechanicNode> {
    PLATFORM_TYPE(VeskMechanicNode, MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.App.Node.VeskMechanicNode")

public:
    static inline const Platform::Duration kDailyChestRechargeTime = Platform::Duration::FromHours(24);
    static inline const Platform::Duration kEnergyRechargeTime = Platform::Duration::FromMinutes(10);
    /// From a unit's position to where effects show on it (the battle's special-skill centre offset).
    static inline Platform::Vec3 effectCenterOffset{0, 90, 0};

    Platform::ObjectTemplate Projectile;  // pooled, 3 in advance
    Platform::ObjectTemplate DamageAreaCell;
    Platform::ObjectTemplate bloodPuddle, smokeCloud;
    Platform::ObjectTemplate HealFx, ResurrectionFx, swingHit;
    Platform::ObjectTemplate SphereOfColor;
    Platform::ObjectTemplate Pointer;
    Platform::SoundClip hitSound, magicSound, soulAbsorbSound, playerDieSound, healSound;
    Platform::ObjectTemplate Text, SkillNameText;  // pooled, 5 in advance
    Platform::Duration dailyChestRechargeTime = kDailyChestRechargeTime;
    Platform::Duration energyRechargeTime = kEnergyRechargeTime;
    Platform::ObjectTemplate dynamicButton;  // pooled, 5 in advance
    Platform::ObjectTemplate selectionTemplate;
    AssetsCollections::SkillSpritesCollection skillSpritesCollection;
    std::vector<std::string> sprites;  // rarity frames by Rarity, Common to Legendary

    /// The hero template of "Rogue", "Mage" or "Warrior" from the heroes' node at the time of the call; none
    /// for any other name or without that node.
    Platform::ObjectTemplate GetKnightByName(const std::string& heroName);
    /// The effect at the unit's position plus the effect centre offset, unrotated and not pooled.
    Platform::SceneObject* ShowSwingHit(const Platform::SceneObject& hero);
    Platform::SceneObject* ShowHealFx(const Platform::SceneObject& hero);
    Platform::SceneObject* ShowResurrectionFx(const Platform::SceneObject& hero);
    /// The rarity frame's sprite name; empty for a rarity without one.
    std::string GetSpriteByRarity(int rarity) const;

    std::vector<PooledField> PooledFields() override;
    void Configure(const Platform::Json& description) override;

private:
    Platform::SceneObject* ShowAt(const Platform::ObjectTemplate& effect, const Platform::SceneObject& hero);
    using KnightMaker = std::function<Platform::ObjectTemplate()>;
    Platform::OrderedMap<std::string, KnightMaker> _knightMakers;  // built on first use
};

}  // namespace Mirelock::App::Node
