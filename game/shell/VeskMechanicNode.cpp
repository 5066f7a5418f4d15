/*
 * Hands out the battle's shared templates and places effects on units. Configure fills the fields
 * from the node's description, and the other methods read them afterwards, so before it runs the
 * effect templates and the sprite list are still unset. The three Show methods differ only in the
 * template they pass to ShowAt, which does the placing. Hero templates are not stored here:
 * GetKnightByName asks the heroes' node on each call.
 */
#include "game/shell/VeskMechanicNode.h"

#include "game/shell/GameNodeFields.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "platform/loop/Engine.h"

namespace Mirelock::App::Node {

// The name must match a key exactly, case included. The table is filled on the first call and
// kept; it holds functions, not templates.
Platform::ObjectTemplate VeskMechanicNode::GetKnightByName(const std::string& heroName) {
    if (_knightMakers.empty()) {
        // Each maker asks the heroes' node when called, so a reloaded node is seen.
        _knightMakers.insert_or_assign("Rogue", [] {
            auto* node = Nodes::Knight();
            return node ? node->rouge : Platform::ObjectTemplate();
        });
        _knightMakers.insert_or_assign("Mage", [] {
            auto* node = Nodes::Knight();
            return node ? node->mage : Platform::ObjectTemplate();
        });
        _knightMakers.insert_or_assign("Warrior", [] {
            auto* node = Nodes::Knight();
            return node ? node->warrior : Platform::ObjectTemplate();
        });
    }
    auto it = _knightMakers.find(heroName);
    return it == _knightMakers.end() ? Platform::ObjectTemplate() : it->second();
}

// Gives nullptr when the template is unset, so callers must be ready for no object.
Platform::SceneObject* VeskMechanicNode::ShowAt(const Platform::ObjectTemplate& effect,
                                                const Platform::SceneObject& hero) {
    if (!effect) return nullptr;
    // With the default offset (0, 90, 0), a unit at (100, 50, 0) gets its effect at (100, 140, 0).
    // The offset is static, so changing it moves later effects for every node.
    const Platform::Vec3 at = hero.Node().Position() + effectCenterOffset;
    return Platform::Engine::Instance().Instantiate(effect, at);
}

Platform::SceneObject* VeskMechanicNode::ShowSwingHit(const Platform::SceneObject& hero) {
    return ShowAt(swingHit, hero);
}
Platform::SceneObject* VeskMechanicNode::ShowHealFx(const Platform::SceneObject& hero) {
    return ShowAt(HealFx, hero);
}
Platform::SceneObject* VeskMechanicNode::ShowResurrectionFx(const Platform::SceneObject& hero) {
    return ShowAt(ResurrectionFx, hero);
}

std::string VeskMechanicNode::GetSpriteByRarity(int rarity) const {
    // The negative test comes first because a cast of -1 to size_t would become a huge index.
    if (rarity < 0 || rarity >= static_cast<int>(sprites.size())) return {};
    return sprites[static_cast<std::size_t>(rarity)];
}

std::vector<PooledField> VeskMechanicNode::PooledFields() {
    // The entries point at this node's own fields, so they are valid only while the node lives.
    return {{&Projectile, nullptr, 3}, {&Text, nullptr, 5}, {&SkillNameText, nullptr, 5}, {&dynamicButton, nullptr, 5}};
}

void VeskMechanicNode::Configure(const Platform::Json& d) {
    using namespace NodeFields;
    ReadTemplate(d, "Projectile", Projectile);
    ReadTemplate(d, "DamageAreaCell", DamageAreaCell);
    ReadTemplate(d, "bloodPuddle", bloodPuddle);
    ReadTemplate(d, "smokeCloud", smokeCloud);
    ReadTemplate(d, "HealFx", HealFx);
    ReadTemplate(d, "ResurrectionFx", ResurrectionFx);
    ReadTemplate(d, "swingHit", swingHit);
    ReadTemplate(d, "SphereOfColor", SphereOfColor);
    ReadTemplate(d, "Pointer", Pointer);
    ReadSound(d, "hitSound", hitSound);
    ReadSound(d, "magicSound", magicSound);
    ReadSound(d, "soulAbsorbSound", soulAbsorbSound);
    ReadSound(d, "playerDieSound", playerDieSound);
    ReadSound(d, "healSound", healSound);
    ReadTemplate(d, "Text", Text);
    ReadTemplate(d, "SkillNameText", SkillNameText);
    // VeskSaveJson::Init takes this value as the interval of the "DailyChest" timer.
    ReadValue(d, "dailyChestRechargeTime", dailyChestRechargeTime);
    ReadValue(d, "energyRechargeTime", energyRechargeTime);
    ReadTemplate(d, "dynamicButton", dynamicButton);
    ReadTemplate(d, "selectionTemplate", selectionTemplate);
    ReadAsset(d, "skillSpritesCollection", skillSpritesCollection);
    // Order matters: GetSpriteByRarity uses the rarity as the index into this list.
    ReadValue(d, "sprites", sprites);
}

}  // namespace Mirelock::App::Node
